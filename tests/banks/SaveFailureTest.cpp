// A save the disk or another program refuses: the user is told why in
// Persian, the row stays on the edit page as typed, the database is sound,
// and the same save goes through once the cause is gone.

#include "DatabaseHolderProcess.h"
#include "FaultyDisk.h"
#include "RegisterWindowTest.h"

#include "data/safety/DatabaseCheck.h"
#include "platform/db/SqlQuery.h"
#include "ui/banks/BanksWindow.h"

#include <QLineEdit>

#include <functional>
#include <memory>

namespace {

class SaveFailureTest : public RegisterWindowTest<BanksWindow>
{
protected:
    int banksNamed(const QString &name)
    {
        SqlQuery query(DM->Connection());
        query.prepare(u"select count(*) from bank where bank_name = :name"_qs);
        query.bindValue(u":name"_qs, name);
        return query.next() ? query.value(0).toInt() : -1;
    }

    // A new bank typed and saved while `fault` holds: refused with `told`;
    // saved by the same Ctrl+S once `mend` has run.
    void expectRefusedThenSaved(const std::function<void()> &fault, const std::function<void()> &mend,
                                const QString &told)
    {
        BanksWindow &window = open();
        command(u"insert"_qs);
        window.nameEditor()->setText(u"سپه"_qs);
        fault();
        command(u"ctrl_s"_qs);
        const QString messages = (shownTexts() + m_plainMessages).join(u'\n');
        m_plainMessages.clear();
        EXPECT_TRUE(messages.contains(told)) << messages.toStdString();
        EXPECT_EQ(window.mode(), u'i');
        EXPECT_EQ(window.currentPage(), 1);
        EXPECT_EQ(window.nameEditor()->text(), u"سپه"_qs);

        mend();
        EXPECT_EQ(CheckDatabase(DM->Connection(), CheckDepth::Full), QStringList());
        EXPECT_EQ(banksNamed(u"سپه"_qs), 0);
        command(u"ctrl_s"_qs);
        EXPECT_EQ(window.mode(), u'g');
        EXPECT_EQ(banksNamed(u"سپه"_qs), 1);
        EXPECT_TRUE(shownTexts().isEmpty());
        EXPECT_TRUE(m_plainMessages.isEmpty());
    }
};

TEST_F(SaveFailureTest, ADatabaseAnotherProgramHoldsIsWaitedForThenTold)
{
    DM->Connection().setBusyTimeout(300);
    if (TestServerCopy::OnServer()) {
        // Another clerk's transaction holds the table.
        SqlDatabase other;
        m_folder.open(other);
        expectRefusedThenSaved(
            [&] {
                other.beginTransaction();
                other.execute(u"lock table bank in exclusive mode"_qs);
            },
            [&] { other.rollback(); }, u"در دست کاربر ديگري است"_qs);
        return;
    }
    std::unique_ptr<DatabaseHolderProcess> holder;
    expectRefusedThenSaved(
        [&] {
            holder = std::make_unique<DatabaseHolderProcess>(u"exclusive"_qs, m_folder.path(u"cheque.db"_qs));
            ASSERT_TRUE(holder->isReady());
        },
        [&] { ASSERT_TRUE(holder->finish("rollback")); }, u"در دست برنامه ديگري است"_qs);
}

TEST_F(SaveFailureTest, ALostConnectionToTheServerIsToldAndTheNextSaveReconnects)
{
    if (!TestServerCopy::OnServer())
        GTEST_SKIP() << "the server's connection";
    expectRefusedThenSaved(
        [&] {
            // The server restarted, or the network went: the program's
            // connection is ended from outside.
            SqlQuery pid(DM->Connection());
            pid.prepare(u"select pg_backend_pid()"_qs);
            ASSERT_TRUE(pid.next());
            const qint64 backend = pid.value(0).toLongLong();
            pid.close();
            exec(u"select pg_terminate_backend("_qs + QString::number(backend) + u")"_qs);
        },
        [] {}, u"ارتباط با سرور پايگاه داده قطع شد"_qs);
}

// The disk's faults are the file's; the server's disk is its administrator's.
TEST_F(SaveFailureTest, AFullDiskIsToldAndTheDatabaseKeepsWhatItHad)
{
    if (TestServerCopy::OnServer())
        GTEST_SKIP() << "a fault of the file's disk";
    FaultyDisk disk;
    DM->OpenDatabase();
    expectRefusedThenSaved([&] { disk.setFault(FaultyDisk::Fault::Full); },
                           [&] { disk.setFault(FaultyDisk::Fault::None); }, u"ديسک پر است"_qs);
}

TEST_F(SaveFailureTest, AFolderThatMayNotBeWrittenIsTold)
{
    if (TestServerCopy::OnServer())
        GTEST_SKIP() << "a fault of the file's folder";
    FaultyDisk disk;
    DM->OpenDatabase();
    expectRefusedThenSaved([&] { disk.setFault(FaultyDisk::Fault::ReadOnly); },
                           [&] { disk.setFault(FaultyDisk::Fault::None); }, u"فقط خواندني است"_qs);
}

} // namespace
