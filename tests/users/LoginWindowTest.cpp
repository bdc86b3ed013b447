// The login window as a person meets it: the first-run notice, the
// remembered values, the keys, the refusals, and the ending of the process.

#include "LoginTestSupport.h"

#include "data/DataModule.h"
#include "data/ProgramFolder.h"
#include "data/safety/CleanEndMark.h"
#include "data/safety/DatabaseBackups.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/SqlDatabase.h"
#include "ui/kit/dialogs/MessDlgs.h"
#include "ui/users/LoginWindow.h"
#include "users/CredentialStore.h"
#include "users/Login.h"
#include "users/PasswordDigest.h"
#include "users/UserAccounts.h"
#include "users/UserRoles.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <future>

namespace {

// The admin password that SetUp stores as a digest for every window test.
const QString kPassword = u"Sepand-Plain-4711"_qs;

class LoginWindowTest : public LoginFixture
{
protected:
    // Only the parent edits the database, because a child inherits that already prepared copy.
    // run_num is set to 3 so that no first-run notice appears unless a test asks for one.
    void SetUp() override
    {
        LoginFixture::SetUp();
        if (!inChild()) {
            execSql(u"update users set pass = ? where userid = 'admin'"_qs, {PasswordDigest(kPassword)});
            setRunNum(u"3"_qs);
        }
        // The data module is created after the edits, so it opens the database as the tests set it
        // up.
        dm.emplace();
    }
    void TearDown() override
    {
        dm.reset();
        LoginFixture::TearDown();
    }

    // Writes the text exactly as given, so tests can also store values that are not numbers.
    void setRunNum(const QString &value)
    {
        execSql(u"update parameter set var_value = ? where var_name = 'run_num'"_qs, {value});
    }

    // Shows the window as the data module does and makes it the active one,
    // answering one message box if the show step asks, and lets the show
    // step run to its end.
    void showLogin(LoginWindow &login)
    {
        // One OK answer is queued in case the show step opens a message box. shownMessages later
        // drops an answer that was not used.
        MsgDlgTesting::setNextAnswer(mrOk);
        login.show();
        login.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&login));
        ASSERT_TRUE(waitForShowStep(login));
    }
    static bool waitForShowStep(const LoginWindow &login)
    {
        // Waits up to 20 seconds for the show step to finish, while processing events.
        return QTest::qWaitFor([&] { return login.ShowStepDone(); }, 20000);
    }
    // The texts the show step put in ShowMsg boxes; the unused answer is dropped.
    QStringList shownMessages()
    {
        QStringList texts;
        for (const auto &shown : MsgDlgTesting::takeShownMessages())
            texts.append(shown.text);
        MsgDlgTesting::reset();
        return texts;
    }

    void typeLogin(LoginWindow &login, const QString &user, const QString &password)
    {
        login.edtUser->setText(user);
        // setText sends no key events, so it types nothing through the keyboard handling.
        login.edtPass->setText(password);
    }

    QString storedValue(const QString &name) const
    {
        return QSettings(CredentialStore::settingsFilePath(), QSettings::IniFormat).value(name).toString();
    }

    std::optional<DataModule> dm;
};

