/*
 * Exercises the SQLite connection wrapper on a file made in a temporary folder: binding and
 * reading every kind of value with text kept in code page 1256, refusing text the page cannot
 * hold, foreign keys, transactions, opening rules and the engine's error messages. It also checks
 * that prepareKept reuses one compiled statement per text across queries and schema changes, that
 * checkSchemaOnce reruns a check only after the schema changed, and that a read transaction pins
 * one state of the file. Each test starts from the parent and child tables made in SetUp, with
 * parent row 1 present.
 */
#include "platform/db/SqlQuery.h"
#include "platform/db/Cp1256Codec.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/SqlDatabase.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>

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
        // The file is made with sqlite3 itself because SqlDatabase::open refuses a path that does
        // not exist.
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &handle), SQLITE_OK);
        sqlite3_close(handle);
        database.open(path);
        // child.parent references parent; row 1 lets inserts name a parent, and the foreign key
        // test relies on row 99 being absent.
        database.execute(u"create table parent (id integer primary key);"
                         u"create table child (id integer primary key, parent integer references parent (id),"
                         u"  name text, amount real, picture blob);"
                         u"insert into parent values (1);"_qs);
    }

    // First column of the first row as bytes, or empty when there is no row; counts come back as
    // decimal text, so one row reads as "1".
    QByteArray rawBytes(const QString &sql)
    {
        SqlQuery query(database);
        query.prepare(sql);
        return query.next() ? query.value(0).toByteArray() : QByteArray();
    }

    // The statements compiled on the connection and not yet finalized.
    int compiledStatements() const
    {
        // Walks the connection's statements with sqlite3_next_stmt, counting every one not yet
        // finalized, kept ones included.
        int count = 0;
        for (sqlite3_stmt *s = sqlite3_next_stmt(database.handle(), nullptr); s;
             s = sqlite3_next_stmt(database.handle(), s))
            ++count;
        return count;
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
    // Integer columns come back as qint64, so 7 is wrapped in that type to compare equal.
    EXPECT_EQ(select.value(u"id"_qs), QVariant(qint64(7)));
    EXPECT_EQ(select.value(u"name"_qs).toString(), u"بانک ملي");
    EXPECT_DOUBLE_EQ(select.value(u"amount"_qs).toDouble(), 1500000.5);
    EXPECT_EQ(select.value(u"picture"_qs).toByteArray(), QByteArray("\xFF\xD8\x00\x01", 4));
    EXPECT_FALSE(select.next());

    select.prepare(u"select name from child where id = :id"_qs);
    // A null bound to :id compares as unknown in SQL, so no row matches.
    select.bindValue(u":id"_qs, QVariant());
    EXPECT_FALSE(select.next());
}

TEST_F(SqlQueryTest, RefusesTextTheCodePageCannotHoldAndWritesNothing)
{
    SqlQuery insert(database);
    insert.prepare(u"insert into child (id, name) values (1, :name)"_qs);
    // The text is refused while binding, so exec is never reached and the table stays empty.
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
    // Parent 99 does not exist; the insert throws because the connection enforces foreign keys.
    EXPECT_THROW(insert.exec(), DatabaseError);

    {
        SqlTransaction transaction(database);
        database.execute(u"insert into child (id, parent) values (2, 1)"_qs);
    } // no commit
    // Leaving the scope without commit rolled the insert back.
    EXPECT_EQ(rawBytes(u"select count(*) from child"_qs), QByteArray("0"));

    {
        SqlTransaction transaction(database);
        database.execute(u"insert into child (id, parent) values (3, 1)"_qs);
        // Only a commit before the transaction is destroyed keeps the row.
        transaction.commit();
    }
    EXPECT_EQ(rawBytes(u"select count(*) from child"_qs), QByteArray("1"));
}

TEST_F(SqlQueryTest, NeverCreatesAMissingFileAndRefusesOneThatIsNoDatabase)
{
    SqlDatabase other;
    const QString missing = dir.filePath(u"missing.db"_qs);
    // Opening a missing path throws and leaves no file behind, unlike a plain sqlite3_open.
    EXPECT_THROW(other.open(missing), DatabaseError);
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_FALSE(other.isOpen());

    QFile junk(dir.filePath(u"junk.db"_qs));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // 4096 bytes of x hold no database, so open must throw and leave the connection closed.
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
    // A prepare that failed leaves the query unprepared.
    EXPECT_FALSE(query.isPrepared());
}

