#pragma once

#include <QPointer>
#include <QWidget>

// One page of the main window's tab area. Its object name is the page name
// ("main", "myhelp", or the hosted window's name), by which it is found again.
// It links to what it hosts: nothing (the main page), the help viewer marker
// (no window to send keys to), or a working window.
class TabSheet : public QWidget
{
    Q_OBJECT

public:
    explicit TabSheet(const QString &name, QWidget *parent = nullptr);

    QString name() const { return objectName(); }

    // The working window on this page; null on the main and help pages and
    // once the window has been detached.
    QWidget *hostedWindow() const { return m_window; }
    void setHostedWindow(QWidget *window) { m_window = window; }

    // The help page's link: it holds a viewer but no window that takes keys.
    bool hostsHelpViewer() const { return m_helpViewer; }
    void setHostsHelpViewer(bool viewer) { m_helpViewer = viewer; }

private:
    QPointer<QWidget> m_window;
    bool m_helpViewer = false;
};
