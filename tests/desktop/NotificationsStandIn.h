#pragma once

// The desktop's notification service as the program sees it on the bus: it
// records each notification asked of it, answers with an id, and sends the
// service's signals when the test says a person pressed or closed one.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

class NotificationsStandIn : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Call
    {
        QString appName;
        uint replacesId = 0;
        QString appIcon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int expireTimeout = 0;
    };

    explicit NotificationsStandIn(const QDBusConnection &bus)
        : m_bus(bus)
    {
    }

    // Takes the service's name and object on the bus.
    bool publish()
    {
        return m_bus.registerObject(u"/org/freedesktop/Notifications"_qs, this, QDBusConnection::ExportAllSlots)
            && m_bus.registerService(u"org.freedesktop.Notifications"_qs);
    }

    void invokeAction(uint id, const QString &key) { emitSignal(u"ActionInvoked"_qs, {id, key}); }
    // Reason 2: the user closed it.
    void close(uint id) { emitSignal(u"NotificationClosed"_qs, {id, 2u}); }

    QList<Call> calls;

public slots:
    uint Notify(const QString &appName, uint replacesId, const QString &appIcon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int expireTimeout)
    {
        calls.append({appName, replacesId, appIcon, summary, body, actions, hints, expireTimeout});
        // A notification that replaces another keeps its id.
        return replacesId != 0 ? replacesId : m_nextId++;
    }

private:
    void emitSignal(const QString &name, const QVariantList &arguments)
    {
        QDBusMessage signal =
            QDBusMessage::createSignal(u"/org/freedesktop/Notifications"_qs, u"org.freedesktop.Notifications"_qs, name);
        signal.setArguments(arguments);
        m_bus.send(signal);
    }

    QDBusConnection m_bus;
    uint m_nextId = 41;
};
