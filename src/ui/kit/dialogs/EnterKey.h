#pragma once

#include <functional>

class QEvent;
class QObject;
class QWidget;

// Enter in the program's windows moves on to the next control, as Tab does,
// so that a form is typed with the keyboard alone; on a focused push or tool
// button it presses the button. A check box or a radio button is no such
// button: Enter moves on from it and only Space ticks it.
bool EnterPresses(const QWidget *control);

// After Enter has moved the focus: the window shows where the focus went as
// it does after Tab (a button draws its focus frame only after a move by
// the keyboard).
void ShowFocusMovedByKeyboard(QWidget *window);

// Enter in the program's dialogs (the login, the password change). For a
// dialog's event filter, over the key presses of its controls; returns true
// when it took the key.
//
//   if (EnterMovesOnOrPresses(watched, event, [this] { focusNextChild(); }))
//       return true;
bool EnterMovesOnOrPresses(QObject *watched, QEvent *event, const std::function<void()> &moveOn);
