// cheque-cli backup, verify and restore as a script or an administrator runs
// them on a program folder.

#include "TempProgramFolder.h"

#include "data/safety/ProgramLock.h"
#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"
#include "texts/SolarHijri.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Unlike the standard output in CliTest.cpp, out is kept whole here rather than split into lines.
struct CliRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// The environment lets a test remove or redirect XDG_RUNTIME_DIR or XDG_CONFIG_HOME for the
// program alone. Nothing is written to its standard input.
CliRun runCli(const QStringList &args,
              const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(CHEQUE_CLI), args);
    process.waitForFinished(60000);
    CliRun run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Returns -1 when the query yields no row, for example when the file does not open.
qint64 bankCount(const QString &path)
{
    SqlDatabase database;
    database.open(path, SqlDatabase::Access::ReadOnly);
    SqlQuery query(database);
    query.prepare(u"select count(*) from bank"_qs);
    return query.next() ? query.value(0).toLongLong() : -1;
}

// A backup taken with cheque-cli; its path.
QString backUp(const QStringList &at)
{
    // backup prints the new file's path on a line of its own; trimming drops the newline.
    const CliRun backup = runCli(QStringList{u"backup"_qs} + at);
    EXPECT_EQ(backup.exitCode, 0) << backup.err.toStdString();
    return backup.out.trimmed();
}

void deleteBanks(const QString &database)
{
    SqlDatabase connection;
    connection.open(database);
    // The cheque_book rows carry a bank_id, and they are deleted in the same batch before the
    // banks themselves.
    connection.execute(u"delete from cheque_book; delete from cheque_def; delete from bank"_qs);
}

TEST(DatabaseCommandsCli, BackUpVerifyAndRestoreOnlyWhileTheProgramIsNotRunning)
{
    TempProgramFolder folder;
    ASSERT_TRUE(folder.isValid());
    const QString database = folder.path(u"cheque.db"_qs);
    const QStringList at{u"--program-dir"_qs, folder.folder()};

    const QString backupPath = backUp(at);
    // A backup made by hand ends in -manual.db and lands in the folder's backup/ subfolder.
    EXPECT_TRUE(QFileInfo(backupPath).fileName().endsWith(u"-manual.db"_qs)) << backupPath.toStdString();
    EXPECT_EQ(QFileInfo(backupPath).path() + u'/', folder.folder() + u"backup/"_qs);

    const CliRun sound = runCli(QStringList{u"verify"_qs} + at);
    EXPECT_EQ(sound.exitCode, 0);
    EXPECT_EQ(sound.out, u"ok\n"_qs);

    // Emptying the live database after the backup makes it differ from the backup. before is the
    // bank count that a restore must bring back.
    deleteBanks(database);
    const qint64 before = bankCount(backupPath);

    // While the program runs on the folder, nothing is replaced.
    {
        // This lock holds the folder as the running program would, until the block ends.
        ProgramLock running(folder.folder());
        ASSERT_TRUE(running.tryLock());
        const CliRun refused = runCli(QStringList{u"restore"_qs} + at + QStringList{backupPath});
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_TRUE(refused.err.contains(u"در حال اجراست"_qs)) << refused.err.toStdString();
        // A refused restore leaves the live database as it was, still without banks.
        EXPECT_EQ(bankCount(database), 0);
    }

    // The lock is released at this point. The restore prints the path of a copy of the database it
    // replaced, ending in -restore.db, and that copy still has no banks.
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
        // Cutting a copy to half its size damages it. verify then exits 1 and prints something
        // other than "ok".
        file.resize(file.size() / 2);
    }
    const CliRun found = runCli(QStringList{u"verify"_qs, damaged});
    EXPECT_EQ(found.exitCode, 1);
    EXPECT_FALSE(found.out.isEmpty());
    EXPECT_NE(found.out, u"ok\n"_qs);
    const CliRun refused = runCli(QStringList{u"restore"_qs} + at + QStringList{damaged});
    EXPECT_EQ(refused.exitCode, 1);
    // The damaged file is refused as a backup, so the restored banks are still there.
    EXPECT_EQ(bankCount(database), before);

    // restore without a backup to restore, and verify with two files, are usage errors.
    EXPECT_EQ(runCli({u"restore"_qs}).exitCode, 2);
    EXPECT_EQ(runCli({u"verify"_qs, u"a"_qs, u"b"_qs}).exitCode, 2);
}

