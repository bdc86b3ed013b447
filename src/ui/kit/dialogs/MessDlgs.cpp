#include "MessDlgs.h"

#include <QQueue>

#include <optional>
#include <utility>

namespace {

struct TestHook
{
    QQueue<TModalResult> answers;
    QList<MsgDlgTesting::ShownMessage> shown;
};

TestHook &testHook()
{
    static TestHook hook;
    return hook;
}

std::optional<TModalResult> takeTestAnswer(const QString &text, TMsgDlgType kind, TMsgDlgButtons buttons,
                                           TMsgDlgBtn defaultButton)
{
    TestHook &hook = testHook();
    if (hook.answers.isEmpty())
        return std::nullopt;
    hook.shown.append({text, kind, buttons, defaultButton});
    return hook.answers.dequeue();
}

TModalResult askWithDefault(const QString &text, TMsgDlgType kind, TMsgDlgButtons buttons, TMsgDlgBtn defaultButton,
                            int helpContext)
{
    if (const std::optional<TModalResult> answer = takeTestAnswer(text, kind, buttons, defaultButton))
        return *answer;
    return showMessageDialog(createMessageDialog(text, kind, buttons, MsgDlgSettings().language, defaultButton),
                             helpContext);
}

} // namespace

TModalResult MsgDlg(const QString &text, TMsgDlgType kind, TMsgDlgButtons buttons, int helpContext)
{
    return askWithDefault(text, kind, buttons, msgDlgDefaultButton(buttons), helpContext);
}

void ShowMsg(const QString &text)
{
    MsgDlg(text, mtInformation, {mbOK}, 0);
}

bool ConfirmRiskyStep(const QString &question)
{
    return askWithDefault(question, mtConfirmation, {mbYes, mbNo}, mbNo, 0) == mrYes;
}

std::unique_ptr<TMessageForm> createMessageDialog(const QString &text, TMsgDlgType kind, TMsgDlgButtons buttons,
                                                  int language, std::optional<TMsgDlgBtn> defaultButton)
{
    return std::make_unique<TMessageForm>(text, kind, buttons, language, defaultButton);
}

TModalResult showMessageDialog(std::unique_ptr<TMessageForm> form, int helpContext, int left, int top)
{
    form->setHelpContext(helpContext);
    if (left >= 0)
        form->move(left, form->y());
    if (top >= 0)
        form->move(form->x(), top);
    return TModalResult(form->exec());
}

void MsgDlgTesting::setNextAnswer(TModalResult answer)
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
    testHook() = {};
}