TEST_F(LoginWindowTest, LooksAsTheProgramWantsIt)
{
    LoginWindow login;
    EXPECT_EQ(login.windowTitle(), u"ورود به نرم افزار"_qs);
    EXPECT_EQ(login.layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(login.edtUser->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(login.edtPass->echoMode(), QLineEdit::Password);
    login.edtPass->setText(u"abc"_qs);
    EXPECT_EQ(login.edtPass->displayText(), u"***"_qs);
    EXPECT_EQ(login.chkUser->text(), u"ذخيره شود"_qs);
    EXPECT_EQ(login.chkPass->text(), u"ذخيره شود"_qs);
    EXPECT_EQ(login.btnOK->text(), u"تاييد"_qs);
    EXPECT_EQ(login.btnCancel->text(), u"انصراف"_qs);
    // AllowClose stays false until the login has ended one way or the other.
    EXPECT_FALSE(login.AllowClose());
}

TEST_F(LoginWindowTest, TheCorrectPairSetsTheCurrentUserAndClosesTheWindow)
{
    LoginWindow login;
    showLogin(login);
    EXPECT_EQ(QApplication::focusWidget(), login.edtUser);
    typeLogin(login, u"admin"_qs, kPassword);
    login.btnOK->click();

    // A correct pair sets the current user, accepts the dialog and asks for no ending.
    EXPECT_EQ(DM->CurrentUser(), u"admin"_qs);
    EXPECT_TRUE(login.AllowClose());
    EXPECT_FALSE(login.isVisible());
    EXPECT_EQ(login.result(), QDialog::Accepted);
    EXPECT_TRUE(endRequests().isEmpty());
    EXPECT_TRUE(takePlainMessages().isEmpty());
}

TEST_F(LoginWindowTest, AWrongPairIsToldAndEndsTheProcessWithoutWritingAnything)
{
    const struct
    {
        QString user;
        QString password;
    } wrong[] = {
        {u"Admin"_qs, kPassword},
        {u"admin"_qs, u"sepand-plain-4711"_qs},
        {u"admin"_qs, QString()},
        {u"nobody"_qs, kPassword},
    };
    for (const auto &pair : wrong) {
        LoginWindow login;
        showLogin(login);
        // Discards what the show step put up, and its unused answer, so only the message after OK
        // is compared.
        shownMessages();
        typeLogin(login, pair.user, pair.password);
        login.chkUser->setChecked(true);
        login.chkPass->setChecked(true);
        // Answers the wrong-login message box.
        MsgDlgTesting::setNextAnswer(mrOk);
        login.btnOK->click();

        EXPECT_EQ(shownMessages(), QStringList{WrongLoginMessage()}) << pair.user.toStdString();
        // The end handler records code 0 instead of exiting, so the loop can try the next pair.
        EXPECT_EQ(endRequests(), QList<int>{0});
        EXPECT_EQ(DM->CurrentUser(), QString());
        // Both boxes were ticked, yet the settings file is never created, so a refused login
        // writes nothing.
        EXPECT_FALSE(QFileInfo::exists(CredentialStore::settingsFilePath()));
        clearRecords();
    }
}

TEST_F(LoginWindowTest, ADisabledUserIsToldSoOnlyWithHisRightPasswordAndEndsTheProcess)
{
    {
        SqlDatabase database;
        database.open(databasePath());
        // Adds and disables a clerk through an administrator context before any window opens. The
        // block closes this connection first.
        const UserAccountContext administrator{database, u"admin"_qs, u"14030512"_qs};
        AddUserAccount(administrator, u"clerk"_qs, u"clerk-pass"_qs, u"clerk-pass"_qs, UserRole::Clerk);
        SetUserDisabled(administrator, u"clerk"_qs, true);
    }
    const struct
    {
        QString password;
        QString told;
    } tries[] = {{u"wrong"_qs, WrongLoginMessage()}, {u"clerk-pass"_qs, DisabledLoginMessage()}};
    for (const auto &attempt : tries) {
        LoginWindow login;
        showLogin(login);
        shownMessages();
        typeLogin(login, u"clerk"_qs, attempt.password);
        MsgDlgTesting::setNextAnswer(mrOk);
        login.btnOK->click();

        EXPECT_EQ(shownMessages(), QStringList{attempt.told});
        EXPECT_EQ(endRequests(), QList<int>{0});
        EXPECT_EQ(DM->CurrentUser(), QString());
        clearRecords();
    }
}

TEST_F(LoginWindowTest, AWrongPairEndsTheRealProcessWithCodeZero)
{
    // The child has no end handler, so OK really ends it. The text printed before and after the
    // click shows whether the click returned.
    if (inChild()) {
        LoginWindow login;
        showLogin(login);
        typeLogin(login, u"Admin"_qs, kPassword);
        login.chkUser->setChecked(true);
        MsgDlgTesting::setNextAnswer(mrOk);
        std::printf("pressing OK\n");
        // Flushed at once, because _Exit does not flush stdio buffers and the parent reads this
        // output through a pipe.
        std::fflush(stdout);
        login.btnOK->click();
        std::printf("still running\n");
        std::fflush(stdout);
        // Reached only if the click returned. Exit code 3 without cleanup tells the parent that
        // the process did not end.
        std::_Exit(3);
    }
    const ChildResult child = runInChild();
    EXPECT_EQ(child.exitStatus, QProcess::NormalExit);
    EXPECT_EQ(child.exitCode, 0) << child.output.toStdString();
    EXPECT_TRUE(child.output.contains(u"pressing OK"_qs)) << child.output.toStdString();
    EXPECT_FALSE(child.output.contains(u"still running"_qs)) << child.output.toStdString();
    // The child shares the configuration folder, so the parent can see that the ticked user box
    // wrote nothing.
    EXPECT_FALSE(QFileInfo::exists(CredentialStore::settingsFilePath()));
}

TEST_F(LoginWindowTest, CancelEndsTheRealProcessWithCodeZero)
{
    if (inChild()) {
        LoginWindow login;
        showLogin(login);
        typeLogin(login, u"admin"_qs, kPassword);
        login.chkUser->setChecked(true);
        std::printf("pressing Cancel\n");
        std::fflush(stdout);
        login.btnCancel->click();
        std::printf("still running\n");
        std::fflush(stdout);
        std::_Exit(3);
    }
    const ChildResult child = runInChild();
    EXPECT_EQ(child.exitStatus, QProcess::NormalExit);
    EXPECT_EQ(child.exitCode, 0) << child.output.toStdString();
    EXPECT_TRUE(child.output.contains(u"pressing Cancel"_qs)) << child.output.toStdString();
    EXPECT_FALSE(child.output.contains(u"still running"_qs)) << child.output.toStdString();
    EXPECT_FALSE(QFileInfo::exists(CredentialStore::settingsFilePath()));
}

TEST_F(LoginWindowTest, EscapeIsCancel)
{
    LoginWindow login;
    showLogin(login);
    // Escape in the user box acts as Cancel, which asks to end the process with code 0.
    QTest::keyClick(login.edtUser, Qt::Key_Escape);
    EXPECT_EQ(endRequests(), QList<int>{0});
    EXPECT_TRUE(login.AllowClose());
}

TEST_F(LoginWindowTest, TheNoticeIsShownOnTheFirstThreeRunsOnly)
{
    execSql(u"update parameter set var_value = ? where var_name = 'admin_init_pass'"_qs, {u"Init-99"_qs});
    // admin's password is set to the initial one, so the notice is allowed to name it.
    execSql(u"update users set pass = ? where userid = 'admin'"_qs, {PasswordDigest(u"Init-99"_qs)});
    const QString notice = u"نام کاربر : admin\nرمز ورود : Init-99\n\n"
                           u"نام کاربر و رمز ورود را بخاطر بسپاريد ، بار ديگر نمايش داده نخواهد شد"_qs;
    const struct
    {
        const char16_t *runNum;
        bool shown;
    } cases[] = {{u"0", true}, {u"1", true}, {u"2", true}, {u"3", false}, {u"17", false}};
    for (const auto &c : cases) {
        setRunNum(QString::fromUtf16(c.runNum));
        LoginWindow login;
        showLogin(login);
        EXPECT_EQ(shownMessages(), c.shown ? QStringList{notice} : QStringList())
            << "run_num " << QString::fromUtf16(c.runNum).toStdString();
        EXPECT_TRUE(takePlainMessages().isEmpty());
    }
}

// Telling a password that no longer works would only mislead: once admin's
// password has been changed, the first runs show no notice either.
TEST_F(LoginWindowTest, TheNoticeIsNotShownOnceTheInitialPasswordWasChanged)
{
    // admin's password no longer matches the initial one, so run 0 shows no notice.
    execSql(u"update users set pass = ? where userid = 'admin'"_qs, {PasswordDigest(u"changed-7"_qs)});
    setRunNum(u"0"_qs);
    LoginWindow login;
    showLogin(login);
    EXPECT_EQ(shownMessages(), QStringList());
    EXPECT_TRUE(takePlainMessages().isEmpty());
}

TEST_F(LoginWindowTest, ARunNumberThatIsNotAWholeNumberSkipsTheNoticeAndTheRememberedValues)
{
    CredentialStore().write(u"admin"_qs, kPassword);
    // "missing" is handled by deleting the parameter row instead of storing the word.
    for (const QString &runNum : {u"abc"_qs, QString(), u"-4"_qs, u"missing"_qs}) {
        if (runNum == u"missing"_qs)
            execSql(u"delete from parameter where var_name = 'run_num'"_qs);
        else
            setRunNum(runNum);
        LoginWindow login;
        showLogin(login);
        EXPECT_EQ(shownMessages(), QStringList()) << runNum.toStdString();
        // Each bad value gives exactly one plain message, and the remembered values are not
        // loaded, even though they were written.
        EXPECT_EQ(takePlainMessages().size(), 1) << runNum.toStdString();
        EXPECT_EQ(login.edtUser->text(), QString());
        EXPECT_FALSE(login.chkUser->isChecked());

        // The login itself still works.
        typeLogin(login, u"admin"_qs, kPassword);
        login.btnOK->click();
        EXPECT_EQ(DM->CurrentUser(), u"admin"_qs);
        EXPECT_TRUE(endRequests().isEmpty());
        // Clears the user, so the next pass starts logged out.
        DM->setCurrentUser(QString());
    }
}

TEST_F(LoginWindowTest, WithoutTheDatabaseOnlyCancelLeaves)
{
    CredentialStore().write(u"admin"_qs, kPassword);
    setRunNum(u"0"_qs);
    // With the database removed, the show step can only report that it cannot open it.
    ASSERT_TRUE(QFile::remove(databasePath()));
    LoginWindow login;
    showLogin(login);
    EXPECT_EQ(shownMessages(), QStringList()) << "no notice";
    const QStringList opening = takePlainMessages();
    ASSERT_EQ(opening.size(), 1);
    EXPECT_TRUE(opening[0].contains(u"cheque.db"_qs)) << opening[0].toStdString();
    EXPECT_EQ(login.edtUser->text(), QString()) << "no remembered values";

    for (int attempt = 0; attempt < 2; ++attempt) {
        typeLogin(login, u"admin"_qs, kPassword);
        login.btnOK->click();
        EXPECT_EQ(takePlainMessages().size(), 1);
        EXPECT_TRUE(login.isVisible());
        EXPECT_TRUE(endRequests().isEmpty());
        // close is refused while the login waits, so Cancel is the only way out.
        EXPECT_FALSE(login.close());
    }
    login.btnCancel->click();
    EXPECT_EQ(endRequests(), QList<int>{0});
}

TEST_F(LoginWindowTest, AnErrorWhileOkRunsIsShownAndTheWindowStays)
{
    LoginWindow login;
    showLogin(login);

    // A password outside the code page raises an encoding error inside OK. It is shown as a
    // message, and the window stays open.
    typeLogin(login, u"admin"_qs, u"密码"_qs);
    login.btnOK->click();
    EXPECT_EQ(takePlainMessages().size(), 1);
    EXPECT_TRUE(login.isVisible());
    EXPECT_EQ(login.edtPass->text(), u"密码"_qs) << "what was typed stays";

    // Dropping the table makes the check fail inside the database, and the message names the
    // table.
    execSql(u"drop table users"_qs);
    typeLogin(login, u"admin"_qs, kPassword);
    login.btnOK->click();
    const QStringList shown = takePlainMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(u"users"_qs)) << shown[0].toStdString();
    EXPECT_TRUE(login.isVisible());
    EXPECT_TRUE(endRequests().isEmpty());
    EXPECT_EQ(DM->CurrentUser(), QString());
}

TEST_F(LoginWindowTest, ALoginThatCannotBeRememberedStillGoesThroughWithOneMessage)
{
    // A file where the settings folder should be: neither the settings nor
    // the key can be written, whoever runs the test.
    {
        // A plain file takes the place of the settings folder, so neither the folder nor anything
        // inside it can be created.
        QFile blocker(configDir() + u"/sepand"_qs);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    const struct
    {
        bool user;
        bool password;
    } ticks[] = {{true, true}, {true, false}, {false, false}};
    for (const auto &tick : ticks) {
        LoginWindow login;
        showLogin(login);
        typeLogin(login, u"admin"_qs, kPassword);
        login.chkUser->setChecked(tick.user);
        login.chkPass->setChecked(tick.password);
        login.btnOK->click();

        EXPECT_EQ(DM->CurrentUser(), u"admin"_qs);
        EXPECT_FALSE(login.isVisible());
        EXPECT_EQ(login.result(), QDialog::Accepted);
        const QStringList shown = takePlainMessages();
        ASSERT_EQ(shown.size(), 1) << tick.user << tick.password;
        EXPECT_TRUE(shown[0].startsWith(LoginWindow::NotRememberedMessage())) << shown[0].toStdString();
        EXPECT_TRUE(shown[0].contains(configDir())) << "says which file: " << shown[0].toStdString();
        EXPECT_TRUE(endRequests().isEmpty());
        DM->setCurrentUser(QString());
    }
}

TEST_F(LoginWindowTest, AKeyringThatNeverAnswersDoesNotHoldTheLoginUp)
{
    // Leaves a remembered user in the file and then replaces pass with the keyring marker.
    CredentialStore(CredentialStore::Backend::SealedFile).write(u"admin"_qs, std::nullopt);
    {
        QSettings settings(CredentialStore::settingsFilePath(), QSettings::IniFormat);
        settings.setValue(u"pass"_qs, CredentialStore::keyringMarker);
    }
    // The probe hangs until the test ends, as on a session bus that accepts
    // the connection and never answers.
    auto gate = std::make_shared<std::promise<void>>();
    std::shared_future<void> opened = gate->get_future().share();
    // This automatic store's probe blocks until the test ends. With the 5 millisecond bound, the
    // window must not wait for it.
    const CredentialStore store(
        CredentialStore::Backend::Automatic, std::chrono::seconds(5),
        [opened] {
            opened.wait();
            return true;
        },
        std::chrono::milliseconds(5));
    {
        LoginWindow login(nullptr, store);
        showLogin(login);
        EXPECT_EQ(QApplication::focusWidget(), login.edtUser) << "the show step ran to its end";
        EXPECT_EQ(login.edtUser->text(), u"admin"_qs);
        EXPECT_EQ(login.edtPass->text(), QString()) << "no keyring, so no password";
        EXPECT_TRUE(login.chkPass->isChecked());

        login.edtPass->setText(kPassword);
        login.btnOK->click();
        EXPECT_EQ(DM->CurrentUser(), u"admin"_qs);
        EXPECT_TRUE(takePlainMessages().isEmpty());
    }
    // The keyring never answered, so the typed password went into the sealed file.
    EXPECT_TRUE(storedValue(u"pass"_qs).startsWith(CredentialStore::sealedPrefix)) << "kept in the sealed file";
    EXPECT_EQ(CredentialStore(CredentialStore::Backend::SealedFile).read()->password, kPassword);
    // Releases the blocked probe.
    gate->set_value();
}

TEST_F(LoginWindowTest, APasswordUnderAKeyOthersCouldReadIsDroppedAndToldOnce)
{
    CredentialStore().write(u"admin"_qs, kPassword);
    // A key readable by group and others is untrusted, so the show step drops the password and
    // unticks its box.
    ASSERT_TRUE(QFile::setPermissions(CredentialStore::keyFilePath(),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                          | QFileDevice::ReadOther));
    {
        LoginWindow login;
        showLogin(login);
        EXPECT_EQ(login.edtUser->text(), u"admin"_qs);
        EXPECT_TRUE(login.chkUser->isChecked());
        EXPECT_EQ(login.edtPass->text(), QString());
        EXPECT_FALSE(login.chkPass->isChecked());
        const QStringList told = takePlainMessages();
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told[0].contains(CredentialStore::keyFilePath())) << told[0].toStdString();
        EXPECT_EQ(QApplication::focusWidget(), login.edtUser) << "the show step ran to its end";
    }
    LoginWindow next;
    showLogin(next);
    // The key was replaced during the first show, so the second window reports nothing.
    EXPECT_TRUE(takePlainMessages().isEmpty()) << "told once";
    EXPECT_EQ(next.edtPass->text(), QString());
}

TEST_F(LoginWindowTest, ARememberedPasswordThatDoesNotOpenLeavesTheBoxEmpty)
{
    CredentialStore().write(u"admin"_qs, kPassword);
    // Without the key the seal cannot open. The box stays ticked, but nothing appears in it and
    // nothing is reported.
    ASSERT_TRUE(QFile::remove(CredentialStore::keyFilePath()));
    LoginWindow login;
    showLogin(login);
    EXPECT_EQ(login.edtUser->text(), u"admin"_qs);
    EXPECT_EQ(login.edtPass->text(), QString()) << "never the sealed text";
    EXPECT_TRUE(login.chkPass->isChecked());
    EXPECT_TRUE(takePlainMessages().isEmpty());

    // Typed again, it is remembered again.
    login.edtPass->setText(kPassword);
    login.btnOK->click();
    ASSERT_EQ(DM->CurrentUser(), u"admin"_qs);
    EXPECT_EQ(CredentialStore().read()->password, kPassword);
}

TEST_F(LoginWindowTest, ADatabaseAnotherProgramHoldsIsOpenedAgainByOk)
{
    // Another program holds the database while the window opens.
    std::optional<SqlDatabase> other(std::in_place);
    other->open(databasePath());
    other->execute(u"begin exclusive"_qs);

    LoginWindow login;
    showLogin(login);
    const QStringList opening = takePlainMessages();
    ASSERT_EQ(opening.size(), 1);
    EXPECT_TRUE(opening[0].contains(u"در دست برنامه ديگري است"_qs)) << opening[0].toStdString();
    typeLogin(login, u"admin"_qs, kPassword);

    // Still held: the window says so and stays.
    login.btnOK->click();
    // While the hold lasts, OK reports it and keeps the window open.
    EXPECT_EQ(takePlainMessages().size(), 1);
    EXPECT_TRUE(login.isVisible());
    EXPECT_EQ(DM->CurrentUser(), QString());

    // Let go of: the same OK logs in, no restart needed.
    other->execute(u"rollback"_qs);
    other.reset();
    login.btnOK->click();
    EXPECT_TRUE(takePlainMessages().isEmpty());
    EXPECT_EQ(DM->CurrentUser(), u"admin"_qs);
    EXPECT_FALSE(login.isVisible());
    EXPECT_TRUE(endRequests().isEmpty());
}

TEST_F(LoginWindowTest, TickingOnlyTheUserBoxRemembersTheNameAndEmptiesThePassword)
{
    // An earlier pair is on file, so the test can show that the typed values replace it.
    CredentialStore().write(u"someone"_qs, u"old"_qs);
    {
        LoginWindow login;
        showLogin(login);
        login.chkUser->setChecked(true);
        login.chkPass->setChecked(false);
        typeLogin(login, u"admin"_qs, kPassword);
        login.btnOK->click();
        ASSERT_EQ(DM->CurrentUser(), u"admin"_qs);
    }
    EXPECT_EQ(storedValue(u"user"_qs), u"admin"_qs);
    // Only the user box was ticked, so the old sealed password is replaced by empty text.
    EXPECT_EQ(storedValue(u"pass"_qs), QString());

    LoginWindow next;
    showLogin(next);
    EXPECT_EQ(next.edtUser->text(), u"admin"_qs);
    EXPECT_EQ(next.edtPass->text(), QString());
    EXPECT_TRUE(next.chkUser->isChecked());
    EXPECT_FALSE(next.chkPass->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), next.edtUser);
}

