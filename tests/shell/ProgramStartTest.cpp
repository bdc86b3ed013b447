// The program's start as main runs it: the settings first, the login window
// created but not shown, the data module running the login, then the main
// window, with the login window gone before the main window shows.

#include "app/ProgramStart.h"
#include "app/MainWindow.h"
#include "app/WorkingWindows.h"
#include "data/DataModule.h"
#include "data/safety/CleanEndMark.h"
#include "desktop/KeyboardLayout.h"
#include "platform/db/SqlDatabase.h"
#include "ui/kit/dialogs/MessDlgs.h"
#include "ui/kit/dialogs/MsgDlgLanguages.h"
#include "ui/kit/dialogs/MsgDlgSettings.h"
#include "ui/users/LoginWindow.h"
#include "users/UserAccounts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

bool mainWindowExists()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<MainWindow *>(widget))
            return true;
    }
    return false;
}

} // namespace

class ProgramStartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_program.isValid() && m_config.isValid());
        const QString delivered = QStringLiteral(CHEQUE_PROGRAM_DIR "/");
        for (const QString &name : {u"cheque.db"_qs, u"Delvan_cheque.chm"_qs}) {
            ASSERT_TRUE(QFile::copy(delivered + name, m_program.filePath(name)));
            QFile::setPermissions(m_program.filePath(name), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        qputenv("CHEQUE_PROGRAM_DIR", m_program.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        qputenv("CHEQUE_CREDENTIAL_BACKEND", "sealed");
        MsgDlgTesting::reset();
    }

    void TearDown() override
    {
        MsgDlgTesting::reset();
        qunsetenv("CHEQUE_PROGRAM_DIR");
    }

    // The program started as main starts it, logged in as admin.
    RunningProgram startLoggedIn()
    {
        return StartProgram([](LoginWindow &login) {
            MsgDlgTesting::setNextAnswer(mrOk); // the first-run notice
            login.show();
            login.edtUser->setText(u"admin"_qs);
            login.edtPass->setText(u"1234"_qs);
            login.btnOKClick();
        });
    }

    QTemporaryDir m_program;
    QTemporaryDir m_config;
};

TEST_F(ProgramStartTest, TheLoginRunsBeforeTheMainWindowWhichShowsWithoutIt)
{
    QPointer<LoginWindow> loginWindow;
    RunningProgram program = StartProgram([&](LoginWindow &login) {
        loginWindow = &login;
        EXPECT_EQ(QApplication::layoutDirection(), Qt::RightToLeft);
        EXPECT_EQ(MsgDlgSettings().language, langPersian);
        EXPECT_TRUE(MsgDlgSettings().panelBody);
        EXPECT_NE(DM, nullptr);
        EXPECT_FALSE(Lang().FarsiLang());
        EXPECT_FALSE(login.isVisible());
        EXPECT_FALSE(mainWindowExists());

        MsgDlgTesting::setNextAnswer(mrOk); // the first-run notice
        login.show();
        login.edtUser->setText(u"admin"_qs);
        login.edtPass->setText(u"1234"_qs);
        login.btnOKClick();
    });

    EXPECT_TRUE(loginWindow.isNull());
    ASSERT_NE(program.mainWindow, nullptr);
    EXPECT_TRUE(program.mainWindow->isVisible());
    EXPECT_TRUE(program.mainWindow->windowState().testFlag(Qt::WindowMaximized));
    EXPECT_EQ(DM->CurrentUser(), u"admin"_qs);
    // The bank register is part of the program.
    EXPECT_TRUE(program.mainWindow->navigationItem(u"frmBank"_qs)->isEnabled());
    // Showing it ran its start-up steps.
    EXPECT_NE(program.mainWindow->tipWindow(), nullptr);
    EXPECT_EQ(DM->ReportsFolder(), m_program.path() + u"/reports/"_qs);
}

// The navigation bar of a clerk shows only what his role opens, and a window
// of another role does not open whatever asks for it; every working window
// has its row in the roles' table.
TEST_F(ProgramStartTest, TheNavigationBarShowsOnlyWhatTheUsersRoleMayOpen)
{
    {
        SqlDatabase database;
        database.open(m_program.filePath(u"cheque.db"_qs));
        AddUserAccount({database, u"admin"_qs, u"14030512"_qs}, u"clerk"_qs, u"clerk-pass"_qs, u"clerk-pass"_qs,
                       UserRole::Clerk);
    }
    RunningProgram program = StartProgram([](LoginWindow &login) {
        MsgDlgTesting::setNextAnswer(mrOk); // the first-run notice
        login.show();
        login.edtUser->setText(u"clerk"_qs);
        login.edtPass->setText(u"clerk-pass"_qs);
        login.btnOKClick();
    });
    ASSERT_NE(program.mainWindow, nullptr);
    ASSERT_EQ(DM->CurrentUser(), u"clerk"_qs);
    QStringList shown;
    for (const WorkingWindowEntry &entry : WorkingWindows()) {
        EXPECT_TRUE(KnownWindowKeys().contains(entry.key)) << entry.key.toStdString();
        if (program.mainWindow->navigationItem(entry.key)->isVisibleTo(program.mainWindow.get()))
            shown.append(entry.key);
    }
    EXPECT_EQ(shown,
              (QStringList{u"frmBankAcc"_qs, u"frmLeafBook"_qs, u"frmPay_chq"_qs, u"frmReceivedCheques"_qs,
                           u"frmDueList"_qs, u"frmCashFlow"_qs, u"frmPrintLog"_qs}));
    EXPECT_FALSE(program.mainWindow->backupsItem()->isVisibleTo(program.mainWindow.get()));
    EXPECT_FALSE(program.mainWindow->onlineUpdateItem()->isVisibleTo(program.mainWindow.get()));

    program.mainWindow->OpenWorkingWindow(u"frmUsers"_qs);
    EXPECT_EQ(program.mainWindow->pageByName(u"frmUsers"_qs), nullptr);
    program.mainWindow->OpenWorkingWindow(u"frmDueList"_qs);
    EXPECT_NE(program.mainWindow->pageByName(u"frmDueList"_qs), nullptr);
}

// Only a clean end leaves the mark that spares the next start the check of
// the whole file; a start takes it, so a program killed later leaves none.
TEST_F(ProgramStartTest, OnlyACleanEndLeavesTheMarkOfTheFileAsTheProgramLeftIt)
{
    const QString mark = CleanEndMarkPath(m_program.filePath(u"cheque.db"_qs));
    {
        RunningProgram program = startLoggedIn();
        ASSERT_NE(program.mainWindow, nullptr);
        EXPECT_FALSE(QFileInfo::exists(mark));
        EndProgram(program);
        EXPECT_TRUE(QFileInfo::exists(mark));
        EXPECT_FALSE(DM->Connection().isOpen());
    }
    {
        RunningProgram program = startLoggedIn();
        ASSERT_NE(program.mainWindow, nullptr);
        EXPECT_EQ(DM->CurrentUser(), u"admin"_qs);
        EXPECT_FALSE(QFileInfo::exists(mark)) << "taken by the start";
        // Ended without its clean end, as a killed program is.
    }
    EXPECT_FALSE(QFileInfo::exists(mark));
}

TEST_F(ProgramStartTest, QtsOwnDialogsSpeakPersianAndShowPathsLeftToRight)
{
    const RunningProgram program = startLoggedIn();
    ASSERT_NE(program.mainWindow, nullptr);

    // Texts of the print preview, the print dialog and the file dialog.
    const struct
    {
        const char *context;
        const char *source;
    } texts[] = {
        {"QPrintPreviewDialog", "Next page"}, {"QPrintPreviewDialog", "Zoom in"}, {"QPrintDialog", "Print"},
        {"QFileDialog", "Look in:"},          {"QFileDialog", "File &name:"},     {"QPlatformTheme", "Cancel"},
    };
    static const QRegularExpression persian(u"\\p{Arabic}"_qs);
    for (const auto &text : texts) {
        const QString shown = QCoreApplication::translate(text.context, text.source);
        EXPECT_TRUE(shown.contains(persian)) << text.context << " " << text.source << ": " << shown.toStdString();
    }

    // The file dialog reads right to left, its paths left to right.
    QFileDialog dialog(program.mainWindow.get(), u"فايل PDF"_qs, m_program.path(), u"PDF (*.pdf)"_qs);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.layoutDirection(), Qt::RightToLeft);
    for (const char *box : {"lookInCombo", "fileNameEdit"}) {
        auto *widget = dialog.findChild<QWidget *>(QString::fromLatin1(box));
        ASSERT_NE(widget, nullptr) << box;
        EXPECT_EQ(widget->layoutDirection(), Qt::LeftToRight) << box;
    }
    dialog.reject();
}
