/*
 * Tests CheckPackage, which reads an update zip against a program folder and its open database and
 * returns the files to copy and the SQL statements to run, without writing anything. The fixture
 * builds a folder with reports, a backup and a small database holding a table, a view, a trigger
 * and one row. state() takes a snapshot of every file's bytes plus the schema and rows, so a test
 * can prove nothing changed. Each fault ends in an UpdateError whose message names the offending
 * part.
 */
#include "UpdateTestFiles.h"

#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"
#include "update/PackageCheck.h"
#include "update/UpdateError.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Entries = QList<QPair<QByteArray, QByteArray>>;

// A program folder with a small database of its own, a backup and a report,
// and a package made by each test.
class PackageCheckTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // canonicalFilePath resolves links, so the folder passed to CheckPackage is the same path
        // that state() walks and relativises against.
        m_folder = QFileInfo(m_dir.path()).canonicalFilePath();
        ASSERT_TRUE(QDir().mkpath(path(u"reports"_qs)));
        ASSERT_TRUE(QDir().mkpath(path(u"backup"_qs)));
        WriteTestFile(path(u"reports/x.fr3"_qs), "old template");
        WriteTestFile(path(u"backup/cheque_14050910.db"_qs), "a backup");
        // An empty file is created first, then opened as the database.
        WriteTestFile(path(u"cheque.db"_qs), QByteArray());
        m_database.open(path(u"cheque.db"_qs));
        m_database.execute(u"create table bank (code integer primary key, name text)"_qs);
        // A view and a trigger give the schema more than a table, so any change to them would also
        // show in state().
        m_database.execute(u"create view bank_names as select name from bank"_qs);
        m_database.execute(u"create trigger bank_kept before delete on bank begin select raise(abort, 'kept'); end"_qs);
        m_database.execute(u"insert into bank values (1, 'ملي')"_qs);
    }

    QString path(const QString &name) const { return m_folder + u'/' + name; }

    // Each call rewrites package.zip inside the program folder and passes 1.3.0 as the installed
    // version, against which the version tags of the script lines are compared.
    CheckedPackage check(const Entries &entries)
    {
        WriteTestZip(path(u"package.zip"_qs), entries);
        return CheckPackage(path(u"package.zip"_qs), m_folder + u'/', m_database, u"1.3.0"_qs);
    }

    // Every file of the program folder with its content, and the database's
    // schema and rows.
    QString state()
    {
        QString text;
        // Hidden files and subfolders are included, and the list is sorted so two snapshots
        // compare in the same order.
        QDirIterator it(m_folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        QStringList files;
        while (it.hasNext())
            files.append(it.next());
        files.sort();
        for (const QString &file : files)
            text +=
                QDir(m_folder).relativeFilePath(file) + u'=' + QString::fromUtf8(ReadTestFile(file).toHex()) + u'\n';
        return text + SchemaAndBanks(m_database);
    }

    QTemporaryDir m_dir;
    QString m_folder;
    SqlDatabase m_database;
};

TEST_F(PackageCheckTest, AGoodPackageIsReadWithoutWritingAnything)
{
    const QString before = state();
    // The copy list starts with a byte-order mark, uses CRLF line ends and ends with a blank line;
    // an empty folder field means the program folder itself.
    const CheckedPackage checked = check({
        {"copy_files.txt", "\xef\xbb\xbf,Delvan_Tarsim_Cheque\r\nreports,x.fr3\r\n\r\n"},
        {"Delvan_Tarsim_Cheque", "#!/bin/sh\n"},
        {"x.fr3", "<report/>"},
        // Later statements use what the earlier ones made, and the schema
        // of the database.
        {"sql_script.sql",
         "1.2.0,drop table bank;\n"
         "1.4.0,create table branch (code integer, bank integer references bank (code));\n"
         "1.4.0,insert into branch select code, code from bank;\n"
         "1.4.0,alter table bank add column swift text;\n"
         "1.4.0,create index branch_bank on branch (bank);\n"},
    });
    ASSERT_EQ(checked.copies.size(), 2);
    EXPECT_EQ(checked.copies[0].folder, QString());
    EXPECT_EQ(checked.copies[0].file, u"Delvan_Tarsim_Cheque"_qs);
    EXPECT_EQ(checked.copies[1].folder, u"reports"_qs);
    EXPECT_EQ(checked.copies[1].file, u"x.fr3"_qs);
    EXPECT_TRUE(checked.hasSchemaScript);
    // The 1.2.0 drop is below the installed 1.3.0 and is not counted, which leaves the four 1.4.0
    // lines. The insert and index only check against the branch table the first 1.4.0 line
    // creates, yet the database ends unchanged.
    EXPECT_EQ(checked.statements.size(), 4);
    // package.zip lives in the folder state() walks, so it must go before comparing.
    QFile::remove(path(u"package.zip"_qs));
    EXPECT_EQ(state(), before);
}

