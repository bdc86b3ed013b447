/*
 * Handles Enter for a dialog's event filter, pressing a push button or moving on.
 */
#include "EnterKey.h"

#include <QKeyEvent>
#include <QPushButton>

bool EnterMovesOnOrPresses(QObject *watched, QEvent *event, const std::function<void()> &moveOn)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // The keypad flag is masked off so keypad Enter counts; Shift+Enter or Ctrl+Enter is left to
    // the control.
    if (!enter || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    if (auto *button = qobject_cast<QPushButton *>(watched))
        button->click();
    else
        moveOn();
    return true;
}
