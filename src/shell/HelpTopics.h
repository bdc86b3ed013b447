#pragma once

#include <QString>

#include <functional>

// The compiled help file and its topics. The help buttons of the working
// windows open a topic ("bank", "chq_design", "chq_create"); the main window
// shows it on its help tab.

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
