/*
 * Receives the key-command event sent to the watched window, may hand the key name to a pass-on
 * function before or after the window's own handler, and turns the name into a key stroke through
 * the stroke table. The stroke then runs the key handler, or is sent to the window as a plain key
 * press. The receiver is the window's child, so it is destroyed with the window. A QPointer checks
 * after each call that may have closed the window.
 */
#include "KeyCommandReceiver.h"

#include "desktop/KeyCommandEvent.h"
#include "desktop/KeyCommands.h"

#include <QCoreApplication>
#include <QKeyEvent>

KeyCommandReceiver::KeyCommandReceiver(QObject *window, KeyHandler handler, StrokeMap map)
    : QObject(window)
    , m_window(window)
    , m_handler(std::move(handler))
    , m_map(map ? map : &RegisterKeyStroke)
{
    window->installEventFilter(this);
}

bool KeyCommandReceiver::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || event->type() != KeyCommandEvent::eventType())
        return QObject::eventFilter(watched, event);
    auto *command = static_cast<KeyCommandEvent *>(event);
    receive(command->keyName());
    command->accept();
    return true;
}

void KeyCommandReceiver::receive(const QString &keyName)
{
    // The pass-on may close the window and with it this receiver.
    const QPointer<KeyCommandReceiver> alive = this;
    // A local copy, so the pass-on can still be called even if an earlier call destroys the
    // receiver and with it m_passOn.
    const PassOn passOn = m_passOn;
    if (passOn && m_passOnOrder == PassOnOrder::BeforeOwnHandler && passOn(keyName))
        return;
    if (!alive)
        return;
    runOwnHandler(keyName);
    if (alive && passOn && m_passOnOrder == PassOnOrder::AfterOwnHandler)
        passOn(keyName);
}

void KeyCommandReceiver::runOwnHandler(const QString &keyName)
{
    // A name the table does not know runs nothing, yet eventFilter still reports the event
    // handled.
    const std::optional<QKeyCombination> stroke = m_map(keyName);
    if (!stroke)
        return;
    QKeyEvent key(QEvent::KeyPress, stroke->key(), stroke->keyboardModifiers());
    if (m_handler)
        m_handler(&key);
    else if (m_window)
        QCoreApplication::sendEvent(m_window, &key);
}
