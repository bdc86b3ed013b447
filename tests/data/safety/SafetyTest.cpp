// The safety of the database: backups, their rotation, the checks, the
// restore, the refusal of an unusable file, a writer killed half way, the
// program's schema steps and the mark of a clean end.

#include "DatabaseHolderProcess.h"
#include "TempProgramFolder.h"

#include "data/DataModule.h"
#include "data/safety/BackupError.h"
#include "data/safety/CleanEndMark.h"
#include "data/safety/DatabaseBackups.h"
#include "data/safety/DatabaseCheck.h"
#include "data/safety/DatabaseRestore.h"
#include "data/safety/FileLock.h"
#include "data/safety/ProgramLock.h"
#include "data/safety/ProgramSchema.h"
#include "data/safety/SchemaUpgrade.h"
#include "data/safety/StartSafeguards.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"
#include "platform/notify/BidiText.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one. Tests use it to prove a file was left byte for byte.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ReadWrite does not truncate, so the bytes overwrite the file in place from offset `at` and the
// rest stays. A failed ASSERT here returns only from this helper, not from the calling test.
void writeBytes(const QString &path, const QByteArray &bytes, qint64 at = 0)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(at));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Read-only access, so asking a question never changes the file. A query with no row gives -1,
// which is distinct from a count of 0.
qint64 scalar(const QString &path, const QString &sql)
{
    SqlDatabase database;
    database.open(path, SqlDatabase::Access::ReadOnly);
    SqlQuery query(database);
    query.prepare(sql);
    return query.next() ? query.value(0).toLongLong() : -1;
}

// Same as scalar, but gives the first column as text, or an empty string when there is no row.
QString text(const QString &path, const QString &sql)
{
    SqlDatabase database;
    database.open(path, SqlDatabase::Access::ReadOnly);
    SqlQuery query(database);
    query.prepare(sql);
    return query.next() ? query.value(0).toString() : QString();
}

// Opens with the default access, which allows writing. Callers pass several statements separated
// by semicolons in one string.
void execute(const QString &path, const QString &sql)
{
    SqlDatabase database;
    database.open(path);
    database.execute(sql);
}

// Names come in the order ListBackups returns, which the tests expect to be newest first.
QStringList backupNames(const QString &programFolder)
{
    QStringList names;
    for (const BackupFile &backup : ListBackups(programFolder))
        names.append(backup.fileName());
    return names;
}

// Overwrites the head of the first page of `table` with garbage.
void corruptTable(const QString &path, const QString &table)
{
    // Pages are numbered from 1, so page root starts at (root - 1) * pageSize. For example, a
    // 4096-byte page and root 3 give offset 8192. The assertion also catches a missing table
    // (scalar gives -1) and keeps page 1, with the file header, untouched.
    const qint64 pageSize = scalar(path, u"pragma page_size"_qs);
    const qint64 root = scalar(path, u"select rootpage from sqlite_master where name = '"_qs + table + u"'"_qs);
    ASSERT_GT(root, 1);
    writeBytes(path, QByteArray(64, '\xA5'), (root - 1) * pageSize);
}

// Each test works in a fresh temporary program folder that holds cheque.db.
class SafetyTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    QString database() const { return folder.path(u"cheque.db"_qs); }

    // A fresh copy of cheque.db named `name` in the folder, then changed.
    QString changedCopy(const QString &name, const std::function<void(const QString &)> &change) const
    {
        // QFile::copy does not overwrite, so any earlier copy of that name is removed first.
        // EXPECT rather than ASSERT lets the change still run on a failed copy.
        const QString copy = folder.path(name);
        QFile::remove(copy);
        EXPECT_TRUE(QFile::copy(database(), copy));
        change(copy);
        return copy;
    }

    TempProgramFolder folder;
};

TEST_F(SafetyTest, ABackupTakenWhileAnotherProgramWritesHoldsWhatWasCommittedAndIsSound)
{
    SqlDatabase connection;
    connection.open(database());
    // The holder process has begun an immediate transaction with bank 9001 uncommitted, and waits
    // for a line on its standard input.
    DatabaseHolderProcess writer(u"write"_qs, database());
    ASSERT_TRUE(writer.isReady());

    // The last argument is the number of backups rotation keeps. The backup is taken while the
    // other writer still holds its transaction.
    const QString during = TakeBackup(connection, folder.folder(), BackupKind::Manual, 30);
    ASSERT_TRUE(writer.finish("commit"));
    const QString after = TakeBackup(connection, folder.folder(), BackupKind::Manual, 30);

    EXPECT_EQ(CheckDatabaseFile(during, CheckDepth::Full), QStringList());
    EXPECT_EQ(scalar(during, u"select count(*) from bank where bank_code = 9001"_qs), 0) << "not yet committed";
    EXPECT_EQ(scalar(after, u"select count(*) from bank where bank_code = 9001"_qs), 1);
    // BackupFolder ends with a slash, and the temporary .part file the backup is written through
    // is gone once it completes.
    EXPECT_EQ(QFileInfo(during).path() + u'/', BackupFolder(folder.folder()));
    EXPECT_FALSE(QFileInfo::exists(during + u".part"_qs));
}

