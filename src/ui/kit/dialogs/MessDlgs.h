#pragma once

// The message and question boxes of the whole program. Every message, warning
// and question goes through MsgDlg or ShowMsg, never through a platform box, so
// that each one has the program's language and look (MsgDlgSettings()).

#include "MessageForm.h"
#include "MessageHelp.h"
#include "MsgDlgSettings.h"
#include "MsgDlgTypes.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// Shows `text` modally in the middle of the screen, in the language of the
// settings, and returns the value of the pressed button, or mrCancel when the
// window is closed in another way. Questions use mtConfirmation with
// {mbYes, mbNo}, or {mbYes, mbNo, mbCancel} for "save the changes?".
ModalResult MsgDlg(const QString &text, MsgDlgType kind, MsgDlgButtons buttons, int helpContext = 0);

// An information message with the single button OK.
void ShowMsg(const QString &text);

// A question before a step that is hard to take back (printing a cheque
// again, replacing the database with a backup): Yes and No, with No the
// button Enter presses, so that an Enter typed from habit never takes the
// step. True when the answer is Yes.
bool ConfirmRiskyStep(const QString &question);

// The two steps beneath MsgDlg, for the rare caller that needs a position of
// its own. The window is built centred; a left or top of 0 or more replaces
// the centred value. Showing frees the window before it returns.
std::unique_ptr<MessageForm> createMessageDialog(const QString &text, MsgDlgType kind, MsgDlgButtons buttons,
                                                 int language,
                                                 std::optional<MsgDlgButton> defaultButton = std::nullopt);
ModalResult showMessageDialog(std::unique_ptr<MessageForm> form, int helpContext, int left = -1, int top = -1);

// Test hook: lets a test of any window run a flow that asks questions without
// a person to answer them.
//
// While answers are queued, MsgDlg and ShowMsg show no window: each call takes
// the oldest answer, records what it would have shown and returns the answer
// at once. With no answer queued they show the real window and block, as in
// the program. The program itself never queues an answer, so the hook is off
// there; only tests call these functions.
//
//     MsgDlgTesting::setNextAnswer(mrNo);
//     window.save();                          // asks "save?"; gets No
//     const auto shown = MsgDlgTesting::takeShownMessages();
//     ASSERT_EQ(shown.size(), 1);
//     EXPECT_EQ(shown[0].text, expectedQuestion);
//
// Call reset() when a test ends so that an unused answer cannot leak into the
// next test.
namespace MsgDlgTesting {

struct ShownMessage
{
    QString text;
    MsgDlgType kind;
    MsgDlgButtons buttons;
    // The button Enter would have pressed.
    MsgDlgButton defaultButton = mbOK;
};

// Queues the answer of one more call; ShowMsg ignores the value but consumes
// it all the same.
void setNextAnswer(ModalResult answer);

// Answers not yet taken.
int pendingAnswers();

// The calls answered so far, oldest first; the record is emptied.
QList<ShownMessage> takeShownMessages();

// Drops queued answers and the record.
void reset();

} // namespace MsgDlgTesting
