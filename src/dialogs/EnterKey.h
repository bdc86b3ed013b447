#pragma once

#include <functional>

class QEvent;
class QObject;

// Enter in the program's dialogs (the login, the password change): in a box
// it moves on to the next control, on a focused push button it presses it.
// For a dialog's event filter, over the key presses of its controls; returns
// true when it took the key.
//
//   if (EnterMovesOnOrPresses(watched, event, [this] { focusNextChild(); }))
//       return true;
bool EnterMovesOnOrPresses(QObject *watched, QEvent *event, const std::function<void()> &moveOn);
