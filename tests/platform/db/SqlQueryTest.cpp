#include "platform/db/SqlQuery.h"
#include "platform/db/Cp1256Codec.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/SqlDatabase.h"

#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

class SqlQueryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(u"t.db"_qs);
        sqlite3 *handle = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &handle), SQLITE_OK);
        sqlite3_close(handle);
        database.open(path);
        database.execute(u"create table parent (id integer primary key);"
                         u"create table child (id integer primary key, parent integer references parent (id),"
                         u"  name text, amount real, picture blob);"
                         u"insert into parent values (1);"_qs);
    }

    QByteArray rawBytes(const QString &sql)
    {
        SqlQuery query(database);
        query.prepare(sql);
        return query.next() ? query.value(0).toByteArray() : QByteArray();
    }

    QTemporaryDir dir;
    QString path;
    SqlDatabase database;
};

TEST_F(SqlQueryTest, BindsAndReadsEveryKindOfValueWithTextInTheCodePage)
{
    SqlQuery insert(database);
    insert.prepare(u"insert into child (id, parent, name, amount, picture) values (:id, :p, :name, :amount, :pic)"_qs);
    insert.bindValue(u":id"_qs, 7);
    insert.bindValue(u":p"_qs, 1);
    insert.bindValue(u":name"_qs, u"بانک ملی"_qs);
    insert.bindValue(u":amount"_qs, 1500000.5);
    insert.bindValue(u":pic"_qs, QByteArray("\xFF\xD8\x00\x01", 4));
    insert.exec();

    // The file holds the code page's bytes, not UTF-8.
    EXPECT_EQ(rawBytes(u"select cast(name as blob) from child"_qs), QByteArray("\xC8\xC7\xE4\x98 \xE3\xE1\xED"));

    SqlQuery select(database);
    select.prepare(u"select * from child where name = :name"_qs);
    select.bindValue(u":name"_qs, u"بانک ملي"_qs); // the other yeh finds the same row
    ASSERT_TRUE(select.next());
    EXPECT_EQ(select.value(u"id"_qs), QVariant(qint64(7)));
    EXPECT_EQ(select.value(u"name"_qs).toString(), u"بانک ملي");
    EXPECT_DOUBLE_EQ(select.value(u"amount"_qs).toDouble(), 1500000.5);
    EXPECT_EQ(select.value(u"picture"_qs).toByteArray(), QByteArray("\xFF\xD8\x00\x01", 4));
    EXPECT_FALSE(select.next());

    select.prepare(u"select name from child where id = :id"_qs);
    select.bindValue(u":id"_qs, QVariant());
    EXPECT_FALSE(select.next());
}

TEST_F(SqlQueryTest, RefusesTextTheCodePageCannotHoldAndWritesNothing)
{
    SqlQuery insert(database);
    insert.prepare(u"insert into child (id, name) values (1, :name)"_qs);
    EXPECT_THROW(insert.bindValue(u":name"_qs, u"چک 😀"_qs), EncodingError);
    SqlQuery count(database);
    count.prepare(u"select count(*) from child"_qs);
    ASSERT_TRUE(count.next());
    EXPECT_EQ(count.value(0).toInt(), 0);
}

TEST_F(SqlQueryTest, EnforcesForeignKeysAndRollsBackAnUncommittedTransaction)
{
    SqlQuery insert(database);
    insert.prepare(u"insert into child (id, parent) values (1, 99)"_qs);
    EXPECT_THROW(insert.exec(), DatabaseError);

    {
        SqlTransaction transaction(database);
        database.execute(u"insert into child (id, parent) values (2, 1)"_qs);
    } // no commit
    EXPECT_EQ(rawBytes(u"select count(*) from child"_qs), QByteArray("0"));

    {
        SqlTransaction transaction(database);
        database.execute(u"insert into child (id, parent) values (3, 1)"_qs);
        transaction.commit();
    }
    EXPECT_EQ(rawBytes(u"select count(*) from child"_qs), QByteArray("1"));
}

TEST_F(SqlQueryTest, NeverCreatesAMissingFileAndRefusesOneThatIsNoDatabase)
{
    SqlDatabase other;
    const QString missing = dir.filePath(u"missing.db"_qs);
    EXPECT_THROW(other.open(missing), DatabaseError);
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_FALSE(other.isOpen());

    QFile junk(dir.filePath(u"junk.db"_qs));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    EXPECT_THROW(other.open(junk.fileName()), DatabaseError);
    EXPECT_FALSE(other.isOpen());
}

TEST_F(SqlQueryTest, ReportsTheEnginesErrorForABadStatement)
{
    SqlQuery query(database);
    try {
        query.prepare(u"select nosuchcolumn from child"_qs);
        ADD_FAILURE() << "no error";
    } catch (const DatabaseError &error) {
        EXPECT_TRUE(error.message().contains(u"nosuchcolumn"));
    }
    EXPECT_FALSE(query.isPrepared());
}

} // namespace
