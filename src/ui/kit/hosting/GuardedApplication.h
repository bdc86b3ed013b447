#pragma once

#include <QApplication>

#include <functional>

// Where the main window calls into a working window (a key name, its close
// query, its show step, its close handler), an error the window lets escape
// must not end the program: it is shown in the plain error box and the action
// is abandoned.
//
//   if (!RunShowingErrors([&] { form->close(); }))
//       return; // the window stays as it was
//
// Returns false when `work` threw.
bool RunShowingErrors(const std::function<void()> &work);

// The text shown for an error that carries no message of its own.
QString UnexpectedErrorMessage();

// The program's application object. Its event delivery is the last guard: an
// error thrown from any event handler (a button's slot, a timer) is shown in
// the plain error box, and the event loop goes on, where Qt would end the
// program.
class GuardedApplication : public QApplication
{
    Q_OBJECT

public:
    GuardedApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};