TEST_F(SafetyTest, StartBackupsAreOneADayAndOnlyTheNewestAreKept)
{
    SqlDatabase connection;
    connection.open(database());
    QDir().mkpath(BackupFolder(folder.folder()));
    // A file that is not named like a backup must survive every rotation below.
    writeBytes(BackupFolder(folder.folder()) + u"notes.txt"_qs, "not a backup");

    const struct
    {
        QDateTime now;
        bool taken;
    } starts[] = {
        {QDateTime(QDate(2026, 12, 14), QTime(8, 0)), true},
        {QDateTime(QDate(2026, 12, 14), QTime(17, 30)), false}, // the same day again
        {QDateTime(QDate(2026, 12, 15), QTime(0, 5)), true},
        {QDateTime(QDate(2026, 12, 16), QTime(9, 0)), true},
        {QDateTime(QDate(2026, 12, 17), QTime(9, 0)), true},
    };
    // Only the first start of a day takes a backup, so four of the five starts take one. With a
    // limit of 3 the earliest is rotated away, leaving the newest three, newest first.
    for (const auto &start : starts)
        EXPECT_EQ(TakeStartBackup(connection, folder.folder(), 3, start.now).has_value(), start.taken)
            << start.now.toString().toStdString();
    EXPECT_EQ(backupNames(folder.folder()),
              (QStringList{u"cheque-14050926-090000-start.db"_qs, u"cheque-14050925-090000-start.db"_qs,
                           u"cheque-14050924-000500-start.db"_qs}));

    // Two in the same second are two files; the oldest goes.
    const QDateTime same(QDate(2026, 12, 17), QTime(10, 0));
    // Two manual backups with the same timestamp get distinct names, the second with a -2 suffix.
    // Keeping three then drops the two older start backups.
    TakeBackup(connection, folder.folder(), BackupKind::Manual, 3, same);
    TakeBackup(connection, folder.folder(), BackupKind::Manual, 3, same);
    EXPECT_EQ(backupNames(folder.folder()),
              (QStringList{u"cheque-14050926-100000-manual-2.db"_qs, u"cheque-14050926-100000-manual.db"_qs,
                           u"cheque-14050926-090000-start.db"_qs}));
    EXPECT_TRUE(QFileInfo::exists(BackupFolder(folder.folder()) + u"notes.txt"_qs));
}

TEST_F(SafetyTest, TheCheckFindsOrphansDamagedPagesForeignFilesAndNonDatabases)
{
    // The untouched file in the folder passes the full check with no problems, so every problem
    // below comes from its spoiling.
    EXPECT_EQ(CheckDatabaseFile(database(), CheckDepth::Full), QStringList());

    const struct
    {
        const char *name;
        std::function<void(const QString &)> spoil;
        CheckDepth depth;
        QString found;
    } cases[] = {
        {"a cheque of a bank that is not there",
         [](const QString &path) {
             // With foreign keys off, the insert can point at bank 777, which does not exist. Only
             // the Full depth is asked to find that orphan.
             execute(path,
                     u"pragma foreign_keys = off; insert into cheque_book (id, bank_id, chq_no, chq_date, "
                     u"amount, vajh) values ('X1', 777, '1', '14030101', 1000, 'a')"_qs);
         },
         CheckDepth::Full,
         u"جدول ⁨cheque_book⁩ به رديفي از جدول ⁨bank⁩ اشاره مي کند که نيست"_qs},
        {"a damaged page", [](const QString &path) { corruptTable(path, u"tip"_qs); }, CheckDepth::Quick, u"آسيب"_qs},
        {"another program's database",
         [](const QString &path) {
             // The file is replaced by a sound database without the program's tables. The empty
             // file is created before the connection opens it.
             QFile::remove(path);
             SqlDatabase created;
             QFile(path).open(QIODevice::WriteOnly);
             created.open(path);
             created.execute(u"create table notes (t text)"_qs);
         },
         CheckDepth::Quick, u"جدول ⁨bank⁩ در پايگاه داده نيست."_qs},
        {"not a database", [](const QString &path) { writeBytes(path, QByteArray(8192, 'x')); }, CheckDepth::Quick,
         u"آسيب ديده"_qs},
        {"no file", [](const QString &path) { QFile::remove(path); }, CheckDepth::Quick, u"پيدا نشد"_qs},
    };
    for (const auto &spoilt : cases) {
        SCOPED_TRACE(spoilt.name);
        // Every case spoils a fresh copy of the sound file, so the cases never add up.
        const QString copy = changedCopy(u"spoilt.db"_qs, spoilt.spoil);
        const QStringList problems = CheckDatabaseFile(copy, spoilt.depth);
        ASSERT_FALSE(problems.isEmpty());
        EXPECT_TRUE(problems.join(u'\n').contains(spoilt.found)) << problems.join(u'\n').toStdString();
    }
}

TEST_F(SafetyTest, ARestoreRefusesADamagedFileAndLeavesTheDatabaseAsItWas)
{
    const QString damaged = folder.path(u"damaged.db"_qs);
    ASSERT_TRUE(QFile::copy(database(), damaged));
    corruptTable(damaged, u"bank"_qs);
    const QByteArray before = fileBytes(database());

    // The source is checked and refused before the live database is touched. No backup of the
    // current database is kept either.
    EXPECT_THROW(RestoreDatabase(folder.folder(), damaged, 30), BackupError);
    EXPECT_EQ(fileBytes(database()), before);
    EXPECT_EQ(backupNames(folder.folder()), QStringList()) << "nothing to keep when nothing changes";
}