TEST_F(LoginWindowTest, BothBoxesRememberThePairProtected)
{
    {
        LoginWindow login;
        showLogin(login);
        login.chkUser->setChecked(true);
        login.chkPass->setChecked(true);
        typeLogin(login, u"admin"_qs, kPassword);
        login.btnOK->click();
    }
    // The password is stored sealed, and its plain form appears in no file.
    EXPECT_TRUE(storedValue(u"pass"_qs).startsWith(CredentialStore::sealedPrefix));
    EXPECT_EQ(filesHolding(kPassword), QStringList());

    LoginWindow next;
    showLogin(next);
    EXPECT_EQ(next.edtUser->text(), u"admin"_qs);
    EXPECT_EQ(next.edtPass->text(), kPassword);
    EXPECT_TRUE(next.chkUser->isChecked());
    EXPECT_TRUE(next.chkPass->isChecked());

    // Unticking both forgets the pair.
    next.chkUser->setChecked(false);
    next.chkPass->setChecked(false);
    next.btnOK->click();
    EXPECT_EQ(storedValue(u"user"_qs), QString());
    EXPECT_EQ(storedValue(u"pass"_qs), QString());
}

TEST_F(LoginWindowTest, APlainPasswordOfAnEarlierInstallationIsReadAndStoredProtectedNextTime)
{
    {
        // The password is written unsealed, as an earlier installation kept it.
        QSettings earlier(CredentialStore::settingsFilePath(), QSettings::IniFormat);
        earlier.setValue(u"user"_qs, u"admin"_qs);
        earlier.setValue(u"pass"_qs, kPassword);
    }
    LoginWindow login;
    showLogin(login);
    EXPECT_EQ(login.edtPass->text(), kPassword);
    EXPECT_TRUE(login.chkPass->isChecked());
    login.btnOK->click();
    ASSERT_EQ(DM->CurrentUser(), u"admin"_qs);
    // After the login, the same password is kept sealed.
    EXPECT_TRUE(storedValue(u"pass"_qs).startsWith(CredentialStore::sealedPrefix));
    EXPECT_EQ(filesHolding(kPassword), QStringList());
}

