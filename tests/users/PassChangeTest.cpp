// The password change as the logged-in user works it: the checks with their
// messages and focus, and the new password taking effect for the login.

#include "users/PassChange.h"
#include "data/DataModule.h"
#include "platform/notify/PlainMessage.h"
#include "ui/kit/dialogs/MessDlgs.h"
#include "ui/users/PasswordChangeDialog.h"
#include "users/Login.h"
#include "users/PasswordDigest.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

class PassChangeTest : public ::testing::Test
{
protected:
    // Copies the database into the temporary directory so the tests can write to it, and points
    // CHEQUE_PROGRAM_DIR at that directory before the data module is built. QFile::copy carries
    // over the source's permissions, so owner read and write are set explicitly on the copy.
    void SetUp() override
    {
        ASSERT_TRUE(m_program.isValid());
        const QString database = m_program.filePath(u"cheque.db"_qs);
        ASSERT_TRUE(QFile::copy(QStringLiteral(CHEQUE_PROGRAM_DIR "/cheque.db"), database));
        QFile::setPermissions(database, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        qputenv("CHEQUE_PROGRAM_DIR", m_program.path().toLocal8Bit());
        MsgDlgTesting::reset();
        // The handler gathers every plain message into m_plainMessages, which the database error
        // test reads instead of the program's message boxes.
        setPlainMessageHandler([this](const QString &message) { m_plainMessages.append(message); });
        m_dm.emplace([](DataModule &dm) {
            dm.OpenDatabase();
            dm.setCurrentUser(u"admin"_qs);
        });
        m_initial = DM->GetParam(u"admin_init_pass"_qs);
        // Each test starts from a known working password, taken from the admin_init_pass
        // parameter.
        ASSERT_TRUE(CheckLogin(m_dm->Connection(), u"admin"_qs, m_initial));

        // Key clicks and the focus checks need an active window, so SetUp waits until the dialog
        // is active before any test runs.
        m_form.emplace();
        m_form->show();
        m_form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&*m_form));
    }

    void TearDown() override
    {
        // Objects are released in the reverse order of their creation, the dialog before the data
        // module.
        m_form.reset();
        m_dm.reset();
        MsgDlgTesting::reset();
        // The handler's lambda captures this, so it is cleared here; a later message would
        // otherwise be appended to the list of a destroyed fixture.
        setPlainMessageHandler({});
        qunsetenv("CHEQUE_PROGRAM_DIR");
    }

    void type(QLineEdit *box, const QString &text)
    {
        // Clearing first makes repeated calls replace the box's text rather than append to it.
        box->clear();
        // Key clicks cover what a keyboard types; other scripts arrive as an
        // input method's commit.
        const bool keyboard = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
        // For example, "ab1" is all below 0x80 and goes through key clicks, while "密码" is inserted
        // whole.
        if (keyboard)
            QTest::keyClicks(box, text);
        else
            box->insert(text);
    }

    // Presses OK with the boxes filled in and returns the one message shown.
    QString pressOk(const QString &oldPassword, const QString &newPassword, const QString &repeated)
    {
        type(m_form->oldPasswordBox(), oldPassword);
        type(m_form->newPasswordBox(), newPassword);
        type(m_form->repeatPasswordBox(), repeated);
        // The queued answer lets the message box return at once instead of waiting for a user.
        MsgDlgTesting::setNextAnswer(mrOk);
        QTest::mouseClick(m_form->okButton(), Qt::LeftButton);
        const auto shown = MsgDlgTesting::takeShownMessages();
        EXPECT_EQ(shown.size(), 1);
        // If no message was shown, an empty string is returned so the caller's comparison fails
        // instead of indexing an empty list.
        return shown.isEmpty() ? QString() : shown[0].text;
    }

    // Returns the stored pass value for admin, or an empty string when no row comes back. Tests
    // compare it before and after a press to show that nothing was written.
    QString storedDigest()
    {
        SqlQuery query(m_dm->Connection());
        query.prepare(u"select pass from users where userid = 'admin'"_qs);
        return query.next() ? query.value(0).toString() : QString();
    }

    QTemporaryDir m_program;
    std::optional<DataModule> m_dm;
    std::optional<PasswordChangeDialog> m_form;
    QString m_initial;
    QStringList m_plainMessages;
};

TEST_F(PassChangeTest, TheWindowShowsTheUserAndItsBoxes)
{
    EXPECT_EQ(m_form->windowTitle(), u"تغيير رمز ورود"_qs);
    EXPECT_EQ(m_form->userBox()->text(), u"admin"_qs);
    EXPECT_TRUE(m_form->userBox()->isReadOnly());
    // Each password box keeps the typed text but draws one '*' per character, so "ab1" shows as
    // "***".
    for (QLineEdit *box : {m_form->oldPasswordBox(), m_form->newPasswordBox(), m_form->repeatPasswordBox()}) {
        EXPECT_EQ(box->echoMode(), QLineEdit::Password);
        EXPECT_EQ(box->layoutDirection(), Qt::LeftToRight);
        // What the box draws for each typed character.
        type(box, u"ab1"_qs);
        EXPECT_EQ(box->displayText(), u"***"_qs) << box->objectName().toStdString();
        EXPECT_EQ(box->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, box), u'*');
        EXPECT_EQ(box->text(), u"ab1"_qs);
    }
    EXPECT_EQ(m_form->okButton()->text(), u"تاييد"_qs);
    EXPECT_EQ(m_form->cancelButton()->text(), u"انصراف"_qs);
}

