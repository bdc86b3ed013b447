// The program: its start, the event loop until the main window closes, then
// its clean end.
// One program at a time works on a program folder: a second start brings the
// running one to the front and ends.

#include "ProgramStart.h"
#include "SingleInstance.h"
#include "ui/kit/hosting/GuardedApplication.h"

#include "data/ProgramFolder.h"
#include "platform/memory/FreedMemory.h"
#include "ui/users/LoginWindow.h"

int main(int argc, char *argv[])
{
    KeepFreedMemoryForReuse();
    GuardedApplication app(argc, argv);
    SingleInstance instance(ProgramFolder());
    if (!instance.start())
        return HandOverToRunningProgram(instance);
    QObject::connect(&instance, &SingleInstance::activationRequested, &BringProgramToFront);
    RunningProgram program = StartProgram([](LoginWindow &login) { login.exec(); });
    const int status = app.exec();
    EndProgram(program);
    return status;
}
