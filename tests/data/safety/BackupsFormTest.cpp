// The backups window of the main window as a person uses it.

#include "TempProgramFolder.h"

#include "data/DataModule.h"
#include "data/ProgramFolder.h"
#include "data/safety/DatabaseBackups.h"
#include "ui/kit/dialogs/MessDlgs.h"
#include "ui/safety/BackupsWindow.h"

#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Each test gets its own temporary program folder and a DataModule opened on it. The recorded
// message-box answers and shown messages are reset on both sides of the test, so queued answers
// from one test never reach the next.
class BackupsFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        MsgDlgTesting::reset();
        dm.emplace([](DataModule &data) { data.OpenDatabase(); });
    }
    void TearDown() override
    {
        // The DataModule is destroyed before the messages are reset, and before the folder member,
        // which is declared first and so destroyed last, is removed.
        dm.reset();
        MsgDlgTesting::reset();
    }

    // Counts the rows of bank. The backup has 0 and the live database has 1 after the insert
    // below, so this tells which file is open.
    int banks() { return DM->SelectValue(u"select count(*) from bank"_qs).toInt(); }

    TempProgramFolder folder;
    std::optional<DataModule> dm;
};

TEST_F(BackupsFormTest, ABackupTakenThereIsRestoredAfterTheWorkingWindowsClose)
{
    int closings = 0;
    bool refuse = true;
    // The closing callback counts each call. While refuse is true it reports a working window that
    // would not close.
    BackupsWindow window([&] {
        ++closings;
        return !refuse;
    });
    EXPECT_EQ(window.grdBackups->rowCount(), 0);
    EXPECT_FALSE(window.btnRestore->isEnabled());

    window.btnBackup->click();
    ASSERT_EQ(window.grdBackups->rowCount(), 1);
    EXPECT_TRUE(window.btnRestore->isEnabled());
    // This row exists only in the live database, not in the backup just taken.
    DM->Connection().execute(u"insert into bank (bank_code, bank_name) values (1, 'after')"_qs);

    // No: nothing happens, not even the closing. No is what Enter answers.
    MsgDlgTesting::setNextAnswer(mrNo);
    window.btnRestore->click();
    EXPECT_EQ(closings, 0);
    const auto asked = MsgDlgTesting::takeShownMessages();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().defaultButton, mbNo);
    // A working window that stays open stops the restore.
    MsgDlgTesting::setNextAnswer(mrYes);
    window.btnRestore->click();
    EXPECT_EQ(closings, 1);
    EXPECT_EQ(banks(), 1);

    refuse = false;
    // Answers are queued in order: Yes for the confirmation, then Ok for the message that follows
    // a successful restore.
    MsgDlgTesting::setNextAnswer(mrYes);
    MsgDlgTesting::setNextAnswer(mrOk);
    window.btnRestore->click();
    const auto shown = MsgDlgTesting::takeShownMessages();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.last().text.contains(u"بازيابي شد"_qs)) << shown.last().text.toStdString();
    EXPECT_EQ(banks(), 0) << "the database of the backup, open again";
    // The replaced database is the newest backup now.
    ASSERT_EQ(window.grdBackups->rowCount(), 2);
    EXPECT_EQ(ListBackups(ProgramFolder()).first().kind, BackupKind::Restore);
}

} // namespace
