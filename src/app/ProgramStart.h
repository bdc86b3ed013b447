#pragma once

#include <functional>
#include <memory>

class DataModule;
class SingleInstance;
class LoginWindow;
class MainWindow;

// What lives from the login to the end of the program.
struct RunningProgram
{
    std::unique_ptr<DataModule> dm;
    std::unique_ptr<MainWindow> mainWindow;

    RunningProgram();
    RunningProgram(RunningProgram &&) noexcept;
    ~RunningProgram();
};

// Runs the login window; the program shows it modally. A wrong pair or
// Cancel ends the process inside it, so it returns only after a login.
using LoginRunner = std::function<void(LoginWindow &login)>;

// The program's start, in this order: the process-wide settings (right to
// left, Qt's own dialogs in Persian with their paths left to right, the
// style that draws texts in their widget's direction, font substitutions,
// the plain error box, the message dialogs' settings); the login window, created without showing it; the data module,
// whose creation switches the keyboard to English and ends by running the
// login; the safeguards of the database (the day's backup, the schema
// upgrade after its own backup), each failure told once; the main window; the login window freed; the main window shown
// maximised, which runs its own start-up steps. The caller then runs the
// event loop.
RunningProgram StartProgram(const LoginRunner &runLogin);

// The program's clean end, once the event loop has returned: the main window
// goes, then the data module closes cheque.db and marks it as the program
// leaves it (DataModule::CloseAtCleanEnd), so that the next start need not
// read the whole file before its login.
void EndProgram(RunningProgram &program);

// A second start on a program folder another program runs on: asks that one
// to come to the front. Returns the exit status of this start: 0, or 1 after
// telling the user when the running program did not answer, or that a restore
// holds the folder.
int HandOverToRunningProgram(const SingleInstance &instance);

// Brings the program forward: its modal window when one is open (the login,
// a question), else the main window, restored when minimised.
void BringProgramToFront();
