#pragma once

// A D-Bus message bus of the test's own: a dbus-daemon on a socket in a
// temporary folder, with a configuration written there (one that lets every
// connection own any name and send anything), so that the test needs neither
// the desktop's session bus nor the system's bus configuration, and shows
// nothing on the developer's desktop.

#include <QDBusConnection>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

class PrivateBus
{
public:
    PrivateBus()
    {
        const QString daemon = DaemonProgram();
        if (daemon.isEmpty()) {
            m_failure = u"dbus-daemon is not installed (Debian: apt-get install dbus-daemon)"_qs;
            return;
        }
        if (!m_folder.isValid()) {
            m_failure = u"no temporary folder for the bus"_qs;
            return;
        }
        const QString config = m_folder.filePath(u"bus.conf"_qs);
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly)) {
            m_failure = u"the bus configuration cannot be written"_qs;
            return;
        }
        file.write(QStringLiteral("<busconfig>\n"
                                  "  <type>session</type>\n"
                                  "  <listen>unix:path=%1</listen>\n"
                                  "  <auth>EXTERNAL</auth>\n"
                                  "  <policy context=\"default\">\n"
                                  "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                                  "    <allow eavesdrop=\"true\"/>\n"
                                  "    <allow own=\"*\"/>\n"
                                  "  </policy>\n"
                                  "</busconfig>\n")
                       .arg(m_folder.filePath(u"bus"_qs))
                       .toUtf8());
        file.close();
        m_daemon.start(daemon, {u"--nofork"_qs, u"--print-address=1"_qs, u"--config-file="_qs + config});
        // The daemon prints its address once it listens.
        while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(30000)) { }
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        if (m_address.isEmpty())
            m_failure = u"dbus-daemon did not start: "_qs + QString::fromLocal8Bit(m_daemon.readAllStandardError());
    }

    ~PrivateBus()
    {
        if (m_daemon.state() == QProcess::NotRunning)
            return;
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(10000))
            m_daemon.kill();
        m_daemon.waitForFinished();
    }

    PrivateBus(const PrivateBus &) = delete;
    PrivateBus &operator=(const PrivateBus &) = delete;

    static QString DaemonProgram() { return QStandardPaths::findExecutable(u"dbus-daemon"_qs); }

    bool isRunning() const { return !m_address.isEmpty(); }
    // Why the bus is not running.
    QString failure() const { return m_failure; }

    // A new connection to the bus, under a name no other connection of the
    // process has; disconnected by the caller (QDBusConnection::disconnectFromBus).
    QDBusConnection connect(const QString &name) const { return QDBusConnection::connectToBus(m_address, name); }

private:
    QTemporaryDir m_folder;
    QProcess m_daemon;
    QString m_address;
    QString m_failure;
};
