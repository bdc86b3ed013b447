/*
 * Drives the message dialog through its public calls with real key presses and clicks, and through
 * its test hook. Before each call a test registers a callback with whenShown. The callback acts on
 * the shown MessageForm and then closes it if it is still open, and the call's result is compared:
 * kStillOpen where the action left the window up. useLook resets the shared MsgDlgSettings so the
 * same tables run under the plain look and the program look. While MsgDlgTesting holds queued
 * answers, calls are answered from the queue with no window, and each question asked is recorded
 * until takeShownMessages empties the record.
 */
#include "DialogTestSupport.h"

#include "ui/kit/dialogs/MsgDlgLanguages.h"
#include "ui/kit/dialogs/StyledButton.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

class MsgDlgTest : public DialogTest
{
protected:
    // The settings a table runs under: the plain look the dialogs start
    // with, and the program's look with its styled buttons and no default.
    static void useLook(bool programLook)
    {
        // The reset comes first, so a plain-look table never inherits what an earlier program-look
        // table set.
        MsgDlgSettings() = MessageDialogSettings{};
        if (programLook)
            setProgramMsgDlgSettings();
    }

    // Where a person's key press lands: the control that has the focus.
    static QWidget *keyTarget(MessageForm &form) { return form.focusWidget() ? form.focusWidget() : &form; }

    // Clicks the middle of the named button the way a person does: on the
    // window at that point, so that whatever lies on top takes the click.
    static void clickButton(MessageForm &form, const QString &name)
    {
        auto *button = form.findChild<QPushButton *>(name);
        // A failed ASSERT here leaves only this helper; the calling callback carries on to its
        // later checks.
        ASSERT_NE(button, nullptr) << name.toStdString();
        // The centre is mapped into window coordinates and the click goes to the window, not the
        // button. A widget lying over the button, such as a tall message label, would take the
        // click and the test would fail.
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, button->mapTo(&form, button->rect().center()));
    }
};

TEST_F(MsgDlgTest, EscapePressesTheCancelButton)
{
    struct Case
    {
        MsgDlgButtons set;
        int expected;
    };
    // Escape picks Cancel first, then No, then OK. For example {Yes, No, OK} gives mrNo, so No
    // outranks OK.
    const Case cases[] = {
        {{mbYes, mbNo}, mrNo},
        {{mbYes, mbNo, mbCancel}, mrCancel},
        {{mbOK}, mrOk},
        {{mbOK, mbCancel}, mrCancel},
        {{mbYes, mbNo, mbOK}, mrNo},
        // No Cancel, No or OK: Escape leaves the question standing.
        {{mbAbort, mbRetry, mbIgnore}, kStillOpen},
    };
    for (const bool programLook : {false, true}) {
        useLook(programLook);
        for (const Case &c : cases) {
            // The button set's bits identify which case failed.
            SCOPED_TRACE(testing::Message() << (programLook ? "program look " : "plain ") << c.set.bits());
            whenShown([](MessageForm &form) {
                QTest::keyClick(keyTarget(form), Qt::Key_Escape);
                closeIfStillOpen(form);
            });
            EXPECT_EQ(MsgDlg(QStringLiteral("Question?"), mtConfirmation, c.set), c.expected);
        }
    }
}

TEST_F(MsgDlgTest, ClosingTheWindowOtherwiseGivesCancel)
{
    // Closing gives mrCancel even for {Abort, Retry}, where Escape leaves the window open.
    const MsgDlgButtons sets[] = {{mbYes, mbNo}, {mbOK}, {mbAbort, mbRetry}};
    for (const MsgDlgButtons set : sets) {
        SCOPED_TRACE(set.bits());
        whenShown([](MessageForm &form) {
            form.close();
            closeIfStillOpen(form);
        });
        EXPECT_EQ(MsgDlg(QStringLiteral("Question?"), mtConfirmation, set), mrCancel);
    }
}

TEST_F(MsgDlgTest, EnterPressesTheDefaultPlainButtonWhereverTheFocusIs)
{
    struct Case
    {
        MsgDlgButtons set;
        int expected;
    };
    // Yes wins over No, OK wins over Yes when both are present, and Retry is the default among
    // Abort, Retry and Ignore.
    const Case cases[] = {
        {{mbYes, mbNo}, mrYes},      {{mbYes, mbNo, mbCancel}, mrYes},        {{mbOK, mbCancel}, mrOk},
        {{mbYes, mbNo, mbOK}, mrOk}, {{mbAbort, mbRetry, mbIgnore}, mrRetry},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.set.bits());
        whenShown([](MessageForm &form) {
            // Sent to the window itself, not to a button: only the default
            // button can answer it.
            QTest::keyClick(&form, Qt::Key_Return);
            closeIfStillOpen(form);
        });
        EXPECT_EQ(MsgDlg(QStringLiteral("Question?"), mtConfirmation, c.set), c.expected);
    }
}

