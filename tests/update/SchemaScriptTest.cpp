/*
 * Checks how an update's schema statements are chosen, tried and run against a database.
 * SelectSchemaStatements keeps only lines newer than a given version, and RunSchemaStatements
 * writes them to sql_script2.sql and runs them. CheckSchemaStatements tries them without changing
 * the database. Each test starts from the bank table and its one row made in SetUp, and compares
 * SchemaAndBanks before and after to show that a refusal or failure changed nothing.
 */
#include "UpdateTestFiles.h"

#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"
#include "update/SchemaScript.h"
#include "update/UpdateError.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A small database with one table and one row.
class SchemaScriptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WriteTestFile(path(u"cheque.db"_qs), QByteArray());
        m_database.open(path(u"cheque.db"_qs));
        m_database.execute(u"create table bank (code integer primary key, name text)"_qs);
        m_database.execute(u"insert into bank values (1, 'ملي')"_qs);
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }

    QString dump() { return SchemaAndBanks(m_database); }

    void run(const QByteArray &script)
    {
        // 1.3.0 is the version updated from; only lines newer than it are kept.
        RunSchemaStatements(SelectSchemaStatements(script, u"1.3.0"_qs), path(u"sql_script2.sql"_qs), m_database);
    }

    QTemporaryDir m_dir;
    SqlDatabase m_database;
};

TEST_F(SchemaScriptTest, OnlyNewerLinesRunInFileOrderWithoutTheirLastCharacter)
{
    // 1.2.0 and 1.3.0 aren't newer than 1.3.0, and the blank and versionless lines drop out;
    // 1.10.0 is newer since components compare as numbers. Only the first comma splits, and the
    // last character is cut whatever it is: ';', 'x' or '#'.
    run("1.2.0,insert into bank values (2, 'old');\r\n"
        "\r\n"
        "1.4.0,create table branch (code integer);\r\n"
        "1.3.0,insert into bank values (3, 'same');\r\n"
        "no version here;\r\n"
        "1.10.0,insert into branch values (7), (8)x\r\n"
        "1.3.1,insert into bank values (4, 'شعبه, مرکزي')#\r\n");
    // One statement per LF-ended line, in the file's order, so 1.10.0 comes before 1.3.1.
    EXPECT_EQ(ReadTestFile(path(u"sql_script2.sql"_qs)),
              "create table branch (code integer)\n"
              "insert into branch values (7), (8)\n"
              "insert into bank values (4, 'شعبه, مرکزي')\n");
    SqlQuery branches(m_database);
    branches.prepare(u"select group_concat(code) from branch"_qs);
    ASSERT_TRUE(branches.next());
    EXPECT_EQ(branches.value(0).toString(), u"7,8"_qs);
    SqlQuery banks(m_database);
    banks.prepare(u"select group_concat(name, '|') from bank order by code"_qs);
    ASSERT_TRUE(banks.next());
    EXPECT_EQ(banks.value(0).toString(), u"ملي|شعبه, مرکزي"_qs);
}

TEST_F(SchemaScriptTest, AFailingOrTransactionEndingStatementLeavesTheDatabaseAsItWas)
{
    const QString before = dump();
    // A failing third statement, a commit or savepoint of their own, and a commit between other
    // statements on one line.
    const QByteArray scripts[] = {
        "1.4.0,create table branch (code integer);\n1.4.0,insert into bank values (5, 'new');\n"
        "1.4.0,insert into no_such_table values (1);\n",
        "1.4.0,insert into bank values (5, 'new');\n1.4.0,commit;\n1.4.0,insert into bank values (1, 'twice');\n",
        "1.4.0,insert into bank values (5, 'new');\n1.4.0,savepoint s;\n",
        "1.4.0,insert into bank values (5, 'new'); commit; insert into bank values (6, 'x');\n",
    };
    for (const QByteArray &script : scripts) {
        EXPECT_THROW(run(script), UpdateError) << script.constData();
        // No transaction stays open, and the creates and inserts before the failure are undone.
        EXPECT_FALSE(m_database.inTransaction());
        EXPECT_EQ(dump(), before) << script.constData();
    }
    // The connection goes on working normally afterwards (transactions allowed again).
    SqlTransaction transaction(m_database);
    m_database.execute(u"insert into bank values (9, 'after')"_qs);
    transaction.commit();
}

