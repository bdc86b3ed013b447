// cheque-cli backup, verify and restore as a script or an administrator runs
// them on a program folder.

#include "TempProgramFolder.h"

#include "data/safety/ProgramLock.h"
#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"
#include "texts/StoM.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

struct CliRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

CliRun runCli(const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral(CHEQUE_CLI), args);
    process.waitForFinished(60000);
    CliRun run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

qint64 bankCount(const QString &path)
{
    SqlDatabase database;
    database.open(path, SqlDatabase::Access::ReadOnly);
    SqlQuery query(database);
    query.prepare(u"select count(*) from bank"_qs);
    return query.next() ? query.value(0).toLongLong() : -1;
}

TEST(DatabaseCommandsCli, BackUpVerifyAndRestoreOnlyWhileTheProgramIsNotRunning)
{
    TempProgramFolder folder;
    ASSERT_TRUE(folder.isValid());
    const QString database = folder.path(u"cheque.db"_qs);
    const QStringList at{u"--program-dir"_qs, folder.folder()};

    const CliRun backup = runCli(QStringList{u"backup"_qs} + at);
    ASSERT_EQ(backup.exitCode, 0) << backup.err.toStdString();
    const QString backupPath = backup.out.trimmed();
    EXPECT_TRUE(QFileInfo(backupPath).fileName().endsWith(u"-manual.db"_qs)) << backupPath.toStdString();
    EXPECT_EQ(QFileInfo(backupPath).path() + u'/', folder.folder() + u"backup/"_qs);

    const CliRun sound = runCli(QStringList{u"verify"_qs} + at);
    EXPECT_EQ(sound.exitCode, 0);
    EXPECT_EQ(sound.out, u"ok\n"_qs);

    {
        SqlDatabase connection;
        connection.open(database);
        connection.execute(u"delete from cheque_book; delete from cheque_def; delete from bank"_qs);
    }
    const qint64 before = bankCount(backupPath);

    // While the program runs on the folder, nothing is replaced.
    {
        ProgramLock running(folder.folder());
        ASSERT_TRUE(running.tryLock());
        const CliRun refused = runCli(QStringList{u"restore"_qs} + at + QStringList{backupPath});
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_TRUE(refused.err.contains(u"در حال اجراست"_qs)) << refused.err.toStdString();
        EXPECT_EQ(bankCount(database), 0);
    }

    const CliRun restored = runCli(QStringList{u"restore"_qs} + at + QStringList{backupPath});
    ASSERT_EQ(restored.exitCode, 0) << restored.err.toStdString();
    EXPECT_EQ(bankCount(database), before);
    EXPECT_TRUE(restored.out.trimmed().endsWith(u"-restore.db"_qs)) << restored.out.toStdString();
    EXPECT_EQ(bankCount(restored.out.trimmed()), 0) << "the replaced database is kept";

    // A damaged file is found, and refused as a backup.
    const QString damaged = folder.path(u"damaged.db"_qs);
    ASSERT_TRUE(QFile::copy(database, damaged));
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.resize(file.size() / 2);
    }
    const CliRun found = runCli(QStringList{u"verify"_qs, damaged});
    EXPECT_EQ(found.exitCode, 1);
    EXPECT_FALSE(found.out.isEmpty());
    EXPECT_NE(found.out, u"ok\n"_qs);
    const CliRun refused = runCli(QStringList{u"restore"_qs} + at + QStringList{damaged});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(bankCount(database), before);

    EXPECT_EQ(runCli({u"restore"_qs}).exitCode, 2);
    EXPECT_EQ(runCli({u"verify"_qs, u"a"_qs, u"b"_qs}).exitCode, 2);
}

TEST(DatabaseCommandsCli, DueListsTheComingChequesAsTabSeparatedLines)
{
    TempProgramFolder folder;
    ASSERT_TRUE(folder.isValid());
    const QDate today = QDate::currentDate();
    const auto day = [&](int from) { return TStoM::ShamsiFromDate(today.addDays(from)); };
    {
        SqlDatabase connection;
        connection.open(folder.path(u"cheque.db"_qs));
        connection.execute(u"insert into bank (bank_code, bank_name) values (1, 'ملت')"_qs);
        SqlQuery insert(connection);
        insert.prepare(u"insert into cheque_book (id, perfix, chq_no, chq_date, amount, vajh, bank_id) "
                       u"values (:id, 'ب', :no, :date, :amount, :payee, 1)"_qs);
        const struct
        {
            const char *id;
            int from;
            double amount;
            const char *payee;
        } cheques[] = {{"1", 0, 1500000, "آقاي\tالف"}, {"2", 6, 20, "ب"}, {"3", 7, 300, "ج"}, {"4", -1, 4000, "د"}};
        for (const auto &cheque : cheques) {
            insert.bindValue(u":id"_qs, QString::fromUtf8(cheque.id));
            insert.bindValue(u":no"_qs, u"N"_qs + QString::fromUtf8(cheque.id));
            insert.bindValue(u":date"_qs, day(cheque.from));
            insert.bindValue(u":amount"_qs, cheque.amount);
            insert.bindValue(u":payee"_qs, QString::fromUtf8(cheque.payee));
            insert.exec();
            insert.reset();
        }
    }
    const QStringList at{u"--program-dir"_qs, folder.folder()};
    const CliRun week = runCli(QStringList{u"due"_qs} + at);
    ASSERT_EQ(week.exitCode, 0) << week.err.toStdString();
    EXPECT_EQ(week.out, u"1\tب/N1\t"_qs + TStoM::SlashDate(day(0)) + u"\t1500000\tآقاي الف\tملت\n"_qs
                            + u"2\tب/N2\t"_qs + TStoM::SlashDate(day(6)) + u"\t20\tب\tملت\n"_qs);
    const CliRun longer = runCli(QStringList{u"due"_qs, u"--days"_qs, u"8"_qs} + at);
    EXPECT_EQ(longer.out.count(u'\n'), 3);
    EXPECT_EQ(runCli(QStringList{u"due"_qs, u"--days"_qs, u"0"_qs} + at).exitCode, 2);
}

} // namespace