// A question before a step hard to take back: Enter where the focus is,
// Enter sent to the window and Escape all answer No, in both looks; only a
// click on Yes takes the step. The test hook records No as the default.
TEST_F(MsgDlgTest, ARiskyStepIsTakenOnlyByPressingYes)
{
    const struct
    {
        const char *how;
        std::function<void(MessageForm &)> answer;
        bool taken;
    } cases[] = {
        {"Enter where the focus is", [](MessageForm &form) { QTest::keyClick(keyTarget(form), Qt::Key_Return); },
         false},
        {"Enter on the keypad", [](MessageForm &form) { QTest::keyClick(keyTarget(form), Qt::Key_Enter); }, false},
        {"Enter sent to the window", [](MessageForm &form) { QTest::keyClick(&form, Qt::Key_Return); }, false},
        {"Escape", [](MessageForm &form) { QTest::keyClick(keyTarget(form), Qt::Key_Escape); }, false},
        {"a click on Yes", [](MessageForm &form) { clickButton(form, QStringLiteral("Yes")); }, true},
    };
    for (const bool programLook : {false, true}) {
        useLook(programLook);
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << (programLook ? "program look, " : "plain, ") << c.how);
            bool answered = false;
            whenShown([&](MessageForm &form) {
                // answered is set only after both checks pass, so a failed ASSERT leaves it false
                // and the check after the call reports it too.
                ASSERT_EQ(form.findChildren<QPushButton *>().size(), 2);
                EXPECT_EQ(keyTarget(form)->objectName(), QStringLiteral("No"));
                answered = true;
                c.answer(form);
                closeIfStillOpen(form);
            });
            // ConfirmRiskyStep gives true only for the click on Yes. Every key path lands on No,
            // the focused button.
            EXPECT_EQ(ConfirmRiskyStep(QStringLiteral("دوباره چاپ شود؟")), c.taken);
            EXPECT_TRUE(answered);
        }
    }

    // Through the queue, a No answer makes ConfirmRiskyStep false. The following plain question
    // keeps Yes as its recorded default, so the No default belongs to ConfirmRiskyStep alone.
    MsgDlgTesting::setNextAnswer(mrNo);
    EXPECT_FALSE(ConfirmRiskyStep(QStringLiteral("دوباره چاپ شود؟")));
    MsgDlgTesting::setNextAnswer(mrYes);
    EXPECT_TRUE(MsgDlg(QStringLiteral("ذخيره شود؟"), mtConfirmation, {mbYes, mbNo}) == mrYes);
    const auto shown = MsgDlgTesting::takeShownMessages();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].defaultButton, mbNo);
    EXPECT_EQ(shown[0].buttons, (MsgDlgButtons{mbYes, mbNo}));
    EXPECT_EQ(shown[1].defaultButton, mbYes) << "other questions keep their default";
}

TEST_F(MsgDlgTest, ShowMsgInTheProgramLookIsAnsweredWithEnter)
{
    useLook(true);
    // A QPointer turns null when the form is deleted, so the final check shows ShowMsg destroys
    // its window before returning.
    QPointer<MessageForm> shown;
    whenShown([&shown](MessageForm &form) {
        shown = &form;
        // The title matches the Persian row's Information title, since the program look uses that
        // language.
        EXPECT_EQ(form.windowTitle(), QStringLiteral("اطلاعات"));
        const QList<QPushButton *> buttons = form.findChildren<QPushButton *>();
        ASSERT_EQ(buttons.size(), 1);
        EXPECT_EQ(buttons[0]->objectName(), QStringLiteral("OK"));
        EXPECT_EQ(form.findChild<QLabel *>(QStringLiteral("Message"))->text(), QStringLiteral("ذخيره شد"));
        // Styled buttons are no default, but the focused one takes Enter.
        EXPECT_EQ(keyTarget(form), buttons[0]);
        QTest::keyClick(keyTarget(form), Qt::Key_Return);
        // The press on the focused OK hides the window at once, before closeIfStillOpen runs.
        EXPECT_FALSE(form.isVisible());
        closeIfStillOpen(form);
    });
    ShowMsg(QStringLiteral("ذخيره شد"));
    EXPECT_TRUE(shown.isNull()) << "the window outlives its call";
}

