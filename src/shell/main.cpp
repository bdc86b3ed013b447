// The program: its start, then the event loop until the main window closes.

#include "ErrorGuard.h"
#include "ProgramStart.h"

#include "users/ui/LoginWindow.h"

int main(int argc, char *argv[])
{
    TApplication app(argc, argv);
    const TRunningProgram program = StartProgram([](TfrmLogin &login) { login.exec(); });
    return app.exec();
}
