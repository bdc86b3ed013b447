#pragma once

#include <QEvent>
#include <QString>

// The number of the key-command message. Working windows and the designer
// know it by this name; it is also the Qt event type of KeyCommandEvent.
inline constexpr int WM_KEYCMD = 0x1492;

// A key name ("insert", "ctrl_s", ...) handed synchronously from the main
// window to the window on its active tab, and from a register window on to the
// designer it hosts. It starts ignored: a receiver accepts it to report that it
// handled the name.
class KeyCommandEvent : public QEvent
{
public:
    explicit KeyCommandEvent(const QString &keyName);

    const QString &keyName() const { return m_keyName; }

    // The event type, registered once under the number WM_KEYCMD.
    static QEvent::Type eventType();

private:
    QString m_keyName;
};

// Sends `keyName` to `receiver` with QCoreApplication::sendEvent and returns
// whether the receiver accepted it. A null receiver receives nothing.
bool SendKeyCommand(QObject *receiver, const QString &keyName);
