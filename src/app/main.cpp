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
#include "platform/notify/PlainMessage.h"
#include "platform/notify/UserError.h"
#include "ui/users/LoginWindow.h"
#include "update/UpdateVersion.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    KeepFreedMemoryForReuse();
    // Answered before any window, so that it needs no display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("%s %s\n", QFileInfo(QString::fromLocal8Bit(argv[0])).fileName().toLocal8Bit().constData(),
                    kProgramVersion.toUtf8().constData());
        return 0;
    }
    GuardedApplication app(argc, argv);
    // The desktop matches the windows with the package's menu entry.
    QGuiApplication::setDesktopFileName(u"ir.delvantarsim.Cheque"_qs);
    // "--server URI" (or "--server=URI"): this start works on the office's
    // database server instead of the settings' choice.
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == u"--server"_qs && i + 1 < arguments.size())
            SetDatabaseServer(arguments[i + 1]);
        else if (arguments[i].startsWith(u"--server="_qs))
            SetDatabaseServer(arguments[i].mid(9));
    }
    // A packaged install's first start of this user makes his data folder.
    try {
        PrepareDataFolder();
    } catch (const UserError &error) {
        ShowPlainMessage(error.message());
        return 1;
    }
    // One program at a time on a data folder: one per user on a packaged
    // install.
    SingleInstance instance(DataFolder());
    if (!instance.start())
        return HandOverToRunningProgram(instance);
    QObject::connect(&instance, &SingleInstance::activationRequested, &BringProgramToFront);
    RunningProgram program = StartProgram([](LoginWindow &login) { login.exec(); });
    const int status = app.exec();
    EndProgram(program);
    return status;
}
