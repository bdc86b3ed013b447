#pragma once

#include <functional>
#include <memory>

class TDM;
class TfrmLogin;
class TfrmMain;

// What lives from the login to the end of the program.
struct TRunningProgram
{
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TfrmMain> mainWindow;

    TRunningProgram();
    TRunningProgram(TRunningProgram &&) noexcept;
    ~TRunningProgram();
};

// Runs the login window; the program shows it modally. A wrong pair or
// Cancel ends the process inside it, so it returns only after a login.
using TLoginRunner = std::function<void(TfrmLogin &login)>;

// The program's start, in this order: the process-wide settings (right to
// left, font substitutions, the plain error box, the message dialogs'
// settings); the login window, created without showing it; the data module,
// whose creation switches the keyboard to English and ends by running the
// login; the main window; the login window freed; the main window shown
// maximised, which runs its own start-up steps. The caller then runs the
// event loop.
TRunningProgram StartProgram(const TLoginRunner &runLogin);
