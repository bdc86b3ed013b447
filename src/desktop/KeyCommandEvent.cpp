/*
 * Defines the key-command event, typed from WM_KEYCMD, and sends it synchronously, reporting
 * acceptance.
 */
#include "KeyCommandEvent.h"

#include <QCoreApplication>

KeyCommandEvent::KeyCommandEvent(const QString &keyName)
    : QEvent(eventType())
    , m_keyName(keyName)
{
    // Starts ignored so that isAccepted() afterwards means a receiver accepted it.
    ignore();
}

QEvent::Type KeyCommandEvent::eventType()
{
    static const auto type = QEvent::Type(QEvent::registerEventType(WM_KEYCMD));
    return type;
}

bool SendKeyCommand(QObject *receiver, const QString &keyName)
{
    if (!receiver)
        return false;
    KeyCommandEvent event(keyName);
    QCoreApplication::sendEvent(receiver, &event);
    return event.isAccepted();
}
