/*
 * Sends every message and question through askWithDefault, which first offers the call to the test
 * hook and builds and runs a MessageForm only when no answer is queued. The hook is one
 * function-local static shared by all calls and by MsgDlgTesting, so queued answers are consumed
 * in the order they were set, whichever window asks.
 */
#include "MessDlgs.h"

#include <QQueue>

#include <optional>
#include <utility>

namespace {

struct TestHook
{
    QQueue<ModalResult> answers;
    QList<MsgDlgTesting::ShownMessage> shown;
};

TestHook &testHook()
{
    static TestHook hook;
    return hook;
}

std::optional<ModalResult> takeTestAnswer(const QString &text, MsgDlgType kind, MsgDlgButtons buttons,
                                          MsgDlgButton defaultButton)
{
    TestHook &hook = testHook();
    // Nothing is recorded when the queue is empty, so the record holds only the calls the hook
    // answered.
    if (hook.answers.isEmpty())
        return std::nullopt;
    hook.shown.append({text, kind, buttons, defaultButton});
    return hook.answers.dequeue();
}

ModalResult askWithDefault(const QString &text, MsgDlgType kind, MsgDlgButtons buttons, MsgDlgButton defaultButton,
                           int helpContext)
{
    if (const std::optional<ModalResult> answer = takeTestAnswer(text, kind, buttons, defaultButton))
        return *answer;
    // The language is read from the settings at each call, so a change applies from the next
    // message on.
    return showMessageDialog(createMessageDialog(text, kind, buttons, MsgDlgSettings().language, defaultButton),
                             helpContext);
}

} // namespace

ModalResult MsgDlg(const QString &text, MsgDlgType kind, MsgDlgButtons buttons, int helpContext)
{
    return askWithDefault(text, kind, buttons, msgDlgDefaultButton(buttons), helpContext);
}

void ShowMsg(const QString &text)
{
    MsgDlg(text, mtInformation, {mbOK}, 0);
}

bool ConfirmRiskyStep(const QString &question)
{
    // Closing the window gives mrCancel, which counts as No here.
    return askWithDefault(question, mtConfirmation, {mbYes, mbNo}, mbNo, 0) == mrYes;
}

std::unique_ptr<MessageForm> createMessageDialog(const QString &text, MsgDlgType kind, MsgDlgButtons buttons,
                                                 int language, std::optional<MsgDlgButton> defaultButton)
{
    return std::make_unique<MessageForm>(text, kind, buttons, language, defaultButton);
}

ModalResult showMessageDialog(std::unique_ptr<MessageForm> form, int helpContext, int left, int top)
{
    form->setHelpContext(helpContext);
    // A negative coordinate keeps the centred value the constructor chose; each axis is replaced
    // on its own.
    if (left >= 0)
        form->move(left, form->y());
    if (top >= 0)
        form->move(form->x(), top);
    return ModalResult(form->exec());
}

void MsgDlgTesting::setNextAnswer(ModalResult answer)
{
    testHook().answers.enqueue(answer);
}

int MsgDlgTesting::pendingAnswers()
{
    return int(testHook().answers.size());
}

QList<MsgDlgTesting::ShownMessage> MsgDlgTesting::takeShownMessages()
{
    return std::exchange(testHook().shown, {});
}

void MsgDlgTesting::reset()
{
    // Assigning a fresh TestHook clears the queue and the record in one step.
    testHook() = {};
}