TEST_F(SafetyTest, ARestoreReplacesTheDatabaseAndKeepsTheOneItReplaced)
{
    SqlDatabase connection;
    connection.open(database());
    const QString backup = TakeBackup(connection, folder.folder(), BackupKind::Manual, 30);
    // This bank exists only in the live database, so it tells the replaced file from the restored
    // one.
    connection.execute(u"insert into bank (bank_code, bank_name) values (55, 'after the backup')"_qs);
    connection.close();
    // A journal left by a crash of the old file must not be played into the
    // restored one.
    writeBytes(database() + u"-journal"_qs, QByteArray(512, '\0'));

    // The return value is the path of the backup kept of the database that was replaced, named
    // with a -restore suffix.
    const QString kept = RestoreDatabase(folder.folder(), backup, 30);
    EXPECT_EQ(scalar(database(), u"select count(*) from bank where bank_code = 55"_qs), 0);
    EXPECT_EQ(scalar(kept, u"select count(*) from bank where bank_code = 55"_qs), 1);
    EXPECT_TRUE(QFileInfo(kept).fileName().endsWith(u"-restore.db"_qs)) << kept.toStdString();
    EXPECT_FALSE(QFileInfo::exists(database() + u"-journal"_qs));
    EXPECT_FALSE(QFileInfo::exists(database() + u".restoring"_qs));
    EXPECT_EQ(CheckDatabaseFile(database(), CheckDepth::Full), QStringList());

    // A file the engine cannot read is kept byte for byte.
    writeBytes(database(), QByteArray(4096, 'z'));
    const QByteArray garbage = fileBytes(database());
    // When the current file is not a database, the restore keeps it as a -damaged copy holding
    // exactly its old bytes, then puts the backup in place.
    const QString copy = RestoreDatabase(folder.folder(), backup, 30);
    EXPECT_TRUE(QFileInfo(copy).fileName().endsWith(u"-damaged.db"_qs)) << copy.toStdString();
    EXPECT_EQ(fileBytes(copy), garbage);
    EXPECT_EQ(CheckDatabaseFile(database(), CheckDepth::Full), QStringList());
}

TEST_F(SafetyTest, TheDataModuleRefusesAnUnusableFileWithoutWritingToIt)
{
    const struct
    {
        const char *name;
        std::function<void(const QString &)> spoil;
    } cases[] = {
        {"damaged", [](const QString &path) { corruptTable(path, u"bank"_qs); }},
        {"another program's", [](const QString &path) { execute(path, u"drop table tip"_qs); }},
        {"not a database", [](const QString &path) { writeBytes(path, QByteArray(8192, 'x')); }},
    };
    // Each case starts from these sound bytes written back over the file, so one spoiling never
    // carries into the next.
    const QByteArray sound = fileBytes(database());
    for (const auto &spoilt : cases) {
        SCOPED_TRACE(spoilt.name);
        writeBytes(database(), sound);
        spoilt.spoil(database());
        const QByteArray before = fileBytes(database());
        // OpenDatabase must throw DatabaseUnusableError naming the file. If it returns, the case
        // fails. Either way, the connection must end closed and the file unchanged.
        DataModule dm;
        try {
            dm.OpenDatabase();
            ADD_FAILURE() << "opened";
        } catch (const DatabaseUnusableError &error) {
            EXPECT_EQ(error.path(), database());
            EXPECT_TRUE(error.message().contains(database())) << error.what();
        }
        EXPECT_FALSE(dm.Connection().isOpen());
        EXPECT_EQ(fileBytes(database()), before);
    }
}

TEST_F(SafetyTest, AWriterKilledHalfWayLeavesASoundDatabase)
{
    // The count before the killed writer, which the rollback must bring back.
    const qint64 banks = scalar(database(), u"select count(*) from bank"_qs);
    // The holder's "endless" mode writes banks in a transaction it never commits, and says
    // "writing" once its pages are in the file; isReady waits for that word.
    DatabaseHolderProcess writer(u"endless"_qs, database(), "writing");
    ASSERT_TRUE(writer.isReady());
    ASSERT_TRUE(QFileInfo::exists(database() + u"-journal"_qs)) << "the transaction is in the file";
    // Killed mid-transaction, the writer leaves its rollback journal beside a file that holds
    // uncommitted pages.
    writer.kill();

    // Read only, the half-written transaction is told as such.
    const QStringList readOnly = CheckDatabaseFile(database(), CheckDepth::Full);
    ASSERT_EQ(readOnly.size(), 1);
    EXPECT_TRUE(readOnly[0].contains(u"تراکنش نيمه تمامي دارد"_qs)) << readOnly[0].toStdString();

    // The program's next opening rolls the half-written transaction back.
    DataModule dm;
    // Opening as the program does plays the journal back. The full check then finds nothing, and
    // the bank count is back to its value before the writer.
    dm.OpenDatabase();
    EXPECT_EQ(CheckDatabase(dm.Connection(), CheckDepth::Full), QStringList());
    dm.Connection().close();
    EXPECT_EQ(scalar(database(), u"select count(*) from bank"_qs), banks);
}

