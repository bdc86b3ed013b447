/*
 * Makes Enter act like Tab in the program's forms, except on a plain push or tool button, which it
 * clicks. EnterMovesOnOrPresses runs from a dialog's event filter and uses EnterPresses to choose
 * between the two cases.
 */
#include "EnterKey.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QKeyEvent>
#include <QRadioButton>

bool EnterPresses(const QWidget *control)
{
    return qobject_cast<const QAbstractButton *>(control) && !qobject_cast<const QCheckBox *>(control)
        && !qobject_cast<const QRadioButton *>(control);
}

void ShowFocusMovedByKeyboard(QWidget *window)
{
    if (window)
        window->setAttribute(Qt::WA_KeyboardFocusChange);
}

bool EnterMovesOnOrPresses(QObject *watched, QEvent *event, const std::function<void()> &moveOn)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Any modifier but the keypad one lets the key through, so keypad Enter counts while
    // Ctrl+Enter does not.
    if (!enter || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    auto *control = qobject_cast<QWidget *>(watched);
    if (EnterPresses(control)) {
        static_cast<QAbstractButton *>(control)->click();
        return true;
    }
    // A watched object that is not a widget still moves on, only without the keyboard focus
    // marking.
    if (control)
        ShowFocusMovedByKeyboard(control->window());
    moveOn();
    return true;
}