TEST(DatabaseCommandsCli, ARestoreIsRefusedWhileTheFolderIsHeldWhateverTheEnvironment)
{
    TempProgramFolder folder;
    ASSERT_TRUE(folder.isValid());
    const QString database = folder.path(u"cheque.db"_qs);
    const QStringList at{u"--program-dir"_qs, folder.folder()};
    // The backup is taken before bank 55 is added. banks + 1 therefore means the database was left
    // alone, and banks means it was restored.
    const QStringList restore = QStringList{u"restore"_qs} + at + QStringList{backUp(at)};
    const qint64 banks = bankCount(database);
    {
        SqlDatabase connection;
        connection.open(database);
        connection.execute(u"insert into bank (bank_code, bank_name) values (55, 'after the backup')"_qs);
    }

    // The lock must be seen whether XDG_RUNTIME_DIR is the usual one, unset, or pointing to an
    // empty temporary folder.
    QTemporaryDir otherRuntime;
    ASSERT_TRUE(otherRuntime.isValid());
    QProcessEnvironment withoutRuntime = QProcessEnvironment::systemEnvironment();
    withoutRuntime.remove(u"XDG_RUNTIME_DIR"_qs);
    QProcessEnvironment withOtherRuntime = QProcessEnvironment::systemEnvironment();
    withOtherRuntime.insert(u"XDG_RUNTIME_DIR"_qs, otherRuntime.path());
    const struct
    {
        const char *name;
        QProcessEnvironment environment;
    } environments[] = {
        {"the program's own", QProcessEnvironment::systemEnvironment()},
        {"no runtime folder", withoutRuntime},
        {"another runtime folder", withOtherRuntime},
    };

    const struct
    {
        const char *name;
        // Who holds the lock decides which message the refused restore gives.
        ProgramLock::Holder holder;
        QString told;
    } holders[] = {
        {"the program runs", ProgramLock::Holder::Program, u"برنامه روي اين پوشه در حال اجراست"_qs},
        {"another restore runs", ProgramLock::Holder::Restore, u"بازيابي ديگري روي اين پوشه در حال انجام است"_qs},
    };
    for (const auto &holder : holders) {
        SCOPED_TRACE(holder.name);
        // Each holder's lock lasts one pass of the loop. It is released before the next holder
        // takes it and before the final restore.
        ProgramLock held(folder.folder(), holder.holder);
        ASSERT_TRUE(held.tryLock());
        for (const auto &environment : environments) {
            SCOPED_TRACE(environment.name);
            const CliRun refused = runCli(restore, environment.environment);
            EXPECT_EQ(refused.exitCode, 1);
            EXPECT_TRUE(refused.err.contains(holder.told)) << refused.err.toStdString();
            EXPECT_EQ(bankCount(database), banks + 1) << "nothing replaced";
        }
    }
    // With no lock held, the same restore succeeds and drops bank 55.
    EXPECT_EQ(runCli(restore).exitCode, 0);
    EXPECT_EQ(bankCount(database), banks);
}

TEST(DatabaseCommandsCli, VerifyAndRestoreRefuseADatabaseThatIsNotTheProgramsOwn)
{
    TempProgramFolder folder;
    ASSERT_TRUE(folder.isValid());
    const QString crafted = folder.path(u"crafted.db"_qs);
    ASSERT_TRUE(QFile::copy(folder.path(u"cheque.db"_qs), crafted));
    {
        SqlDatabase connection;
        connection.open(crafted);
        // The trigger deletes every row inserted into print_log. verify must name it, and restore
        // must refuse the file.
        connection.execute(u"create trigger forget after insert on print_log begin delete from print_log; end"_qs);
    }
    const CliRun verified = runCli({u"verify"_qs, crafted});
    EXPECT_EQ(verified.exitCode, 1);
    EXPECT_TRUE(verified.out.contains(u"forget"_qs)) << verified.out.toStdString();
    const CliRun refused = runCli({u"restore"_qs, u"--program-dir"_qs, folder.folder(), crafted});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(u"forget"_qs)) << refused.err.toStdString();
    // No backup folder means the restore stopped before it kept a copy of the live database.
    EXPECT_FALSE(QDir(folder.path(u"backup"_qs)).exists()) << "nothing kept, nothing changed";
}