// The previous version's database, with rows of its own, in the place of
// the delivered one.
class UpgradeTest : public SafetyTest
{
protected:
    // The older database is copied over cheque.db. Permissions are set to owner read and write
    // because QFile::copy carries over the source's permissions. Then one bank, one account and
    // one cheque are added as the user's own rows.
    void SetUp() override
    {
        SafetyTest::SetUp();
        QFile::remove(database());
        ASSERT_TRUE(QFile::copy(QStringLiteral(CHEQUE_PREVIOUS_DB), database()));
        QFile::setPermissions(database(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        execute(database(),
                u"insert into bank (bank_code, bank_name) values (1, 'ملت');"
                u"insert into bank_acc (bank_acc, descr, acc_no, bank_code) values (5, 'جاري', '123', 1);"
                u"insert into cheque_book (id, chq_no, chq_date, amount, vajh, bank_id) "
                u"values ('140300001', '77', '14030601', 2500000, 'آقاي الف', 1)"_qs);
    }

    // Reads the schema step through a fresh connection, so it reflects the file on disk.
    int step()
    {
        SqlDatabase connection;
        connection.open(database());
        return SchemaStepOf(connection);
    }
};

TEST_F(UpgradeTest, AnOlderDatabaseIsBackedUpAndUpgradedOnceWithItsRowsIntact)
{
    ASSERT_LT(step(), NewestSchemaStep());
    {
        SqlDatabase delivered;
        // Read-only, so the delivered file in the program folder is never changed by the test.
        delivered.open(QStringLiteral(CHEQUE_PROGRAM_DIR) + u"/cheque.db"_qs, SqlDatabase::Access::ReadOnly);
        EXPECT_EQ(SchemaStepOf(delivered), NewestSchemaStep()) << "delivered at the newest step";
    }

    SqlDatabase connection;
    connection.open(database());
    // SafeguardAtStart returns the messages of what failed; an empty list means the start backup,
    // the checks and the upgrade all went through.
    EXPECT_EQ(SafeguardAtStart(connection, folder.folder(), 30), QStringList());
    EXPECT_EQ(SchemaStepOf(connection), NewestSchemaStep());
    connection.close();

    QStringList kinds;
    QString upgradeBackup;
    for (const BackupFile &backup : ListBackups(folder.folder())) {
        kinds.append(BackupKindName(backup.kind));
        if (backup.kind == BackupKind::Upgrade)
            upgradeBackup = backup.path;
    }
    // Sorted because the listing order depends on the backup names, not on their kinds.
    kinds.sort();
    EXPECT_EQ(kinds, (QStringList{u"start"_qs, u"upgrade"_qs}));
    // leaf_book is absent in the upgrade backup, which proves it holds the database from before
    // the upgrade.
    EXPECT_EQ(scalar(upgradeBackup, u"select count(*) from sqlite_master where name = 'leaf_book'"_qs), 0)
        << "the backup is the database before the upgrade";

    // The old cheque and account keep their values, and the columns the upgrade added are null for
    // them.
    EXPECT_EQ(scalar(database(),
                     u"select count(*) from cheque_book where id = '140300001' and amount = 2500000 "
                     u"and status is null and sayad_id is null"_qs),
              1);
    EXPECT_EQ(scalar(database(), u"select count(*) from bank_acc where bank_acc = 5 and sheba is null"_qs), 1);
    EXPECT_EQ(scalar(database(), u"select count(*) from leaf_book"_qs), 0);
    // The cheques already there are in the day sums the cash flow reads.
    EXPECT_EQ(
        text(database(), u"select side || ' ' || due_date || ' ' || cheques || ' ' || amount from due_day_sum"_qs),
        u"out 14030601 1 2500000"_qs);
    EXPECT_EQ(CheckDatabaseFile(database(), CheckDepth::Full), QStringList());

    // The second start of the day: no backup, nothing to upgrade.
    connection.open(database());
    // Same day, already upgraded: no start backup and no upgrade backup are taken, so the count
    // stays at two.
    EXPECT_EQ(SafeguardAtStart(connection, folder.folder(), 30), QStringList());
    EXPECT_EQ(ListBackups(folder.folder()).size(), 2);
}

TEST_F(UpgradeTest, EveryUserThereWasBecomesAnEnabledAdministratorAndNothingIsApprovedOrCapped)
{
    // A second user from the older schema, with a password of 48 zeros, so the upgrade has more
    // than admin to convert.
    execute(database(), u"insert into users (userid, pass) values ('مريم', '"_qs + QString(48, u'0') + u"')"_qs);
    SqlDatabase connection;
    connection.open(database());
    EXPECT_EQ(SafeguardAtStart(connection, folder.folder(), 30), QStringList());
    connection.close();
    // Ordered by userid, both users come out as enabled administrators.
    EXPECT_EQ(text(database(),
                   u"select group_concat(userid || ' ' || role || ' ' || disabled, ', ') from "
                   u"(select * from users order by userid)"_qs),
              u"admin admin 0, مريم admin 0"_qs);
    // The single account has no approval ceiling, and the single cheque has no approver or
    // approval date.
    EXPECT_EQ(scalar(database(), u"select count(*) from bank_acc where approval_ceiling is null"_qs), 1);
    EXPECT_EQ(scalar(database(),
                     u"select count(*) from cheque_book where approved_user is null "
                     u"and approved_date is null"_qs),
              1);
}

TEST_F(UpgradeTest, TheIssuedChequesFooterIsReadFromAnIndexOnceUpgraded)
{
    // The version before the footer's index.
    {
        SqlDatabase previous;
        previous.open(database());
        // Per the comment above, the upgrade is stopped at step 4, before the footer's index
        // exists.
        UpgradeSchema(previous, 4);
        // Three cheques in all: 2500000 + 1500000 + 7 = 4000007. The voided one is still counted
        // by the footer query.
        previous.execute(u"insert into cheque_book (id, amount, bank_id, status) values "
                         u"('140300002', 1500000, 1, 'voided'), ('140300003', 7, 1, null)"_qs);
    }
    const QString footer = u"select count(*) || ' ' || total(amount) from cheque_book"_qs;
    const QString before = text(database(), footer);
    EXPECT_EQ(scalar(database(), u"select count(*) from sqlite_master where name = 'cheque_book_amount'"_qs), 0);

    SqlDatabase connection;
    connection.open(database());
    EXPECT_EQ(SafeguardAtStart(connection, folder.folder(), 30), QStringList());
    EXPECT_EQ(SchemaStepOf(connection), NewestSchemaStep());
    SqlQuery plan(connection);
    // The plan must read both the count and the total from the cheque_book_amount index alone,
    // never from the table rows.
    plan.prepare(u"explain query plan select count(*), total(amount) from cheque_book"_qs);
    QStringList steps;
    while (plan.next())
        steps.append(plan.value(u"detail"_qs).toString());
    EXPECT_EQ(steps, QStringList{u"SCAN cheque_book USING COVERING INDEX cheque_book_amount"_qs});
    plan.close();
    connection.close();

    // The index changes how the footer is read, not what it says.
    EXPECT_EQ(text(database(), footer), before);
    EXPECT_EQ(before, u"3 4000007.0"_qs);
    EXPECT_EQ(CheckDatabaseFile(database(), CheckDepth::Full), QStringList());
}

TEST_F(UpgradeTest, AFailingStepLeavesTheFileAsItWasAndIsTold)
{
    // A table of the step's own name, made by some other tool, stops it half way.
    execute(database(), u"create table cheque_status (x text)"_qs);
    // Taken after the blocking table exists. The upgrade, which stops half way, must leave these
    // exact bytes, so its earlier steps are undone too.
    const QByteArray before = fileBytes(database());

    SqlDatabase connection;
    connection.open(database());
    // The failure is reported as one message naming the table in the way, instead of being thrown.
    const QStringList failures = SafeguardAtStart(connection, folder.folder(), 30);
    connection.close();
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].startsWith(u"ارتقاي ساختار پايگاه داده انجام نشد"_qs)) << failures[0].toStdString();
    EXPECT_TRUE(failures[0].contains(u"cheque_status"_qs)) << failures[0].toStdString();
    EXPECT_EQ(fileBytes(database()), before);
    EXPECT_LT(step(), NewestSchemaStep());
}