TEST_F(MsgDlgTest, ClickingHelpHandsOverTheContextAndKeepsTheWindow)
{
    // The program's look (sky panel, styled buttons), with a one-line text
    // and a text of several lines, whose label reaches down beside the
    // buttons.
    useLook(true);
    const QString texts[] = {
        u"فايل ذخيره نشد"_qs,
        u"سطر اول پيام\r\nسطر دوم پيام\r\nسطر سوم پيام\r\nسطر چهارم پيام"_qs,
    };
    for (const QString &text : texts) {
        for (const MsgDlgType kind : {mtWarning, mtCustom}) {
            SCOPED_TRACE(text.toStdString() + " kind " + std::to_string(kind));
            QList<int> asked;
            // Each Help click calls the handler once with the context passed to MsgDlg. Two clicks
            // give two entries, and the window stays visible between them.
            setMsgDlgHelpHandler([&asked](int context) { asked.append(context); });
            whenShown([&asked](MessageForm &form) {
                ASSERT_NE(form.findChild<StyledButton *>(QStringLiteral("Help")), nullptr);
                clickButton(form, QStringLiteral("Help"));
                EXPECT_TRUE(form.isVisible());
                EXPECT_EQ(asked, QList<int>{42});
                clickButton(form, QStringLiteral("Help"));
                EXPECT_EQ(asked, (QList<int>{42, 42}));
                clickButton(form, QStringLiteral("OK"));
                closeIfStillOpen(form);
            });
            // The dialog's result comes only from the OK click; the Help clicks before it end
            // nothing.
            EXPECT_EQ(MsgDlg(text, kind, {mbOK, mbHelp}, 42), mrOk);
        }
    }

    // Without a handler the button still keeps the window open.
    setMsgDlgHelpHandler({});
    whenShown([](MessageForm &form) {
        clickButton(form, QStringLiteral("Help"));
        closeIfStillOpen(form);
    });
    // With no handler, Help still leaves the window open, so the call ends through
    // closeIfStillOpen with kStillOpen.
    EXPECT_EQ(MsgDlg(QStringLiteral("Text"), mtWarning, {mbOK, mbHelp}, 42), kStillOpen);
}

TEST_F(MsgDlgTest, ClickingHelpOpensTheTopicOfTheContext)
{
    useLook(true);
    struct Case
    {
        int context;
        QString topic; // empty: the help's start page
    };
    // Known contexts map to topic names. hcNone and the unknown 99 still call the handler once,
    // with an empty topic.
    const Case cases[] = {
        {hcBank, u"bank"_qs},
        {hcChequeDesign, u"chq_design"_qs},
        {hcChequeCreate, u"chq_create"_qs},
        {hcNone, QString()},
        {99, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.context);
        QStringList opened;
        setMsgDlgHelpTopicHandler([&opened](const QString &topic) { opened.append(topic); });
        whenShown([&opened, &c](MessageForm &form) {
            clickButton(form, QStringLiteral("Help"));
            EXPECT_TRUE(form.isVisible());
            EXPECT_EQ(opened, QStringList{c.topic});
            clickButton(form, QStringLiteral("No"));
            closeIfStillOpen(form);
        });
        EXPECT_EQ(MsgDlg(u"بانک حذف شود؟"_qs, mtConfirmation, {mbYes, mbNo, mbHelp}, c.context), mrNo);
    }
}

TEST_F(MsgDlgTest, ShowingStepTakesAPositionAndFreesTheWindow)
{
    // The dialog is created first, so its centred position is known before it is shown.
    auto created = createMessageDialog(QStringLiteral("Text"), mtInformation, {mbOK}, langEnglish);
    const QPoint centred = created->pos();
    QPointer<MessageForm> form = created.get();
    QPoint shownAt;
    whenShown([&shownAt](MessageForm &shown) {
        shownAt = shown.pos();
        shown.findChild<QPushButton *>(QStringLiteral("OK"))->click();
    });
    // showMessageDialog takes ownership of the window. The shown x is 10, and -1 leaves the
    // centred y in place.
    EXPECT_EQ(showMessageDialog(std::move(created), 0, 10, -1), mrOk);
    EXPECT_EQ(shownAt, QPoint(10, centred.y()));
    // Null here means the window was deleted by the time the call returned.
    EXPECT_TRUE(form.isNull());
}

TEST_F(MsgDlgTest, QueuedAnswersReplaceTheWindowAndRecordWhatWasAsked)
{
    // Answers are taken in queue order: mrNo answers the question and mrOk answers ShowMsg.
    MsgDlgTesting::setNextAnswer(mrNo);
    MsgDlgTesting::setNextAnswer(mrOk);
    EXPECT_EQ(MsgDlg(QStringLiteral("Delete?"), mtConfirmation, {mbYes, mbNo}), mrNo);
    ShowMsg(QStringLiteral("Deleted."));
    EXPECT_EQ(MsgDlgTesting::pendingAnswers(), 0);

    const QList<MsgDlgTesting::ShownMessage> shown = MsgDlgTesting::takeShownMessages();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].text, QStringLiteral("Delete?"));
    EXPECT_EQ(shown[0].kind, mtConfirmation);
    EXPECT_EQ(shown[0].buttons, (MsgDlgButtons{mbYes, mbNo}));
    EXPECT_EQ(shown[1].text, QStringLiteral("Deleted."));
    // ShowMsg records itself as an information message with an OK button alone.
    EXPECT_EQ(shown[1].kind, mtInformation);
    EXPECT_EQ(shown[1].buttons, MsgDlgButtons{mbOK});
    EXPECT_TRUE(MsgDlgTesting::takeShownMessages().isEmpty());

    // With the queue empty the real window is back.
    bool windowShown = false;
    whenShown([&windowShown](MessageForm &form) {
        windowShown = true;
        form.close();
    });
    // With the queue empty the real window shows, and closing it gives mrCancel.
    EXPECT_EQ(MsgDlg(QStringLiteral("Delete?"), mtConfirmation, {mbYes, mbNo}), mrCancel);
    EXPECT_TRUE(windowShown);
}

} // namespace