TEST(DatabaseCommandsCli, BackupRemovesWhatAKilledBackupLeft)
{
    TempProgramFolder folder;
    ASSERT_TRUE(folder.isValid());
    const QString backups = folder.path(u"backup"_qs) + u'/';
    ASSERT_TRUE(QDir().mkpath(backups));
    // A backup killed midway leaves a .part file and its -journal. The next backup removes both
    // and still succeeds.
    const QStringList left{u"cheque-14040101-101010-manual.db.part"_qs,
                           u"cheque-14040101-101010-manual.db.part-journal"_qs};
    for (const QString &name : left) {
        QFile file(backups + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("half a backup");
    }
    const CliRun backup = runCli({u"backup"_qs, u"--program-dir"_qs, folder.folder()});
    ASSERT_EQ(backup.exitCode, 0) << backup.err.toStdString();
    for (const QString &name : left)
        EXPECT_FALSE(QFileInfo::exists(backups + name)) << name.toStdString();
    EXPECT_TRUE(QFileInfo::exists(backup.out.trimmed()));
}

TEST(DatabaseCommandsCli, UnregisteredListsTheChequesPrintedLongAgoAndNotRegistered)
{
    TempProgramFolder folder;
    ASSERT_TRUE(folder.isValid());
    // XDG_CONFIG_HOME points at this empty folder, so the program reads only the settings written
    // here.
    QTemporaryDir config;
    const QDateTime now = QDateTime::currentDateTime();
    {
        SqlDatabase connection;
        connection.open(folder.path(u"cheque.db"_qs));
        // Cheque 1's payee holds a tab, and the output shows it as a blank so the fields stay
        // tab-separated. Cheque 2 has no prefix, no date and no sayad id.
        connection.execute(u"insert into bank (bank_code, bank_name) values (1, 'ملت');"
                           u"insert into cheque_book (id, perfix, chq_no, chq_date, with_date, amount, vajh, bank_id, "
                           u"sayad_id) values ('1', 'ب', '11', '14030601', 1, 1500000, 'آقاي\tالف', 1, "
                           u"'1111222233334444'), ('2', '', '12', '', 0, 20, 'ب', 1, null)"_qs);
        SqlQuery printed(connection);
        printed.prepare(u"insert into print_log (cheque_id, output, source, print_date, print_time) "
                        u"values (:id, 'x.pdf', 'designer', :date, :time)"_qs);
        // Cheque 1 was printed 30 hours ago and cheque 2 three hours ago. With no settings, only
        // cheque 1 is listed.
        for (const auto &[id, hours] : {std::pair{u"1"_qs, 30}, std::pair{u"2"_qs, 3}}) {
            const QDateTime at = now.addSecs(-hours * 3600);
            printed.bindValue(u":id"_qs, id);
            printed.bindValue(u":date"_qs, SolarHijri::ShamsiFromDate(at.date()));
            printed.bindValue(u":time"_qs, at.time().toString(u"HH:mm:ss"_qs));
            printed.exec();
            printed.reset();
        }
    }
    const QStringList at{u"unregistered"_qs, u"--program-dir"_qs, folder.folder()};
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_CONFIG_HOME"_qs, config.path());
    const CliRun day = runCli(at, environment);
    ASSERT_EQ(day.exitCode, 0) << day.err.toStdString();
    // Seven fields: id, prefix/number, sayad id, slash date, amount and payee, then the print
    // time, which begins with the slash date it was printed on.
    const QStringList fields = day.out.trimmed().split(u'\t');
    ASSERT_EQ(fields.size(), 7) << day.out.toStdString();
    EXPECT_EQ(
        fields.mid(0, 6),
        (QStringList{u"1"_qs, u"ب/11"_qs, u"1111222233334444"_qs, u"1403/06/01"_qs, u"1500000"_qs, u"آقاي الف"_qs}));
    EXPECT_TRUE(fields[6].startsWith(SolarHijri::SlashDate(SolarHijri::ShamsiFromDate(now.addSecs(-30 * 3600).date()))))
        << fields[6].toStdString();

    // A shorter wait set for the program tells the cheque printed 3 hours ago.
    QDir().mkpath(config.filePath(u"Delvan"_qs));
    QFile settings(config.filePath(u"Delvan/cheque.ini"_qs));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    // With a 2-hour wait, the cheque printed 3 hours ago is listed too, which gives two lines.
    settings.write("[sayad]\nregister_within_hours=2\n");
    settings.close();
    EXPECT_EQ(runCli(at, environment).out.count(u'\n'), 2);
    // unregistered takes no operands.
    EXPECT_EQ(runCli(QStringList{u"unregistered"_qs, u"extra"_qs}).exitCode, 2);
}

TEST(DatabaseCommandsCli, DueListsTheComingChequesAsTabSeparatedLines)
{
    TempProgramFolder folder;
    ASSERT_TRUE(folder.isValid());
    const QDate today = QDate::currentDate();
    // day(n) is the Shamsi date n days from today; a negative n is in the past.
    const auto day = [&](int from) { return SolarHijri::ShamsiFromDate(today.addDays(from)); };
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
    // Each line holds id, prefix/number, slash date, amount, payee with its tab turned to a blank,
    // and the bank's name.
    EXPECT_EQ(week.out,
              u"1\tب/N1\t"_qs + SolarHijri::SlashDate(day(0)) + u"\t1500000\tآقاي الف\tملت\n"_qs + u"2\tب/N2\t"_qs
                  + SolarHijri::SlashDate(day(6)) + u"\t20\tب\tملت\n"_qs);
    const CliRun longer = runCli(QStringList{u"due"_qs, u"--days"_qs, u"8"_qs} + at);
    // --days 8 adds the cheque due in 7 days, which makes three lines; a window of 0 days is a
    // usage error.
    EXPECT_EQ(longer.out.count(u'\n'), 3);
    EXPECT_EQ(runCli(QStringList{u"due"_qs, u"--days"_qs, u"0"_qs} + at).exitCode, 2);
}

TEST(DatabaseCommandsCli, DueTellsTheReceivedChequesOrBothWaysWithTheirDirection)
{
    TempProgramFolder folder;
    ASSERT_TRUE(folder.isValid());
    const QDate today = QDate::currentDate();
    const QString first = SolarHijri::ShamsiFromDate(today);
    const QString third = SolarHijri::ShamsiFromDate(today.addDays(2));
    {
        SqlDatabase connection;
        connection.open(folder.path(u"cheque.db"_qs));
        connection.execute(u"insert into bank (bank_code, bank_name) values (1, 'ملت'), (2, 'ملي')"_qs);
        SqlQuery insert(connection);
        insert.prepare(u"insert into cheque_book (id, chq_no, chq_date, amount, vajh, bank_id) "
                       u"values ('5', '55', :date, 2500, 'فروشنده', 1)"_qs);
        insert.bindValue(u":date"_qs, third);
        insert.exec();
        // Both received cheques fall due today, but only the deposited one is listed, so cheque 4,
        // given back, is left out.
        insert.prepare(u"insert into received_cheque (id, drawer_name, bank_code, serial, amount, due_date, "
                       u"received_date, status) values (3, 'مشتري', 2, 'S3', 9000, :first, :first, 'deposited'), "
                       u"(4, 'پس داده', 2, 'S4', 7, :first, :first, 'given_back')"_qs);
        insert.bindValue(u":first"_qs, first);
        insert.exec();
    }
    const QStringList at{u"--program-dir"_qs, folder.folder()};
    // An issued cheque shows its chq_no, and a received one shows its serial. Each shows the name
    // of its own bank.
    const QString issued = u"5\t55\t"_qs + SolarHijri::SlashDate(third) + u"\t2500\tفروشنده\tملت\n"_qs;
    const QString received = u"3\tS3\t"_qs + SolarHijri::SlashDate(first) + u"\t9000\tمشتري\tملي\n"_qs;
    const struct
    {
        QStringList flags;
        int exitCode;
        QString out;
    } cases[] = {
        {{}, 0, issued},
        {{u"--received"_qs}, 0, received},
        {{u"--all"_qs}, 0, u"collect\t"_qs + received + u"pay\t"_qs + issued},
        {{u"--all"_qs, u"--days"_qs, u"1"_qs}, 0, u"collect\t"_qs + received},
        {{u"--received"_qs, u"--all"_qs}, 2, QString()},
    };
    for (const auto &c : cases) {
        const CliRun run = runCli(QStringList{u"due"_qs} + c.flags + at);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.flags.join(u' ').toStdString() << run.err.toStdString();
        EXPECT_EQ(run.out, c.out) << c.flags.join(u' ').toStdString();
    }
}

} // namespace
