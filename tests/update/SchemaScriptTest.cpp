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

    // The schema and rows of the database as one text, to compare before and after.
    QString dump()
    {
        QString text;
        SqlQuery schema(m_database);
        schema.prepare(u"select name, sql from sqlite_master order by name"_qs);
        while (schema.next())
            text += schema.value(0).toString() + u": "_qs + schema.value(1).toString() + u'\n';
        SqlQuery rows(m_database);
        rows.prepare(u"select code, name from bank order by code"_qs);
        while (rows.next())
            text += rows.value(0).toString() + u',' + rows.value(1).toString() + u'\n';
        return text;
    }

    void run(const QByteArray &script)
    {
        WriteTestFile(path(u"sql_script.sql"_qs), script);
        RunSchemaScript(path(u"sql_script.sql"_qs), path(u"sql_script2.sql"_qs), m_database, u"1.3.0"_qs);
    }

    QTemporaryDir m_dir;
    SqlDatabase m_database;
};

TEST_F(SchemaScriptTest, OnlyNewerLinesRunInFileOrderWithoutTheirLastCharacter)
{
    run("1.2.0,insert into bank values (2, 'old');\r\n"
        "\r\n"
        "1.4.0,create table branch (code integer);\r\n"
        "1.3.0,insert into bank values (3, 'same');\r\n"
        "no version here;\r\n"
        "1.10.0,insert into branch values (7), (8)x\r\n"
        "1.3.1,insert into bank values (4, 'شعبه, مرکزي')#\r\n");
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
    const QByteArray scripts[] = {
        "1.4.0,create table branch (code integer);\n1.4.0,insert into bank values (5, 'new');\n"
        "1.4.0,insert into no_such_table values (1);\n",
        "1.4.0,insert into bank values (5, 'new');\n1.4.0,commit;\n1.4.0,insert into bank values (1, 'twice');\n",
        "1.4.0,insert into bank values (5, 'new');\n1.4.0,savepoint s;\n",
        "1.4.0,insert into bank values (5, 'new'); commit; insert into bank values (6, 'x');\n",
    };
    for (const QByteArray &script : scripts) {
        EXPECT_THROW(run(script), UpdateError) << script.constData();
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
    EXPECT_EQ(ReadTestFile(path(u"sql_script2.sql"_qs)), "");
    EXPECT_EQ(dump(), before);
}

TEST_F(SchemaScriptTest, MissingScriptThrows)
{
    EXPECT_THROW(RunSchemaScript(path(u"none.sql"_qs), path(u"sql_script2.sql"_qs), m_database), UpdateError);
}

} // namespace
