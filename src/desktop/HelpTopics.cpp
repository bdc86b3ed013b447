/*
 * Keeps the help file path and the topic handler in process-wide function-local statics, and
 * attaches topics to dialogs as a dynamic property that F1 handling reads back.
 */
#include "HelpTopics.h"

#include "platform/notify/PlainMessage.h"

#include <QObject>
#include <QVariant>

namespace {

constexpr const char *HelpTopicProperty = "chequeHelpTopic";

QString &helpFile()
{
    static QString path;
    return path;
}

HelpTopicHandler &topicHandler()
{
    static HelpTopicHandler handler;
    return handler;
}

} // namespace

QString HelpFile()
{
    return helpFile();
}

void setHelpFile(const QString &path)
{
    helpFile() = path;
}

QString HelpTopicPage(const QString &topic)
{
    // "bank" becomes "bank.htm"; "Bank.HTM" is returned unchanged, since the test ignores case.
    if (topic.endsWith(u".htm"_qs, Qt::CaseInsensitive))
        return topic;
    return topic + u".htm"_qs;
}

void OpenHelpTopic(const QString &topic)
{
    // An empty std::function tests false, so until a handler is installed the message is shown
    // instead.
    if (topicHandler())
        topicHandler()(topic);
    else
        ShowPlainMessage(u"راهنماي نرم افزار اکنون قابل نمايش نيست"_qs);
}

void setHelpTopicHandler(HelpTopicHandler handler)
{
    topicHandler() = std::move(handler);
}

void SetWindowHelpTopic(QObject *window, const QString &topic)
{
    window->setProperty(HelpTopicProperty, topic);
}

QString WindowHelpTopic(const QObject *window)
{
    return window ? window->property(HelpTopicProperty).toString() : QString();
}