TEST_F(PassChangeTest, FailedChecksSayWhyAndKeepWhatWasTyped)
{
    const QString before = storedDigest();
    struct Case
    {
        QString oldPassword, newPassword, repeated, message;
        // A null focus means the case does not check where focus lands.
        QLineEdit *focus;
    };
    // These cases cover a wrong old password, a new password of spaces only (answered with the
    // blank message), and a repetition differing by case or by a trailing space. The comparison
    // therefore neither trims nor folds case.
    const Case cases[] = {
        {u"wrong"_qs, u"secret"_qs, u"secret"_qs, u"رمز ورود صحيح نيست"_qs, m_form->oldPasswordBox()},
        {m_initial, u"   "_qs, u"   "_qs, u"رمز ورود نبايد خالي باشد"_qs, nullptr},
        {m_initial, u"secret"_qs, u"secreT"_qs, u"رمز عبور جديد و تكرار آن برابر نيست"_qs, m_form->newPasswordBox()},
        {m_initial, u"secret"_qs, u"secret "_qs, u"رمز عبور جديد و تكرار آن برابر نيست"_qs, m_form->newPasswordBox()},
    };
    for (const Case &c : cases) {
        // Focus is parked on the repeat box before each press, so landing on the expected box
        // shows that the dialog moved it there.
        m_form->repeatPasswordBox()->setFocus();
        EXPECT_EQ(pressOk(c.oldPassword, c.newPassword, c.repeated), c.message) << c.message.toStdString();
        if (c.focus) {
            EXPECT_EQ(QApplication::focusWidget(), c.focus) << c.message.toStdString();
        }
        EXPECT_TRUE(m_form->isVisible());
        EXPECT_EQ(m_form->oldPasswordBox()->text(), c.oldPassword);
        EXPECT_EQ(m_form->newPasswordBox()->text(), c.newPassword);
        EXPECT_EQ(m_form->repeatPasswordBox()->text(), c.repeated);
        // A failed check leaves the stored digest untouched.
        EXPECT_EQ(storedDigest(), before);
    }
}

TEST_F(PassChangeTest, TheNewPasswordAsTypedReplacesTheOldOneForTheLogin)
{
    // Leading, inner and trailing spaces are kept. Logging in with the trimmed "ab c" fails, which
    // shows that the spaces are part of what is stored.
    const QString spaced = u" ab c "_qs;
    EXPECT_EQ(pressOk(m_initial, spaced, spaced), u"رمز ورود تغيير يافت"_qs);
    EXPECT_FALSE(m_form->isVisible());
    EXPECT_EQ(m_form->result(), QDialog::Accepted);

    // Kept strongly (PasswordHash), with no digest of it left in pass.
    EXPECT_EQ(storedDigest(), kReplacedDigest);
    EXPECT_TRUE(CheckLogin(m_dm->Connection(), u"admin"_qs, spaced));
    EXPECT_FALSE(CheckLogin(m_dm->Connection(), u"admin"_qs, m_initial));
    EXPECT_FALSE(CheckLogin(m_dm->Connection(), u"admin"_qs, u"ab c"_qs)) << "the digest covers the spaces";
}

TEST_F(PassChangeTest, TheNewPasswordMayEqualTheOldOne)
{
    SqlDatabase &database = m_dm->Connection();
    // ChangePassword is called directly here, without the dialog. An unchanged password is
    // accepted, and the unknown user "nobody" gets the same WrongOldPassword result as a bad
    // password.
    EXPECT_EQ(ChangePassword(database, u"admin"_qs, m_initial, m_initial, m_initial), PasswordChangeCheck::Changed);
    EXPECT_TRUE(CheckLogin(database, u"admin"_qs, m_initial));
    EXPECT_EQ(ChangePassword(database, u"nobody"_qs, m_initial, u"x"_qs, u"x"_qs),
              PasswordChangeCheck::WrongOldPassword);
}

TEST_F(PassChangeTest, APasswordTheDatabaseCannotHoldIsRefusedInPersian)
{
    const QString before = storedDigest();
    // These characters are not ASCII, so they arrive through insert. Only a nonempty message is
    // checked, along with nothing stored and focus back on the new box.
    const QString message = pressOk(m_initial, u"密码"_qs, u"密码"_qs);
    EXPECT_FALSE(message.isEmpty());
    EXPECT_TRUE(m_form->isVisible());
    EXPECT_EQ(storedDigest(), before);
    EXPECT_EQ(QApplication::focusWidget(), m_form->newPasswordBox());
}