TEST_F(SafetyTest, AFailedBackupIsToldAndTheStartGoesOn)
{
    SqlDatabase connection;
    connection.open(database());
    // A file where the backup folder should be.
    writeBytes(folder.path(u"backup"_qs), "in the way");
    // The backup cannot create its folder. That is reported as one message, and the function
    // returns so the start can go on.
    const QStringList failures = SafeguardAtStart(connection, folder.folder(), 30);
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].startsWith(u"پشتيبان روزانه پايگاه داده گرفته نشد."_qs)) << failures[0].toStdString();
}

TEST_F(SafetyTest, OneProgramAtATimeHoldsAFolder)
{
    ProgramLock first(folder.folder());
    // A path with "./" appended resolves to the same folder, so this second lock contends with the
    // first, while the reports folder is independent.
    ProgramLock second(folder.folder() + u"./"_qs); // the same folder by another path
    ProgramLock elsewhere(folder.path(u"reports"_qs) + u'/');
    EXPECT_TRUE(first.tryLock());
    EXPECT_FALSE(second.tryLock());
    EXPECT_TRUE(elsewhere.tryLock());
    first.unlock();
    // Once the first lock is released, the same folder is free for the second.
    EXPECT_TRUE(second.tryLock());
}

TEST_F(SafetyTest, TheRotationSparesTheBackupBeingRestoredAndTheOneJustTaken)
{
    SqlDatabase connection;
    connection.open(database());
    const QDate day(2025, 6, 1);
    for (int hour : {8, 9, 10})
        TakeBackup(connection, folder.folder(), BackupKind::Manual, 3, QDateTime(day, QTime(hour, 0)));

    // A clock set back makes the new backup the oldest of four.
    const QString earlier = TakeBackup(connection, folder.folder(), BackupKind::Manual, 3, QDateTime(day, QTime(7, 0)));
    EXPECT_TRUE(QFileInfo::exists(earlier)) << "the backup just taken is kept";
    QFile::remove(earlier);

    connection.execute(u"insert into bank (bank_code, bank_name) values (55, 'after the backups')"_qs);
    connection.close();
    const QList<BackupFile> kept = ListBackups(folder.folder());
    ASSERT_EQ(kept.size(), 3);
    // ListBackups is newest first, so the last entry is the oldest backup kept.
    const QString oldest = kept.constLast().path;

    // Restoring the oldest of the kept backups takes one more before it.
    const QString replaced = RestoreDatabase(folder.folder(), oldest, 3);
    EXPECT_TRUE(QFileInfo::exists(oldest)) << "the backup restored stays";
    EXPECT_TRUE(QFileInfo::exists(replaced)) << "the backup of the replaced database stays";
    EXPECT_EQ(scalar(database(), u"select count(*) from bank where bank_code = 55"_qs), 0);
    EXPECT_EQ(scalar(replaced, u"select count(*) from bank where bank_code = 55"_qs), 1);

    // The next rotation keeps the newest three again.
    SqlDatabase again;
    again.open(database());
    // An ordinary backup with a limit of 3 rotates again, and this time the restored source is the
    // oldest and goes.
    TakeBackup(again, folder.folder(), BackupKind::Manual, 3);
    EXPECT_EQ(ListBackups(folder.folder()).size(), 3);
    EXPECT_FALSE(QFileInfo::exists(oldest));
}

TEST_F(SafetyTest, ABackupInWriteAheadLogModeIsRestoredWithItsLogIntoTheRollbackJournal)
{
    // A copy of a database another tool had open in write-ahead-log mode:
    // the bank it committed is only in the log beside the file.
    const QString writing = folder.path(u"writing.db"_qs);
    const QString source = folder.path(u"copied.db"_qs);
    ASSERT_TRUE(QFile::copy(database(), writing));
    {
        SqlDatabase writer;
        writer.open(writing);
        // With automatic checkpoints off, the committed bank stays in the -wal file and never
        // reaches the main file.
        writer.execute(u"pragma journal_mode = wal; pragma wal_autocheckpoint = 0;"
                       u"insert into bank (bank_code, bank_name) values (77, 'in the log only')"_qs);
        ASSERT_TRUE(QFile::copy(writing, source));
        // Both files are copied while the writer is open, so the log is not checkpointed or
        // removed before the copy.
        ASSERT_TRUE(QFile::copy(writing + u"-wal"_qs, source + u"-wal"_qs));
    }
    const QByteArray log = fileBytes(source + u"-wal"_qs);
    ASSERT_FALSE(log.isEmpty());

    // The check reads the source together with its log and finds it sound.
    EXPECT_EQ(CheckDatabaseFile(source, CheckDepth::Full), QStringList());
    RestoreDatabase(folder.folder(), source, 30);
    EXPECT_EQ(scalar(database(), u"select count(*) from bank where bank_code = 77"_qs), 1);
    // The restored database holds the logged bank, uses the rollback journal (journal_mode delete)
    // and has no -wal file beside it.
    EXPECT_EQ(text(database(), u"pragma journal_mode"_qs), u"delete"_qs);
    EXPECT_FALSE(QFileInfo::exists(database() + u"-wal"_qs));
    EXPECT_EQ(fileBytes(source + u"-wal"_qs), log) << "the source is only read";
}

