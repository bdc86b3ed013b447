// The program: its start, then the event loop until the main window closes.
// One program at a time works on a program folder: a second start brings the
// running one to the front and ends.

#include "ui/kit/hosting/ErrorGuard.h"
#include "ProgramStart.h"
#include "SingleInstance.h"

#include "data/ProgramFolder.h"
#include "ui/users/LoginWindow.h"

int main(int argc, char *argv[])
{
    TApplication app(argc, argv);
    TSingleInstance instance(ProgramFolder());
    if (!instance.start())
        return HandOverToRunningProgram(instance);
    QObject::connect(&instance, &TSingleInstance::activationRequested, &BringProgramToFront);
    const TRunningProgram program = StartProgram([](TfrmLogin &login) { login.exec(); });
    return app.exec();
}