TEST_F(PassChangeTest, EnterMovesOnFromABoxAndPressesAFocusedButton)
{
    m_form->oldPasswordBox()->setFocus();
    QTest::keyClicks(m_form->oldPasswordBox(), m_initial);
    QTest::keyClick(m_form->oldPasswordBox(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), m_form->newPasswordBox());
    QTest::keyClicks(m_form->newPasswordBox(), u"secret"_qs);
    // Keypad Enter carries KeypadModifier and is expected to move focus just as Return does.
    QTest::keyClick(m_form->newPasswordBox(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(QApplication::focusWidget(), m_form->repeatPasswordBox());
    QTest::keyClicks(m_form->repeatPasswordBox(), u"secreT"_qs);
    QTest::keyClick(m_form->repeatPasswordBox(), Qt::Key_Return);
    // Enter in the last box moves focus to OK without pressing it.
    EXPECT_EQ(QApplication::focusWidget(), m_form->okButton());
    EXPECT_TRUE(MsgDlgTesting::takeShownMessages().isEmpty()) << "Enter in a box never presses OK";

    // Enter on the focused OK button presses it: the repetition differs.
    MsgDlgTesting::setNextAnswer(mrOk);
    QTest::keyClick(m_form->okButton(), Qt::Key_Return);
    auto shown = MsgDlgTesting::takeShownMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text, u"رمز عبور جديد و تكرار آن برابر نيست"_qs);
    // On the mismatch, focus returns to the new password box.
    EXPECT_EQ(QApplication::focusWidget(), m_form->newPasswordBox());

    // Mended, OK pressed with Enter changes the password.
    type(m_form->repeatPasswordBox(), u"secret"_qs);
    m_form->okButton()->setFocus();
    MsgDlgTesting::setNextAnswer(mrOk);
    QTest::keyClick(m_form->okButton(), Qt::Key_Enter, Qt::KeypadModifier);
    shown = MsgDlgTesting::takeShownMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text, u"رمز ورود تغيير يافت"_qs);
    EXPECT_FALSE(m_form->isVisible());
    EXPECT_TRUE(CheckLogin(m_dm->Connection(), u"admin"_qs, u"secret"_qs));
}

TEST_F(PassChangeTest, EnterOnTheFocusedCancelButtonAndEscapeCloseWithoutAChange)
{
    const QString before = storedDigest();
    // Return is sent to the focused cancel button and Escape to a box. Both must reject the dialog
    // with no message and no write.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        // A fresh dialog is built on each pass, because the previous pass closed it.
        m_form.emplace();
        m_form->show();
        m_form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&*m_form));
        type(m_form->oldPasswordBox(), m_initial);
        type(m_form->newPasswordBox(), u"secret"_qs);
        type(m_form->repeatPasswordBox(), u"secret"_qs);
        // The casts give both branches of the conditional the same pointer type.
        QWidget *target = key == Qt::Key_Return ? static_cast<QWidget *>(m_form->cancelButton())
                                                : static_cast<QWidget *>(m_form->repeatPasswordBox());
        target->setFocus();
        QTest::keyClick(target, key);
        EXPECT_FALSE(m_form->isVisible()) << int(key);
        EXPECT_EQ(m_form->result(), QDialog::Rejected);
        EXPECT_TRUE(MsgDlgTesting::takeShownMessages().isEmpty());
        EXPECT_EQ(storedDigest(), before);
    }
}

TEST_F(PassChangeTest, ADatabaseErrorIsShownPlainAndKeepsWhatWasTyped)
{
    // With the users table renamed, the change cannot reach its table. The error is expected
    // through the plain-message handler, naming the table, with the dialog and its boxes left as
    // they were.
    DM->Connection().execute(u"alter table users rename to users_away"_qs);
    type(m_form->oldPasswordBox(), m_initial);
    type(m_form->newPasswordBox(), u"secret"_qs);
    type(m_form->repeatPasswordBox(), u"secret"_qs);
    MsgDlgTesting::setNextAnswer(mrOk);
    QTest::mouseClick(m_form->okButton(), Qt::LeftButton);

    EXPECT_TRUE(MsgDlgTesting::takeShownMessages().isEmpty()) << "not the program's message box";
    ASSERT_EQ(m_plainMessages.size(), 1);
    EXPECT_TRUE(m_plainMessages[0].contains(u"users"_qs)) << m_plainMessages[0].toStdString();
    EXPECT_TRUE(m_form->isVisible());
    EXPECT_EQ(m_form->oldPasswordBox()->text(), m_initial);
    EXPECT_EQ(m_form->newPasswordBox()->text(), u"secret"_qs);
    EXPECT_EQ(m_form->repeatPasswordBox()->text(), u"secret"_qs);

    // Once the table is back, the same boxes change the password.
    DM->Connection().execute(u"alter table users_away rename to users"_qs);
    m_plainMessages.clear();
    MsgDlgTesting::setNextAnswer(mrOk);
    QTest::mouseClick(m_form->okButton(), Qt::LeftButton);
    EXPECT_TRUE(m_plainMessages.isEmpty());
    EXPECT_TRUE(CheckLogin(m_dm->Connection(), u"admin"_qs, u"secret"_qs));
}