TEST_F(LoginWindowTest, TheWindowRefusesToCloseWhileItWaits)
{
    LoginWindow login;
    showLogin(login);
    EXPECT_FALSE(login.close());
    EXPECT_TRUE(login.isVisible());

    // The close command of the window system.
    QCloseEvent close;
    QCoreApplication::sendEvent(login.windowHandle(), &close);
    EXPECT_TRUE(login.isVisible());
    EXPECT_TRUE(endRequests().isEmpty());
    EXPECT_FALSE(login.AllowClose());
}

TEST_F(LoginWindowTest, EnterMovesOnAsTabDoesAndTabPassesTheBoxesBy)
{
    LoginWindow login;
    showLogin(login);
    ASSERT_EQ(QApplication::focusWidget(), login.edtUser);
    QTest::keyClicks(login.edtUser, u"admin"_qs);
    QTest::keyClick(login.edtUser, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), login.edtPass);
    // Tab goes from the password box straight to OK, passing both check boxes.
    QTest::keyClick(login.edtPass, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), login.btnOK);
    QTest::keyClick(login.btnOK, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), login.btnCancel);
    QTest::keyClick(login.btnCancel, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), login.edtUser);
    // The keypad's Enter moves on just as Return does.
    QTest::keyClick(login.edtUser, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(QApplication::focusWidget(), login.edtPass);
    QTest::keyClicks(login.edtPass, kPassword);
    QTest::keyClick(login.edtPass, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), login.btnOK);
    // Return in the password box only moves the focus to OK and does not log in.
    EXPECT_TRUE(login.isVisible()) << "Enter in a box never presses OK";

    // Enter on the focused OK button presses it.
    QTest::keyClick(login.btnOK, Qt::Key_Return);
    EXPECT_EQ(DM->CurrentUser(), u"admin"_qs);
    EXPECT_FALSE(login.isVisible());
}