TEST_F(SqlQueryTest, AKeptStatementIsTakenUpAgainAndFollowsTheSchema)
{
    const QString sql = u"select * from child where name = :name"_qs;
    database.execute(u"insert into child (id, parent, name) values (1, 1, 'ملت')"_qs);
    {
        SqlQuery first(database);
        first.prepareKept(sql);
        first.bindValue(u":name"_qs, u"ملت"_qs);
        ASSERT_TRUE(first.next());
        // Five columns: id, parent, name, amount and picture.
        EXPECT_EQ(first.columnCount(), 5);
    }
    // The query is gone but its compiled statement stays on the connection for the same text.
    EXPECT_EQ(compiledStatements(), 1);

    // The schema grows: the kept statement reads the new column, and it
    // starts with no value bound.
    database.execute(u"alter table child add column note text"_qs);
    SqlQuery again(database);
    again.prepareKept(sql);
    // The kept statement is taken up rather than compiled again, yet it reads the column added
    // since.
    EXPECT_EQ(compiledStatements(), 1);
    // Its earlier binding is gone, so :name is null and nothing matches until it is bound again.
    EXPECT_FALSE(again.next());
    again.bindValue(u":name"_qs, u"ملت"_qs);
    ASSERT_TRUE(again.next());
    EXPECT_EQ(again.columnCount(), 6);
    EXPECT_EQ(again.value(u"name"_qs).toString(), u"ملت");

    // While it is in use, another query of the same text gets its own.
    {
        SqlQuery meanwhile(database);
        meanwhile.prepareKept(sql);
        // The kept statement is held by again, so this query compiles a second one.
        EXPECT_EQ(compiledStatements(), 2);
        meanwhile.bindValue(u":name"_qs, u"ملت"_qs);
        EXPECT_TRUE(meanwhile.next());
    }
    // That second statement is finalized with its query; only the kept one remains.
    EXPECT_EQ(compiledStatements(), 1);

    // A query still open when the connection closes finalizes its statement
    // itself, and the reopened connection compiles the text anew.
    database.close();
    // The connection goes first while again still holds the kept statement.
    again.close();
    database.open(path);
    // The reopened connection starts with no statement compiled.
    EXPECT_EQ(compiledStatements(), 0);
    again.prepareKept(sql);
    again.bindValue(u":name"_qs, u"ملت"_qs);
    EXPECT_TRUE(again.next());
}

TEST_F(SqlQueryTest, ASchemaCheckRunsAgainOnlyAfterTheSchemaChanged)
{
    SqlDatabase other;
    other.open(path);
    const struct
    {
        const char *name;
        std::function<void()> change;
        bool runsAgain;
    } cases[] = {
        {"nothing", [] {}, false},
        {"rows written", [&] { database.execute(u"insert into parent values (2)"_qs); }, false},
        {"rows written by another connection", [&] { other.execute(u"insert into parent values (3)"_qs); }, false},
        {"a table made", [&] { database.execute(u"create table made (x text)"_qs); }, true},
        {"a column added by another connection", [&] { other.execute(u"alter table made add column y integer"_qs); },
         true},
        {"a table dropped in a transaction",
         [&] {
             // The drop happens in a transaction left open for the next case to roll back.
             database.beginTransaction();
             database.execute(u"drop table made"_qs);
         },
         true},
        // The check passed inside the transaction: after the rollback the
        // table is there again.
        {"that transaction rolled back", [&] { database.rollback(); }, true},
        {"a temporary table made", [&] { database.execute(u"create temp table scratch (x)"_qs); }, true},
        {"the connection opened again", [&] { database.open(path); }, true},
    };
    int runs = 0;
    // The check is keyed by the name made; runs counts how often its body actually executes.
    const auto check = [&] { database.checkSchemaOnce(u"made"_qs, [&] { ++runs; }); };
    check();
    ASSERT_EQ(runs, 1);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        const int before = runs;
        // Two checks follow each case: the first runs the body once if the case changed the
        // schema, the second must not run it again.
        check();
        EXPECT_EQ(runs - before, c.runsAgain ? 1 : 0);
        check();
        EXPECT_EQ(runs - before, c.runsAgain ? 1 : 0);
    }

    // A check that fails is not remembered.
    const auto failing = [] { throw DatabaseError(u"no"_qs); };
    // The thrown error is not remembered as a passed check, so the second call runs the body and
    // throws again.
    EXPECT_THROW(database.checkSchemaOnce(u"failing"_qs, failing), DatabaseError);
    EXPECT_THROW(database.checkSchemaOnce(u"failing"_qs, failing), DatabaseError);
}

TEST_F(SqlQueryTest, AReadTransactionHoldsOneStateOfTheFileUntilItEnds)
{
    SqlDatabase writer;
    writer.open(path);
    // With no busy timeout the writer fails at once as busy instead of waiting for the read to
    // end.
    writer.setBusyTimeout(0);
    {
        const SqlReadTransaction read(database);
        EXPECT_TRUE(database.inTransaction());
        EXPECT_EQ(rawBytes(u"select count(*) from parent"_qs), QByteArray("1"));
        // Another connection cannot change what the read sees.
        try {
            // The read transaction holds the file, so this write cannot commit.
            writer.execute(u"insert into parent values (2)"_qs);
            ADD_FAILURE() << "the write was not held back";
        } catch (const DatabaseError &error) {
            EXPECT_TRUE(error.isBusy());
        }
        EXPECT_EQ(rawBytes(u"select count(*) from parent"_qs), QByteArray("1"));
    }
    EXPECT_FALSE(database.inTransaction());
    // Once the read has ended, the same write goes through.
    writer.execute(u"insert into parent values (2)"_qs);
    EXPECT_EQ(rawBytes(u"select count(*) from parent"_qs), QByteArray("2"));

    // Inside a transaction already open it leaves that transaction alone.
    {
        SqlTransaction transaction(database);
        database.execute(u"insert into parent values (3)"_qs);
        {
            // Nested in a write transaction, the read sees its uncommitted row, and its end leaves
            // the outer transaction open.
            const SqlReadTransaction read(database);
            EXPECT_EQ(rawBytes(u"select count(*) from parent"_qs), QByteArray("3"));
        }
        EXPECT_TRUE(database.inTransaction());
        transaction.commit();
    }
    EXPECT_EQ(rawBytes(u"select count(*) from parent"_qs), QByteArray("3"));

    // A failure inside it still ends it.
    try {
        const SqlReadTransaction read(database);
        // The bad column throws inside the read; unwinding destroys the read, which must still end
        // the transaction.
        rawBytes(u"select nosuchcolumn from parent"_qs);
    } catch (const DatabaseError &) {
    }
    EXPECT_FALSE(database.inTransaction());
}

} // namespace