TEST_F(PackageCheckTest, APackageWithoutAScriptHasNoStatements)
{
    const CheckedPackage checked = check({{"copy_files.txt", "reports,x.fr3\n"}, {"x.fr3", "<report/>"}});
    EXPECT_FALSE(checked.hasSchemaScript);
    EXPECT_TRUE(checked.statements.isEmpty());
}

// Each fault refuses the whole package, with a message that names it, and
// leaves the folder and the database as they were.
TEST_F(PackageCheckTest, EveryFaultRefusesThePackageBeforeAnythingIsWritten)
{
    const QByteArray copy = "reports,x.fr3\n";
    const QByteArray report = "<report/>";
    const QByteArray create = "1.4.0,create table branch (code integer);\n";
    struct Case
    {
        const char *name;
        Entries entries;
        QString why;
    };
    // Covered: a missing or nested copy list; a listed file absent from the zip's top level; a
    // target above the folder; overwriting the database; an unsafe entry name; attach, detach and
    // writable_schema in any case, quoted or after another statement; transaction control; parse
    // errors; and statements invalid against the current schema.
    const Case cases[] = {
        {"no copy_files.txt", {{"sql_script.sql", create}, {"x.fr3", report}}, u"copy_files.txt"_qs},
        {"copy_files.txt in a sub-folder", {{"sub/copy_files.txt", copy}, {"x.fr3", report}}, u"copy_files.txt"_qs},
        {"a new file the package lacks",
         {{"copy_files.txt", copy + "reports,y.fr3\n"}, {"sql_script.sql", create}, {"x.fr3", report}},
         u"y.fr3"_qs},
        {"a new file only in a sub-folder",
         {{"copy_files.txt", "reports,y.fr3\n"}, {"reports/y.fr3", report}},
         u"y.fr3"_qs},
        {"a target outside", {{"copy_files.txt", copy + "..,x.fr3\n"}, {"x.fr3", report}}, u"..,x.fr3"_qs},
        {"the database", {{"copy_files.txt", ",cheque.db\n"}, {"cheque.db", "x"}}, u"cheque.db"_qs},
        {"an unsafe name", {{"copy_files.txt", copy}, {"x.fr3", report}, {"../x.fr3", report}}, u"../x.fr3"_qs},
        {"attach",
         {{"copy_files.txt", copy}, {"x.fr3", report}, {"sql_script.sql", create + "1.4.0,attach 'b.db' as b;\n"}},
         u"attach"_qs},
        {"detach",
         {{"copy_files.txt", copy}, {"x.fr3", report}, {"sql_script.sql", create + "1.4.0,detach main;\n"}},
         u"detach"_qs},
        {"writable_schema",
         {{"copy_files.txt", copy},
          {"x.fr3", report},
          {"sql_script.sql", create + "1.4.0,PRAGMA \"WRITABLE_SCHEMA\" = on;\n"}},
         u"writable_schema"_qs},
        {"writable_schema after another statement",
         {{"copy_files.txt", copy},
          {"x.fr3", report},
          {"sql_script.sql", "1.4.0,create table branch (code integer); pragma main.writable_schema=1;\n"}},
         u"writable_schema"_qs},
        {"a transaction of its own",
         {{"copy_files.txt", copy}, {"x.fr3", report}, {"sql_script.sql", create + "1.4.0,commit;\n"}},
         u"commit"_qs},
        {"a statement that does not parse",
         {{"copy_files.txt", copy}, {"x.fr3", report}, {"sql_script.sql", create + "1.4.0,create tabel b (a);\n"}},
         u"tabel"_qs},
        {"a table that is there already",
         {{"copy_files.txt", copy}, {"x.fr3", report}, {"sql_script.sql", "1.4.0,create table bank (a);\n"}},
         u"bank"_qs},
        {"a table that is not there",
         {{"copy_files.txt", copy}, {"x.fr3", report}, {"sql_script.sql", "1.4.0,insert into branch values (1);\n"}},
         u"branch"_qs},
    };
    const QString before = state();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            check(c.entries);
            ADD_FAILURE() << "accepted";
        } catch (const UpdateError &error) {
            EXPECT_TRUE(error.message().contains(c.why)) << error.message().toStdString();
        }
        QFile::remove(path(u"package.zip"_qs));
        // state() must match after every refusal, even where earlier statements were already tried
        // against the database.
        EXPECT_EQ(state(), before);
    }
}

} // namespace