// Enter brings the keyboard to OK as Tab does, and OK shows it: the button
// looks after two Enters as it looks after two Tabs, not as it looks
// without the focus.
TEST_F(LoginWindowTest, TheOkButtonShowsItsFocusWhenEnterMovesToIt)
{
    // Opens a fresh window, presses the given keys on whatever has the focus, and grabs OK's
    // pixels.
    const auto okLook = [this](const QList<Qt::Key> &keys) {
        LoginWindow login;
        showLogin(login);
        for (const Qt::Key key : keys)
            QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_EQ(QApplication::focusWidget() == login.btnOK, !keys.isEmpty());
        return login.btnOK->grab().toImage();
    };
    const QImage unfocused = okLook({});
    const QImage afterTab = okLook({Qt::Key_Tab, Qt::Key_Tab});
    const QImage afterEnter = okLook({Qt::Key_Return, Qt::Key_Return});
    // ASSERT, because if the style drew a focused button the same as an unfocused one, the next
    // comparison would prove nothing.
    ASSERT_NE(afterTab, unfocused) << "the style shows a focused button";
    EXPECT_EQ(afterEnter, afterTab);
}

TEST_F(LoginWindowTest, ADamagedDatabaseIsNamedAndTheNewestGoodBackupOffered)
{
    {
        SqlDatabase sound;
        sound.open(databasePath());
        // The backup is taken while the file is still sound, so it is the newest good backup.
        TakeBackup(sound, ProgramFolder(), BackupKind::Start, 30);
    }
    // Damaged after its backup: the pages of the bank table are garbage.
    const auto damage = [this] {
        QFile file(databasePath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const QByteArray header = file.read(100);
        // The page size is read from the two big-endian bytes at offsets 16 and 17 of the header.
        // For example, 0x10 then 0x00 gives 4096.
        const int pageSize = (quint8(header[16]) << 8) | quint8(header[17]);
        // Writes 32 filler bytes at the start of each page from the second one on, leaving the
        // first page and its header intact. For a 12288-byte file with 4096-byte pages, only the
        // page at offset 4096 is changed, because the loop stops when page times pageSize reaches
        // the file size.
        for (int page = 2; page * pageSize < file.size(); ++page) {
            file.seek(qint64(page - 1) * pageSize);
            file.write(QByteArray(32, '\x5A'));
        }
    };
    damage();
    QFile damaged(databasePath());
    ASSERT_TRUE(damaged.open(QIODevice::ReadOnly));
    // The damaged bytes are kept, so the test can prove that answering No writes nothing.
    const QByteArray before = damaged.readAll();
    damaged.close();

    // No: nothing is written into the file, and no login.
    {
        // showLogin is not used here, because it would queue an OK. Only the confirmation is
        // answered, with No.
        MsgDlgTesting::setNextAnswer(mrNo);
        LoginWindow login;
        login.show();
        ASSERT_TRUE(waitForShowStep(login));
        const QList<MsgDlgTesting::ShownMessage> shown = MsgDlgTesting::takeShownMessages();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].text.contains(databasePath())) << shown[0].text.toStdString();
        EXPECT_TRUE(shown[0].text.contains(u"تازه ترين پشتيبان سالم"_qs)) << shown[0].text.toStdString();
        EXPECT_EQ(shown[0].kind, mtConfirmation);
        ASSERT_TRUE(damaged.open(QIODevice::ReadOnly));
        EXPECT_EQ(damaged.readAll(), before);
        damaged.close();
        EXPECT_FALSE(DM->Connection().isOpen());
        // OK says what is wrong with the file again, not that nothing is open.
        typeLogin(login, u"admin"_qs, kPassword);
        login.btnOK->click();
        const QStringList told = takePlainMessages();
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told[0].contains(databasePath())) << told[0].toStdString();
        EXPECT_EQ(DM->CurrentUser(), QString());
    }

    // Yes: the backup takes its place, the damaged file is kept, the login goes on.
    MsgDlgTesting::setNextAnswer(mrYes);
    MsgDlgTesting::setNextAnswer(mrOk);
    LoginWindow login;
    login.show();
    ASSERT_TRUE(waitForShowStep(login));
    EXPECT_EQ(MsgDlgTesting::takeShownMessages().size(), 2);
    EXPECT_TRUE(takePlainMessages().isEmpty());
    ASSERT_TRUE(DM->Connection().isOpen());
    QStringList kinds;
    for (const BackupFile &backup : ListBackups(ProgramFolder()))
        kinds.append(BackupKindName(backup.kind));
    // The damaged file is kept among the backups under the "damaged" kind.
    EXPECT_TRUE(kinds.contains(u"damaged"_qs)) << kinds.join(u' ').toStdString();
    typeLogin(login, u"admin"_qs, kPassword);
    login.btnOK->click();
    EXPECT_EQ(DM->CurrentUser(), u"admin"_qs);
}