// A database of the program's tables, its texts in UTF-16.
void makeUtf16Database(const QString &path)
{
    QFile::remove(path);
    QFile(path).open(QIODevice::WriteOnly);
    SqlDatabase created;
    created.open(path);
    created.execute(u"pragma encoding = 'UTF-16le'"_qs);
    created.execute(DeliveredSchema());
    UpgradeSchema(created);
    // An admin user is added, so the only thing wrong with this file is its encoding.
    created.execute(u"insert into users (userid, pass) values ('admin', '"_qs + QString(48, u'0') + u"')"_qs);
}

TEST_F(SafetyTest, OnlyTheProgramsOwnDatabaseForItsSchemaStepIsVerifiedRestoredOrOpened)
{
    // sql turns statements into a make function for a case. table gives a name wrapped by
    // Isolated, in the form the expected messages embed it.
    const auto sql = [](const QString &statements) {
        return [statements](const QString &path) { execute(path, statements); };
    };
    const auto table = [](const QString &name) { return Isolated(name); };
    // One step past the newest the program knows.
    const QString future = QString::number(NewestSchemaStep() + 1);
    const struct
    {
        const char *name;
        std::function<void(const QString &)> make;
        QString found; // empty: the program's own
    } cases[] = {
        {"the delivered database", [](const QString &) {}, {}},
        {"the previous version's database",
         [](const QString &path) {
             QFile::remove(path);
             QFile::copy(QStringLiteral(CHEQUE_PREVIOUS_DB), path);
             QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
         },
         {}},
        {"a column and a table an update's script added",
         sql(u"alter table bank add column swift text; alter table bank add column branch integer not null default 0;"
             u"create table branch (code integer primary key, name text not null)"_qs),
         {}},
        {"texts in UTF-16", makeUtf16Database, u"کدگذاري "_qs + Isolated(u"UTF-16le"_qs)},
        {"a trigger that deletes print-log rows",
         sql(u"create trigger forget after insert on print_log begin delete from print_log; end"_qs),
         u"تريگر (trigger) "_qs + table(u"forget"_qs) + u" روي جدول "_qs + table(u"print_log"_qs)},
        {"print_log made a view", sql(u"drop table print_log; create view print_log as select 1 as id"_qs),
         table(u"print_log"_qs) + u" در پايگاه داده نما (view) است، نه جدول."_qs},
        {"a view of its own", sql(u"create view every_bank as select * from bank"_qs),
         u"نما (view) "_qs + table(u"every_bank"_qs) + u" از برنامه نيست"_qs},
        {"no print_log", sql(u"drop table print_log"_qs),
         u"جدول "_qs + table(u"print_log"_qs) + u" در پايگاه داده نيست."_qs},
        {"no printer_offset", sql(u"drop table printer_offset"_qs),
         u"جدول "_qs + table(u"printer_offset"_qs) + u" در پايگاه داده نيست."_qs},
        {"a column of the program missing", sql(u"alter table bank_acc drop column sheba"_qs),
         u"ستون "_qs + table(u"sheba"_qs) + u" جدول "_qs + table(u"bank_acc"_qs) + u" در پايگاه داده نيست."_qs},
        {"a column declared otherwise",
         sql(u"drop table printer_offset; create table printer_offset (printer text primary key not null, "
             u"dx integer, dy integer not null default 0, chg_user text, chg_date text)"_qs),
         u"ستون "_qs + table(u"dx"_qs) + u" جدول "_qs + table(u"printer_offset"_qs) + u" آن گونه که برنامه"_qs},
        {"no user", sql(u"delete from users"_qs), u"جدول "_qs + table(u"users"_qs) + u" هيچ کاربري ندارد"_qs},
        {"a schema step from the future",
         sql(u"update parameter set var_value = '"_qs + future + u"' where var_name = 'schema_step'"_qs),
         u"مرحله ساختار آن "_qs + future + u" است"_qs},
    };
    // Every case is compared against these delivered bytes, and they are written back at the end
    // of each case.
    const QByteArray delivered = fileBytes(database());
    for (const auto &made : cases) {
        SCOPED_TRACE(made.name);
        const QString file = changedCopy(u"made.db"_qs, made.make);

        const QStringList verified = CheckDatabaseFile(file, CheckDepth::Full);
        // The program's own files must pass the check. Any other file must be named by the check,
        // refused by the restore with the same text, and leave the live database unchanged.
        if (made.found.isEmpty()) {
            EXPECT_EQ(verified, QStringList());
        } else {
            EXPECT_TRUE(verified.join(u'\n').contains(made.found)) << verified.join(u'\n').toStdString();
            try {
                RestoreDatabase(folder.folder(), file, 30);
                ADD_FAILURE() << "restored";
            } catch (const BackupError &error) {
                EXPECT_TRUE(error.message().contains(made.found)) << error.what();
            }
            EXPECT_EQ(fileBytes(database()), delivered);

            // Never offered at the start as the newest good backup.
            const QString newest = BackupFolder(folder.folder()) + u"cheque-14991229-235959-manual.db"_qs;
            QDir().mkpath(BackupFolder(folder.folder()));
            ASSERT_TRUE(QFile::copy(file, newest));
            const std::optional<BackupFile> offered = NewestGoodBackup(folder.folder());
            // Passes when nothing is offered, or when the offer is some other backup.
            EXPECT_TRUE(!offered || offered->path != newest);
            QFile::remove(newest);
        }

        // As cheque.db, at the start.
        const QByteArray bytes = fileBytes(file);
        QFile::remove(database());
        ASSERT_TRUE(QFile::copy(file, database()));
        // The previous-version copy can arrive without write permission, so owner read and write
        // are set before opening.
        QFile::setPermissions(database(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        {
            DataModule dm;
            try {
                dm.OpenDatabase();
                // Opening at the start succeeds only for the program's own files, and a refusal
                // carries the same text the check gave.
                EXPECT_TRUE(made.found.isEmpty()) << "opened";
            } catch (const DatabaseUnusableError &error) {
                EXPECT_FALSE(made.found.isEmpty()) << error.what();
                EXPECT_TRUE(error.message().contains(made.found)) << error.what();
                EXPECT_EQ(fileBytes(database()), bytes) << "nothing written into a refused file";
            }
        }
        // The database is removed before writing, since writeBytes would otherwise keep any tail
        // longer than the delivered bytes.
        QFile::remove(database());
        writeBytes(database(), delivered);
    }
}

TEST_F(SafetyTest, WhatAKilledBackupLeftIsRemovedUnlessABackupIsBeingWritten)
{
    const QString backups = BackupFolder(folder.folder());
    ASSERT_TRUE(QDir().mkpath(backups));
    // Names a killed backup leaves: its partial file and that file's journal.
    const QStringList left{u"cheque-14040101-101010-manual.db.part"_qs,
                           u"cheque-14040101-101010-manual.db.part-journal"_qs};
    const auto leave = [&] {
        for (const QString &name : left)
            writeBytes(backups + name, "half a backup");
        // A .part file not named like a backup is never removed.
        writeBytes(backups + u"notes.db.part"_qs, "not ours");
    };
    const auto remaining = [&] {
        QStringList names;
        for (const QString &name : left) {
            if (QFileInfo::exists(backups + name))
                names.append(name);
        }
        return names;
    };

    // Another process writing a backup holds the folder: nothing is taken
    // for a leftover meanwhile.
    leave();
    {
        // A shared lock on the backup folder stands for another process writing a backup. While it
        // is held, no leftover is removed, since it might be that writer's.
        FileLock writing;
        ASSERT_TRUE(writing.lock(backups, FileLock::Mode::Shared));
        RemoveUnfinishedBackups(folder.folder());
        EXPECT_EQ(remaining(), left);
    }

    // The next backup, and the program's next start.
    SqlDatabase connection;
    connection.open(database());
    // Taking a backup clears the leftovers once no one else holds the folder.
    TakeBackup(connection, folder.folder(), BackupKind::Manual, 30);
    EXPECT_EQ(remaining(), QStringList());
    leave();
    // The start clears them too, and still reports no failure.
    EXPECT_EQ(SafeguardAtStart(connection, folder.folder(), 30), QStringList());
    EXPECT_EQ(remaining(), QStringList());
    EXPECT_TRUE(QFileInfo::exists(backups + u"notes.db.part"_qs));
}

TEST_F(SafetyTest, TheFolderIsHeldForEveryProcessWhateverItsRuntimeFolder)
{
    QTemporaryDir runtime, otherRuntime;
    const QByteArray previous = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    // Each lock is built under a different runtime folder, or none, and the variable is restored
    // before any locking. The locks still contend, so where they are held does not depend on that
    // variable.
    ProgramLock program(folder.folder());
    qputenv("XDG_RUNTIME_DIR", otherRuntime.path().toUtf8());
    ProgramLock restore(folder.folder(), ProgramLock::Holder::Restore);
    qunsetenv("XDG_RUNTIME_DIR");
    ProgramLock secondRestore(folder.folder(), ProgramLock::Holder::Restore);
    qputenv("XDG_RUNTIME_DIR", previous);

    ASSERT_TRUE(program.tryLock());
    EXPECT_FALSE(restore.tryLock());
    // A refused lock reports which kind of holder has the folder.
    EXPECT_EQ(restore.holder(), ProgramLock::Holder::Program);
    EXPECT_FALSE(secondRestore.tryLock());
    program.unlock();

    ASSERT_TRUE(restore.tryLock());
    EXPECT_FALSE(secondRestore.tryLock());
    EXPECT_EQ(secondRestore.holder(), ProgramLock::Holder::Restore);
    // While a restore holds the folder, the program cannot take it; once the restore unlocks, it
    // can.
    EXPECT_FALSE(program.tryLock());
    restore.unlock();
    EXPECT_TRUE(program.tryLock());
}

} // namespace

// The quick check reads the whole file, so a start skips it for a file exactly
// as the program left it at its clean end, and only for such a file.
class CleanEndTest : public SafetyTest
{
protected:
    // Opens the database as the program does and ends as it ends cleanly.
    void openAndEndCleanly()
    {
        // Opens, writes once, then closes the way a clean end does, which leaves the mark.
        DataModule dm;
        dm.OpenDatabase();
        // A write that changes no value, so the run has written to the file as a real one would.
        dm.Connection().execute(u"update parameter set var_value = var_value where var_name = 'run_num'"_qs);
        dm.CloseAtCleanEnd();
    }
    QString mark() const { return CleanEndMarkPath(database()); }

    // What another program does to the file after the clean end; the file's
    // times move on in steps of the kernel's clock, so a step is let pass.
    static void later() { QThread::msleep(20); }

    // The opening the login starts, run to its end.
    static bool openedAtOnce(DataModule &dm)
    {
        // When the opening is finished as soon as it starts, it must be because the check was
        // skipped. Otherwise the check runs on its thread and is given up to 20000 ms.
        // FinishOpeningDatabase then opens the connection.
        const std::unique_ptr<DatabaseOpening> opening = dm.StartOpeningDatabase();
        const bool atOnce = opening->isFinished();
        EXPECT_EQ(atOnce, opening->checkSkipped());
        EXPECT_TRUE(QTest::qWaitFor([&] { return opening->isFinished(); }, 20000));
        dm.FinishOpeningDatabase(*opening);
        EXPECT_TRUE(dm.Connection().isOpen());
        return atOnce;
    }
};

TEST_F(CleanEndTest, TheCheckIsSkippedOnlyForTheFileExactlyAsTheProgramLeftIt)
{
    const struct
    {
        const char *after;
        std::function<void(const QString &database)> change;
        bool skipped;
    } cases[] = {
        {"nothing", [](const QString &) {}, true},
        {"the program was killed: no mark", [](const QString &database) { QFile::remove(CleanEndMarkPath(database)); },
         false},
        {"another program wrote a row",
         [](const QString &database) {
             // The pause lets the file's time step past the one recorded at the clean end.
             later();
             execute(database, u"insert into bank (bank_code, bank_name) values (7, 'x')"_qs);
         },
         false},
        {"another program rewrote the same bytes",
         [](const QString &database) {
             later();
             // The first 4096 bytes are written back unchanged. Only the file's time moves, and
             // that alone must cost the skip.
             const QByteArray head = fileBytes(database).left(4096);
             writeBytes(database, head);
         },
         false},
        {"a copy took its place",
         [](const QString &database) {
             // The same bytes under a new file takes the old one's place.
             const QString copy = database + u".copy"_qs;
             ASSERT_TRUE(QFile::copy(database, copy));
             ASSERT_TRUE(QFile::remove(database));
             ASSERT_TRUE(QFile::rename(copy, database));
         },
         false},
        {"a journal lies beside it",
         [](const QString &database) {
             QFile journal(database + u"-journal"_qs);
             ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
         },
         false},
        {"the mark is not the program's",
         [](const QString &database) {
             // A mark with contents the program did not write.
             QFile other(CleanEndMarkPath(database));
             ASSERT_TRUE(other.open(QIODevice::WriteOnly | QIODevice::Truncate));
             other.write("clean\n");
         },
         false},
    };
    for (const auto &c : cases) {
        // Every case starts from a fresh clean end, so each change is the only difference from the
        // file the program left.
        openAndEndCleanly();
        ASSERT_TRUE(QFileInfo::exists(mark())) << c.after;
        c.change(database());
        DataModule dm;
        EXPECT_EQ(openedAtOnce(dm), c.skipped) << c.after;
        EXPECT_FALSE(QFileInfo::exists(mark())) << c.after << ": a program killed from here on leaves no mark";
        dm.Connection().close();
        // The journal one case creates is removed so that it cannot affect the next round.
        QFile::remove(database() + u"-journal"_qs);
    }
}

TEST_F(CleanEndTest, NoMarkIsLeftForAFileTheProgramCannotVouchFor)
{
    {
        DataModule dm;
        // Never opened: there is no file the program can vouch for.
        dm.CloseAtCleanEnd();
    }
    EXPECT_FALSE(QFileInfo::exists(mark())) << "never opened";
    {
        DataModule dm;
        dm.OpenDatabase();
        // Still inside a transaction at the close: no mark.
        dm.Connection().beginTransaction();
        dm.CloseAtCleanEnd();
    }
    EXPECT_FALSE(QFileInfo::exists(mark())) << "closed inside a transaction";
    {
        DataModule dm;
        dm.OpenDatabase();
        // A second connection writes while the module holds the file open.
        execute(database(), u"insert into bank (bank_code, bank_name) values (8, 'y')"_qs);
        dm.CloseAtCleanEnd();
    }
    EXPECT_FALSE(QFileInfo::exists(mark())) << "another program wrote while it ran";
    openAndEndCleanly();
    EXPECT_TRUE(QFileInfo::exists(mark()));
}

TEST_F(CleanEndTest, AFileDamagedAfterTheCleanEndIsFoundByTheCheckOnItsThreadAndNotWorkedOn)
{
    openAndEndCleanly();
    later();
    corruptTable(database(), u"bank"_qs);
    const QByteArray damaged = fileBytes(database());

    DataModule dm;
    const std::unique_ptr<DatabaseOpening> opening = dm.StartOpeningDatabase();
    // The file changed after the clean end, so the check is not skipped. It runs on its thread and
    // finds the damage.
    EXPECT_FALSE(opening->checkSkipped());
    ASSERT_TRUE(QTest::qWaitFor([&] { return opening->isFinished(); }, 20000));
    try {
        // The damage surfaces when the opening is finished. The connection stays closed and the
        // file keeps its damaged bytes.
        dm.FinishOpeningDatabase(*opening);
        ADD_FAILURE() << "opened";
    } catch (const DatabaseUnusableError &error) {
        EXPECT_EQ(error.path(), database());
        EXPECT_FALSE(error.problems().isEmpty());
    }
    EXPECT_FALSE(dm.Connection().isOpen());
    EXPECT_EQ(fileBytes(database()), damaged);
}
