#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QString>

// A button of a desktop notification: the key the service sends back when it
// is pressed, and its label. The key "default" is the click on the
// notification itself; services show no button for it.
struct NoticeAction
{
    QString key;
    QString label;
};

// What one desktop notification says.
struct DesktopNotice
{
    QString summary;
    QString body;
    QList<NoticeAction> actions;
};

// Tells the desktop's notification service (org.freedesktop.Notifications on
// the session bus) what the program has to say, under the program's name,
// icon and menu entry.
//
// The call is asynchronous, so a slow or hung service holds no window up. A
// desktop without the service, or a session without a bus, is not an error:
// nothing is shown, notShown() says so, and the program goes on as it would
// without a desktop.
//
// One notification is current at a time: a notice sent while the last one is
// still on the screen takes its place, and only the current one's actions
// come back through actionInvoked(); every other notification on the bus is
// another program's.
class DesktopNotifier : public QObject
{
    Q_OBJECT

public:
    static constexpr auto ServiceName = "org.freedesktop.Notifications";
    static constexpr auto ObjectPath = "/org/freedesktop/Notifications";
    static constexpr auto InterfaceName = "org.freedesktop.Notifications";
    static constexpr auto DefaultAction = "default";

    explicit DesktopNotifier(QObject *parent = nullptr);
    explicit DesktopNotifier(const QDBusConnection &bus, QObject *parent = nullptr);

    void send(const DesktopNotice &notice);
    // The service's id of the notification on the screen; 0 when none is.
    uint shownId() const { return m_shownId; }

signals:
    void shown(uint id);
    void notShown();
    void actionInvoked(const QString &key);

private slots:
    // Called by the bus, hence slots the meta-object names.
    void takeAction(uint id, const QString &key);
    void forget(uint id, uint reason);

private:
    QDBusConnection m_bus;
    uint m_shownId = 0;
};
