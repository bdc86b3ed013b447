/*
 * Runs a private X display for the shell tests. start finds Xvfb and openbox, launches Xvfb on a
 * random display number and waits until it accepts clients. It then points DISPLAY and the Qt
 * platform at that display, starts openbox and waits until openbox announces itself on the root
 * window. On failure start returns false with m_reason set, and m_missing marks that the programs
 * are not installed. stackingOrder reads the stacking list through the application's own X
 * connection. One session lives in desktop(), and its destructor stops openbox and then Xvfb.
 */
#include "DesktopSession.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QThread>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// The condition is checked before the deadline, so it runs at least once; between tries the thread
// sleeps 20 ms without running any event loop.
bool waitFor(const std::function<bool()> &condition, int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

// Whether a window manager has announced itself on the display.
bool managerAnnounced(const QByteArray &display)
{
    // Each probe uses a connection of its own, closed before returning.
    Display *connection = XOpenDisplay(display.constData());
    if (!connection)
        return false;
    // With only_if_exists True the atom is None when no client ever created it, so no manager can
    // have announced yet.
    const Atom check = XInternAtom(connection, "_NET_SUPPORTING_WM_CHECK", True);
    bool found = false;
    if (check != None) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char *data = nullptr;
        // Announced when the root window holds exactly one window in that property.
        found = XGetWindowProperty(connection, DefaultRootWindow(connection), check, 0, 1, False, XA_WINDOW, &type,
                                   &format, &count, &remaining, &data)
                == Success
            && count == 1;
        if (data)
            XFree(data);
    }
    XCloseDisplay(connection);
    return found;
}

} // namespace

DesktopSession::~DesktopSession()
{
    // openbox is stopped before Xvfb so it does not lose its display first; each gets 3 s after
    // terminate before it is killed.
    for (QProcess *process : {&m_manager, &m_server}) {
        if (process->state() != QProcess::NotRunning) {
            process->terminate();
            if (!process->waitForFinished(3000))
                process->kill();
            process->waitForFinished(3000);
        }
    }
}

bool DesktopSession::start()
{
    const QString server = QStandardPaths::findExecutable(u"Xvfb"_qs);
    const QString manager = QStandardPaths::findExecutable(u"openbox"_qs);
    if (server.isEmpty() || manager.isEmpty()) {
        m_reason = u"Xvfb or openbox is not installed (scripts/setup.sh installs both)"_qs;
        m_missing = true;
        return false;
    }
    // A display of its own, away from the low numbers a desktop uses; a
    // number another server took meanwhile is tried again with another.
    QByteArray display;
    for (int attempt = 0; attempt < 8 && display.isEmpty(); ++attempt) {
        // Numbers run from 100 to 899; one whose lock file or socket exists is skipped, and a skip
        // still uses one of the eight attempts.
        const int number = 100 + int(QRandomGenerator::global()->bounded(800));
        if (QFileInfo::exists(u"/tmp/.X%1-lock"_qs.arg(number))
            || QFileInfo::exists(u"/tmp/.X11-unix/X%1"_qs.arg(number)))
            continue;
        m_server.setProgram(server);
        // -noreset: a server resets when its last client leaves, and the
        // probe below is its first client; openbox, connecting during that
        // reset, found no display now and then.
        m_server.setArguments({u":%1"_qs.arg(number), u"-screen"_qs, u"0"_qs, u"1280x800x24"_qs, u"-nolisten"_qs,
                               u"tcp"_qs, u"-noreset"_qs});
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_server.start();
        // The display counts only when Xvfb is still running once its socket shows within 10 s; a
        // server that ended early stops the wait at once.
        if (m_server.waitForStarted()
            && waitFor(
                [&] {
                    return m_server.state() != QProcess::Running
                        || QFileInfo::exists(u"/tmp/.X11-unix/X%1"_qs.arg(number));
                },
                10000)
            && m_server.state() == QProcess::Running)
            display = ":" + QByteArray::number(number);
        else if (m_server.state() != QProcess::NotRunning) {
            m_server.kill();
            m_server.waitForFinished(3000);
        }
    }
    if (display.isEmpty()) {
        m_reason = u"Xvfb did not start"_qs;
        return false;
    }
    // Set in this process's environment, so openbox and any later Qt application connect to this
    // display.
    qputenv("DISPLAY", display);
    qputenv("QT_QPA_PLATFORM", "xcb");

    // The socket shows before the server takes clients: openbox would end at
    // once on a display it cannot open.
    if (!waitFor(
            [&] {
                Display *connection = XOpenDisplay(display.constData());
                if (connection)
                    XCloseDisplay(connection);
                return connection != nullptr;
            },
            10000)) {
        m_reason = u"Xvfb did not take clients on display %1"_qs.arg(QString::fromLatin1(display));
        return false;
    }

    m_manager.setProgram(manager);
    m_manager.setArguments({u"--sm-disable"_qs});
    m_manager.setProcessChannelMode(QProcess::MergedChannels);
    QString said;
    // Up to three starts; openbox counts as ready only when it announced itself while still
    // running.
    for (int attempt = 0; attempt < 3; ++attempt) {
        m_manager.start();
        // No event loop runs yet, so an ended openbox is asked for directly.
        bool ended = false;
        if (m_manager.waitForStarted()
            && waitFor([&] { return managerAnnounced(display) || (ended = m_manager.waitForFinished(0)); }, 20000)
            && !ended)
            return true;
        // An openbox that ended needs no kill; one that neither ended nor announced within 20 s is
        // killed.
        if (!ended) {
            m_manager.kill();
            m_manager.waitForFinished(3000);
        }
        // Keeps openbox's output and exit code from the last attempt for the failure reason.
        said = QString::fromLocal8Bit(m_manager.readAll()).trimmed() + u" (exit "_qs
            + QString::number(m_manager.exitCode()) + u')';
    }
    m_reason = u"openbox did not come up on display %1: %2"_qs.arg(QString::fromLatin1(display), said);
    return false;
}

void DesktopSession::stopWindowManager()
{
    // Stops only openbox; the display stays up.
    m_manager.terminate();
    m_manager.waitForFinished(5000);
}

QList<quint64> DesktopSession::stackingOrder()
{
    QList<quint64> windows;
    // Returns an empty list when the application is not on xcb.
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display *connection = x11 ? x11->display() : nullptr;
    if (!connection)
        return windows;
    const Atom stacking = XInternAtom(connection, "_NET_CLIENT_LIST_STACKING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char *data = nullptr;
    // Reads up to 1024 window ids; Xlib hands back 32-bit items as longs, the size of Window.
    if (XGetWindowProperty(connection, DefaultRootWindow(connection), stacking, 0, 1024, False, XA_WINDOW, &type,
                           &format, &count, &remaining, &data)
            == Success
        && data) {
        const auto *ids = reinterpret_cast<const Window *>(data);
        for (unsigned long i = 0; i < count; ++i)
            windows.append(ids[i]);
    }
    if (data)
        XFree(data);
    return windows;
}

DesktopSession &desktop()
{
    // Created on first call and destroyed at program exit, when its destructor stops both
    // processes.
    static DesktopSession session;
    return session;
}
