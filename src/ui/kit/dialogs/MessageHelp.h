#pragma once

// The help button of the message dialogs and the topics it opens.

#include <QString>

#include <functional>

// The help contexts a window may give MsgDlg, each naming a topic of the
// help file. 0 (the context ShowMsg and most questions pass) and any number
// not listed here open the help at its start page.
enum MsgDlgHelpContext : int {
    hcNone = 0,
    hcBank = 1,         // "bank": the bank register
    hcChequeDesign = 2, // "chq_design": cheque definitions and the designer
    hcChequeCreate = 3, // "chq_create": the issued-cheque register
};

// The topic of a help context, as the help opens it ("bank" opens bank.htm);
// empty for the start page.
QString MsgDlgHelpTopic(int helpContext);

// What the help button does: open the help topic of the dialog's help context.
// The window stays open. Until the program installs a handler the button does
// nothing.
using MsgDlgHelpHandler = std::function<void(int helpContext)>;
void setMsgDlgHelpHandler(MsgDlgHelpHandler handler);
const MsgDlgHelpHandler &msgDlgHelpHandler();

// Installs a help handler that hands the topic of the dialog's context
// (MsgDlgHelpTopic) to `openTopic`. The program installs it once at start
// with the function that opens the help tab at a topic.
void setMsgDlgHelpTopicHandler(std::function<void(const QString &topic)> openTopic);
