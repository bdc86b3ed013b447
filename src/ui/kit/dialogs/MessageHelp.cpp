/*
 * Keeps one process-wide help handler in a function-local static, and maps help contexts to topic
 * names for the topic-based form of that handler.
 */
#include "MessageHelp.h"

#include <utility>

namespace {

MsgDlgHelpHandler &helpHandler()
{
    static MsgDlgHelpHandler handler;
    return handler;
}

} // namespace

QString MsgDlgHelpTopic(int helpContext)
{
    switch (helpContext) {
    case hcBank:
        return u"bank"_qs;
    case hcChequeDesign:
        return u"chq_design"_qs;
    case hcChequeCreate:
        return u"chq_create"_qs;
    default:
        return {};
    }
}

void setMsgDlgHelpTopicHandler(std::function<void(const QString &topic)> openTopic)
{
    // An empty function clears the handler instead of being wrapped, so the help button goes back
    // to doing nothing.
    if (!openTopic) {
        setMsgDlgHelpHandler({});
        return;
    }
    setMsgDlgHelpHandler(
        [openTopic = std::move(openTopic)](int helpContext) { openTopic(MsgDlgHelpTopic(helpContext)); });
}

void setMsgDlgHelpHandler(MsgDlgHelpHandler handler)
{
    helpHandler() = std::move(handler);
}

const MsgDlgHelpHandler &msgDlgHelpHandler()
{
    return helpHandler();
}