TEST_F(LoginWindowTest, TheShowStepTakesTheMarkOfACleanEnd)
{
    DM->OpenDatabase();
    // Closing at a clean end leaves a mark next to the database.
    DM->CloseAtCleanEnd();
    const QString mark = CleanEndMarkPath(databasePath());
    ASSERT_TRUE(QFileInfo::exists(mark));
    LoginWindow login;
    showLogin(login);
    // The show step takes the mark away, so a crash after this point leaves none behind.
    EXPECT_FALSE(QFileInfo::exists(mark)) << "a program killed from here on leaves none";
    EXPECT_TRUE(DM->Connection().isOpen());
    EXPECT_TRUE(takePlainMessages().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), login.edtUser);
}

TEST_F(LoginWindowTest, OkPressedDuringTheCheckWaitsWithTheBusyPointerAndKeepsWhatWasTyped)
{
    // A different remembered name, so the final check proves that the typed name won.
    CredentialStore().write(u"someone"_qs, u"old"_qs);
    // Another program holds the file for a moment: the check waits for it.
    std::optional<SqlDatabase> other(std::in_place);
    other->open(databasePath());
    other->execute(u"begin exclusive"_qs);

    LoginWindow login;
    MsgDlgTesting::setNextAnswer(mrOk);
    login.show();
    login.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&login));
    // The show step is still waiting for the held database while the window already takes keyboard
    // input.
    EXPECT_FALSE(login.ShowStepDone());
    ASSERT_EQ(QApplication::focusWidget(), login.edtUser);
    QTest::keyClicks(login.edtUser, u"admin"_qs);
    QTest::keyClick(login.edtUser, Qt::Key_Return);
    QTest::keyClicks(login.edtPass, kPassword);

    // While OK waits, the window answers: a timer runs, a second OK is not
    // taken, and the pointer is busy.
    bool busy = false;
    // Fires 300 milliseconds later, inside the outer OK. It records whether the wait cursor is
    // showing, presses OK a second time, which must be ignored, and then releases the hold.
    QTimer::singleShot(300, &login, [&] {
        busy = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        login.btnOK->click();
        other->execute(u"rollback"_qs);
        other.reset();
    });
    // This click returns only after the check has finished. The timer above can fire only if OK
    // keeps processing events while it waits.
    login.btnOK->click();

    EXPECT_TRUE(busy);
    // The wait cursor is removed once OK has finished.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(login.ShowStepDone());
    EXPECT_EQ(DM->CurrentUser(), u"admin"_qs) << "not the remembered name";
    EXPECT_FALSE(login.isVisible());
    EXPECT_EQ(login.result(), QDialog::Accepted);
    EXPECT_TRUE(takePlainMessages().isEmpty());
    EXPECT_TRUE(endRequests().isEmpty());
}

} // namespace
