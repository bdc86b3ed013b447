// The program: its start, the event loop until the main window closes, then
// its clean end.
// One program at a time works on a program folder: a second start brings the
// running one to the front and ends.

#include "ProgramStart.h"
#include "SingleInstance.h"
#include "ui/kit/hosting/GuardedApplication.h"

#include "data/DatabaseServer.h"
#include "data/ProgramFolder.h"
#include "platform/memory/FreedMemory.h"
#include "ui/users/LoginWindow.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char *argv[])
{
    KeepFreedMemoryForReuse();
    GuardedApplication app(argc, argv);
    // "--server URI" (or "--server=URI"): this start works on the office's
    // database server instead of the settings' choice.
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == u"--server"_qs && i + 1 < arguments.size())
            SetDatabaseServer(arguments[i + 1]);
        else if (arguments[i].startsWith(u"--server="_qs))
            SetDatabaseServer(arguments[i].mid(9));
    }
    SingleInstance instance(ProgramFolder());
    if (!instance.start())
        return HandOverToRunningProgram(instance);
    QObject::connect(&instance, &SingleInstance::activationRequested, &BringProgramToFront);
    RunningProgram program = StartProgram([](LoginWindow &login) { login.exec(); });
    const int status = app.exec();
    EndProgram(program);
    return status;
}
