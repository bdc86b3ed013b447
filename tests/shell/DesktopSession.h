#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

// A desktop of its own for the tests that only a real window manager shows
// (which window is above which, focus after a modal window, un-maximised
// sizes): an Xvfb server on a free display and openbox on it. It is started
// before the QApplication exists and ended with the test program.
class DesktopSession
{
public:
    DesktopSession() = default;
    ~DesktopSession();
    DesktopSession(const DesktopSession &) = delete;
    DesktopSession &operator=(const DesktopSession &) = delete;

    // Starts both; false with reason() when a program is missing (missing()
    // true) or does not come up. Sets DISPLAY and the xcb platform for this
    // process.
    bool start();
    QString reason() const { return m_reason; }
    bool missing() const { return m_missing; }

    // Ends the window manager, leaving the bare X server.
    void stopWindowManager();

    // The X window ids of the managed windows, bottom to top, as the window
    // manager stacks them (_NET_CLIENT_LIST_STACKING).
    static QList<quint64> stackingOrder();

private:
    QProcess m_server;
    QProcess m_manager;
    QString m_reason;
    bool m_missing = false;
};

// The one session of the test program; its main starts it.
DesktopSession &desktop();