TEST_F(SchemaScriptTest, NothingNewerRunsNothing)
{
    const QString before = dump();
    run("1.2.0,drop table bank;\n1.3.0,drop table bank;\n");
    // Still written, but empty; a missing file would read as "<missing>".
    EXPECT_EQ(ReadTestFile(path(u"sql_script2.sql"_qs)), "");
    EXPECT_EQ(dump(), before);
}

// Attaching, detaching and writing the schema directly are refused with a
// message that says so, when the statements are tried and when they run, in
// any spelling the engine reads.
TEST_F(SchemaScriptTest, AttachDetachAndWritableSchemaAreRefusedAsSuch)
{
    struct Case
    {
        QByteArray line;
        QString why;
    };
    const Case cases[] = {
        {"1.4.0,attach database 'other.db' as other;", u"attach"_qs},
        {"1.4.0,ATTACH ':memory:' AS other;", u"attach"_qs},
        {"1.4.0,detach other;", u"detach"_qs},
        {"1.4.0,pragma writable_schema = 1;", u"writable_schema"_qs},
        {"1.4.0,pragma main.writable_schema=ON;", u"writable_schema"_qs},
        {"1.4.0,/* x */ Pragma 'Writable_Schema';", u"writable_schema"_qs},
        {"1.4.0,insert into bank values (5, 'new'); pragma writable_schema = 1;", u"writable_schema"_qs},
    };
    const QString before = dump();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line.constData());
        // An allowed insert comes first, so a refused run must undo it too.
        const QByteArray script = "1.4.0,insert into bank values (4, 'first');\n" + c.line + "\n";
        const QStringList statements = SelectSchemaStatements(script, u"1.3.0"_qs);
        // The same statements go first through the check, then through the run; both must refuse
        // and name the reason.
        for (const bool running : {false, true}) {
            try {
                if (running)
                    RunSchemaStatements(statements, path(u"sql_script2.sql"_qs), m_database);
                else
                    CheckSchemaStatements(statements, m_database);
                ADD_FAILURE() << (running ? "ran" : "passed the check");
            } catch (const UpdateError &error) {
                EXPECT_TRUE(error.message().contains(c.why)) << error.message().toStdString();
            }
            EXPECT_FALSE(m_database.inTransaction());
            EXPECT_EQ(dump(), before);
        }
    }
}

// The check tries the statements on the schema alone: what they make is
// there for the next one, and the database itself is never touched.
TEST_F(SchemaScriptTest, TheCheckTriesTheStatementsWithoutTouchingTheDatabase)
{
    const QString before = dump();
    // Each statement relies on the one before: the insert needs branch and the update needs the
    // swift column.
    EXPECT_NO_THROW(CheckSchemaStatements(SelectSchemaStatements("1.4.0,create table branch (code integer);\n"
                                                                 "1.4.0,insert into branch select code from bank;\n"
                                                                 "1.4.0,alter table bank add column swift text;\n"
                                                                 "1.4.0,update bank set swift = 'MELIIRTH';\n",
                                                                 u"1.3.0"_qs),
                                          m_database));
    EXPECT_EQ(dump(), before);
    // The same statement twice fails on its second time, as it would when run.
    EXPECT_THROW(CheckSchemaStatements(
                     {u"create table branch (code integer)"_qs, u"create table branch (code integer)"_qs}, m_database),
                 UpdateError);
    EXPECT_EQ(dump(), before);
}

} // namespace
