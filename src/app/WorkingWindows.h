#pragma once

#include <QList>
#include <QString>

#include <functional>

class QWidget;

// One working window of the main window: the navigation bar shows an item
// for it, and the item opens it on a page of its own.
struct WorkingWindowEntry
{
    // The page's name and the item's object name ("frmBank"); tests and the
    // key names reach the window by it.
    QString key;
    // The item's text in the navigation bar.
    QString caption;
    // Builds the window; the main window hosts it and frees it.
    std::function<QWidget *()> create;
};

// Every working window, in the order of the navigation bar's items. Adding a
// window is one entry here (and its folder under ui/), and its key in the
// roles' table of who may open it (users/UserRoles).
const QList<WorkingWindowEntry> &WorkingWindows();
