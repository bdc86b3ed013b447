#include "DesktopNotifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

namespace {

// The name the service shows above the text: the program's name in the
// desktop's menu.
const QString ApplicationName = u"چک دلوان"_qs;
const QString ApplicationIcon = u"delvan-cheque"_qs;
// The package's desktop id, by which the desktop finds the program's entry
// (its name, icon and the settings the user made for its notifications).
const QString DesktopEntry = u"ir.delvantarsim.Cheque"_qs;
// The protocol's urgency is a byte: a service may refuse an integer.
constexpr uchar NormalUrgency = 1;
// The service's own default time on the screen.
constexpr int ServiceExpiry = -1;

} // namespace

DesktopNotifier::DesktopNotifier(QObject *parent)
    : DesktopNotifier(QDBusConnection::sessionBus(), parent)
{
}

DesktopNotifier::DesktopNotifier(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
{
    // Listened to before the first notice goes out, so that no answer to it
    // can come before the bus knows we listen. On a bus that is not there
    // the connections fail, and nothing comes.
    const QString service = QString::fromLatin1(ServiceName);
    const QString path = QString::fromLatin1(ObjectPath);
    const QString interface = QString::fromLatin1(InterfaceName);
    m_bus.connect(service, path, interface, u"ActionInvoked"_qs, this, SLOT(takeAction(uint, QString)));
    m_bus.connect(service, path, interface, u"NotificationClosed"_qs, this, SLOT(forget(uint, uint)));
}

void DesktopNotifier::send(const DesktopNotice &notice)
{
    if (!m_bus.isConnected()) {
        // Said after send() returns, as the service's answer is.
        QMetaObject::invokeMethod(this, &DesktopNotifier::notShown, Qt::QueuedConnection);
        return;
    }
    QStringList actions;
    for (const NoticeAction &action : notice.actions)
        actions << action.key << action.label;
    const QVariantMap hints{
        {u"desktop-entry"_qs, DesktopEntry},
        {u"urgency"_qs, QVariant::fromValue(NormalUrgency)},
    };
    QDBusMessage call =
        QDBusMessage::createMethodCall(QString::fromLatin1(ServiceName), QString::fromLatin1(ObjectPath),
                                       QString::fromLatin1(InterfaceName), u"Notify"_qs);
    call << ApplicationName << m_shownId << ApplicationIcon << notice.summary << notice.body << actions << hints
         << ServiceExpiry;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *answered) {
        answered->deleteLater();
        const QDBusPendingReply<uint> reply = *answered;
        if (reply.isError()) {
            emit notShown();
            return;
        }
        m_shownId = reply.value();
        emit shown(m_shownId);
    });
}

void DesktopNotifier::takeAction(uint id, const QString &key)
{
    if (id != 0 && id == m_shownId)
        emit actionInvoked(key);
}

void DesktopNotifier::forget(uint id, uint reason)
{
    Q_UNUSED(reason);
    if (id == m_shownId)
        m_shownId = 0;
}
