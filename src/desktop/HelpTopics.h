#pragma once

#include <QString>

#include <functional>

class QObject;

// The compiled help file and its topics. The help buttons of the working
// windows and F1 open a topic ("bank", "chq_design", "chq_create", and one a
// window added since: "bank_acc", "leaf_book", "due_list", "received", "cash_flow", "calibration",
// "batch_print", "instalments", "print_log", "backups", "update", "user_roles"); the main
// window shows it on its help tab, or above a dialog in a window of its own.

// The help file, set by the main window at start to the program folder +
// "Delvan_cheque.chm".
QString HelpFile();
void setHelpFile(const QString &path);

// The page of a topic inside the help file: topic + ".htm", or the topic as
// it stands when it already ends in ".htm".
QString HelpTopicPage(const QString &topic);

// Opens the help at `topic`. The main window installs the handler that shows
// it on the help tab; before that a plain message says that the help cannot
// be shown.
void OpenHelpTopic(const QString &topic);
using HelpTopicHandler = std::function<void(const QString &topic)>;
void setHelpTopicHandler(HelpTopicHandler handler);

// The topic of a window that is not on a tab (a dialog): F1 anywhere in it
// opens the help at that topic. A window without one gives an empty topic.
void SetWindowHelpTopic(QObject *window, const QString &topic);
QString WindowHelpTopic(const QObject *window);
