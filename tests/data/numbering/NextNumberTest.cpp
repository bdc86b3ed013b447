// NextDocumentNumber on a copy of the delivered database: the next number
// after the stored ones, the rule's failures, the trace (the data module's, on
// its connection) and the index the search reads.

#include "TestDatabaseFolder.h"

#include "data/DataModule.h"
#include "data/numbering/DocumentNumbering.h"
#include "data/numbering/NextNumber.h"
#include "platform/notify/BidiText.h"

#include <QDir>
#include <QFile>

#include <functional>

#include <gtest/gtest.h>

namespace {

// The ref_name of the tran_setup row that setRule rewrites and that every call to next asks
// NextDocumentNumber for, so all tests share one rule row.
const QString Kind = u"cheque_book_id_pay"_qs;
// The date passed as the third recipe argument; the year token takes its first four characters, so
// 'AB';year;seq05 yields numbers starting with AB1403.
const QString Today = u"14030512"_qs;

class NextNumberTest : public ::testing::Test
{
protected:
    // The folder must be valid before the database is opened. Bank 1 is inserted because store
    // writes every cheque_book row with bank_id 1.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        dm.OpenDatabase();
        dm.Connection().execute(u"insert into bank (bank_code, bank_name) values (1, 'ملت')"_qs);
    }

    // Updates the existing tran_setup row for Kind rather than inserting one, so the copied
    // database must already hold that row. Empty strings are written as given, which lets the
    // failure cases leave key_str, tran_table or tran_field unfilled.
    void setRule(const QString &keyStr, const QString &table = u"cheque_book"_qs, const QString &field = u"id"_qs)
    {
        SqlQuery query(dm.Connection());
        query.prepare(u"update tran_setup set key_str = :k, tran_table = :t, tran_field = :f where ref_name = :r"_qs);
        query.bindValue(u":k"_qs, keyStr);
        query.bindValue(u":t"_qs, table);
        query.bindValue(u":f"_qs, field);
        query.bindValue(u":r"_qs, Kind);
        query.exec();
    }

    // Inserts every id in one transaction with a single prepared query, rebinding :id for each. An
    // empty list commits without inserting anything. The amount and bank_id are fixed because only
    // id matters to the numbering.
    void store(const QStringList &ids)
    {
        SqlTransaction transaction(dm.Connection());
        SqlQuery query(dm.Connection());
        query.prepare(u"insert into cheque_book (id, amount, bank_id) values (:id, 1000, 1)"_qs);
        for (const QString &id : ids) {
            query.bindValue(u":id"_qs, id);
            query.exec();
            // Resetting after each exec lets the same prepared statement run again with the next
            // bound id.
            query.reset();
        }
        query.close();
        transaction.commit();
    }

    // Removes only the cheque_book rows; the bank row from SetUp and the rule stay.
    void clear() { dm.Connection().execute(u"delete from cheque_book"_qs); }

    // The first two recipe arguments are left empty, so only tokens reading the date or the record
    // give text. An empty record makes any field token in the recipe fail.
    QString next(const QVariantMap &record = {}, const QString &today = Today)
    {
        return NextDocumentNumber(dm.Connection(), Kind, {QString(), QString(), today}, record);
    }

    TestDatabaseFolder folder;
    DataModule dm;
};

// Builds prefix plus each number from from to to, left-padded with zeros to width. For example,
// ("W", 1, 3, 2) gives W01, W02, W03. With width 1 nothing is padded, and 10 stays "10". When from
// is greater than to the list is empty.
QStringList Numbered(const QString &prefix, int from, int to, int width)
{
    QStringList ids;
    for (int i = from; i <= to; ++i)
        ids.append(prefix + QString::number(i).rightJustified(width, u'0'));
    return ids;
}

TEST_F(NextNumberTest, ContinuesFromTheGreatestNumberUnderThePrefix)
{
    const struct
    {
        const char *name;
        QString recipe;
        QStringList stored;
        QString expected;
        // Defaults to an empty record, so only the cases whose recipe reads a field supply one.
        QVariantMap record = {};
    } cases[] = {
        {"first of the year", u"'AB';year;seq05"_qs, {}, u"AB140300001"_qs},
        {"second of the year", u"'AB';year;seq05"_qs, {u"AB140300001"_qs}, u"AB140300002"_qs},
        {"a new year starts again", u"'AB';year;seq05"_qs, {u"AB140200007"_qs}, u"AB140300001"_qs},
        {"delivered rule", u"year;seq05"_qs, {u"140300041"_qs, u"140200077"_qs}, u"140300042"_qs},
        // Without a width the numbers grow in length: 9 is followed by 10, 10 by 11.
        {"no width past 9", u"'N'"_qs, Numbered(u"N"_qs, 1, 9, 1), u"N10"_qs},
        {"no width past 10", u"'N'"_qs, Numbered(u"N"_qs, 1, 10, 1), u"N11"_qs},
        // A number that outgrew its width goes on from the largest.
        {"width 2 past 99", u"'W';seq02"_qs, Numbered(u"W"_qs, 1, 99, 2), u"W100"_qs},
        {"width 2 past 100", u"'W';seq02"_qs, Numbered(u"W"_qs, 1, 100, 2), u"W101"_qs},
        // Numbers written with other widths compare by their value.
        {"other widths", u"'M';seq04"_qs, {u"M0999"_qs, u"M100"_qs, u"M00000998"_qs}, u"M1000"_qs},
        // Only what continues the prefix with a digit counts.
        {"other prefixes",
         u"'AB';year;seq05"_qs,
         {u"AC140300009"_qs, u"AB140200005"_qs, u"XAB140300007"_qs, u"AB14030"_qs, u"AB1403"_qs, u"AB1403/9999"_qs,
          u"AB1403:0001"_qs, u"AB1403A0001"_qs, u"AB1403ب00001"_qs},
         u"AB140300001"_qs},
        {"a shorter prefix", u"'AB';seq03"_qs, {u"AB140300005"_qs, u"AB007"_qs}, u"AB140300006"_qs},
        // Numbers are stored in upper case and found so.
        {"lower-case letters", u"'ab';year;seq03"_qs, {u"AB1403001"_qs, u"AB1403002"_qs}, u"AB1403003"_qs},
        {"lower-case field", u"perfix;seq03"_qs, {u"XY041"_qs}, u"XY042"_qs, {{u"perfix"_qs, u"xy"_qs}}},
        // A Persian prefix from the record, stored in the database's code page.
        {"Persian prefix", u"perfix;'-';seq03"_qs, {u"ب-007"_qs, u"پ-009"_qs}, u"ب-008"_qs, {{u"perfix"_qs, u"ب"_qs}}},
        // A prefix is a value: quotes in it are never part of the statement.
        {"quoted prefix",
         u"perfix;seq02"_qs,
         {u"X' OR '1'='1' --05"_qs, u"Z01"_qs},
         u"X' OR '1'='1' --06"_qs,
         {{u"perfix"_qs, u"x' or '1'='1' --"_qs}}},
        {"empty prefix", u"seq03"_qs, {u"007"_qs, u"AB999"_qs}, u"008"_qs},
    };
    // Each case empties the table and rewrites the rule first, so nothing stored by an earlier
    // case can change a later case's result.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        setRule(c.recipe);
        store(c.stored);
        EXPECT_EQ(next(c.record), c.expected);
    }
}

// Each handed-out number is stored before the next call, so every call must see the previous
// result as the greatest.
TEST_F(NextNumberTest, EachStoredNumberIsFollowedByTheNext)
{
    // The literal is lower case, but the expected numbers are upper case.
    setRule(u"'ab';year;seq05"_qs);
    for (const QString &expected : {u"AB140300001"_qs, u"AB140300002"_qs, u"AB140300003"_qs}) {
        const QString number = next();
        EXPECT_EQ(number, expected);
        store({number});
    }
    // Changing the date to 14040101 makes the year token 1404. None of the stored AB1403 numbers
    // continues that prefix, so the sequence starts again at 00001.
    EXPECT_EQ(next({}, u"14040101"_qs), u"AB140400001");

    // Without a width the sequence passes 9 and never hands out a number twice.
    clear();
    setRule(u"'N'"_qs);
    QStringList handedOut;
    // Twelve rounds carry the width-less sequence across the step from one digit to two. A text
    // comparison would rank N9 above N10 and hand out N10 again.
    for (int i = 0; i < 12; ++i) {
        handedOut.append(next());
        store({handedOut.last()});
    }
    EXPECT_EQ(handedOut, Numbered(u"N"_qs, 1, 12, 1));
}

TEST_F(NextNumberTest, RulesThatCannotBeFollowedSayWhy)
{
    // Builds the expected message for a tran_setup column left empty for Kind, with the column
    // name placed inside the fixed text.
    auto notFilled = [](const char *column) {
        return u"براي cheque_book_id_pay در جدول tran_setup فيلد "_qs + QString::fromUtf8(column) + u" پر نشده است"_qs;
    };
    // The shared ending of the messages naming tran_setup and the kind, with the kind wrapped by
    // Isolated as the library's messages wrap it.
    const QString where = u" در tran_setup براي "_qs + Isolated(Kind);
    const struct
    {
        const char *name;
        QString keyStr, table, field;
        QStringList stored;
        QString message;
    } cases[] = {
        {"no key_str", u""_qs, u""_qs, u""_qs, {}, notFilled("key_str")},
        {"no tran_field", u"seq05"_qs, u""_qs, u""_qs, {}, notFilled("tran_field")},
        {"no tran_table", u"seq05"_qs, u""_qs, u"id"_qs, {}, notFilled("tran_table")},
        {"unknown table",
         u"seq05"_qs,
         u"no_table"_qs,
         u"id"_qs,
         {},
         u"جدول "_qs + Isolated(u"no_table"_qs) + where + u" در پايگاه داده نيست."_qs},
        {"table that is not a name",
         u"seq05"_qs,
         u"bank; drop table bank"_qs,
         u"id"_qs,
         {},
         u"جدول "_qs + Isolated(u"bank; drop table bank"_qs) + where + u" در پايگاه داده نيست."_qs},
        {"unknown column",
         u"seq05"_qs,
         u"cheque_book"_qs,
         u"no_col"_qs,
         {},
         u"ستون "_qs + Isolated(u"no_col"_qs) + where + u" در جدول "_qs + Isolated(u"cheque_book"_qs) + u" نيست."_qs},
        {"column that is not a name",
         u"seq05"_qs,
         u"cheque_book"_qs,
         u"id\" from bank --"_qs,
         {},
         u"ستون "_qs + Isolated(u"id\" from bank --"_qs) + where + u" در جدول "_qs + Isolated(u"cheque_book"_qs)
             + u" نيست."_qs},
        {"column without text",
         u"seq05"_qs,
         u"cheque_book"_qs,
         u"amount"_qs,
         {},
         u"ستون "_qs + Isolated(u"amount"_qs) + u" جدول "_qs + Isolated(u"cheque_book"_qs) + where
             + u" متني نيست و شماره سند در آن نگه داشته نمي شود."_qs},
        {"recipe",
         u"nosuch;seq05"_qs,
         u"cheque_book"_qs,
         u"id"_qs,
         {},
         u"فيلد "_qs + Isolated(u"nosuch"_qs) + u" که در key_str آمده است در رکورد وجود ندارد."_qs},
        {"greatest is not a whole number",
         u"'AB';seq03"_qs,
         u"cheque_book"_qs,
         u"id"_qs,
         {u"AB001"_qs, u"AB01X"_qs},
         u"شماره "_qs + Isolated(u"AB01X"_qs) + u" در ستون "_qs + Isolated(u"id"_qs) + u" جدول "_qs
             + Isolated(u"cheque_book"_qs) + u" پس از پيش شماره عدد صحيح ندارد و شماره بعدي ساخته نمي شود."_qs},
        {"greatest too large",
         u"'AB'"_qs,
         u"cheque_book"_qs,
         u"id"_qs,
         {u"AB"_qs + QString(18, u'9')},
         u"شماره "_qs + Isolated(QString(18, u'9')) + u" در ستون "_qs + Isolated(u"id"_qs) + u" جدول "_qs
             + Isolated(u"cheque_book"_qs) + u" بزرگتر از آن است که شماره بعدي ساخته شود."_qs},
    };
    // Each case gets a fresh table and rule. A call that returns instead of throwing
    // NumberingError is recorded as a failure, and any other exception type fails the test.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        setRule(c.keyStr, c.table, c.field);
        store(c.stored);
        try {
            next();
            ADD_FAILURE() << "no failure";
        } catch (const NumberingError &error) {
            EXPECT_EQ(error.message(), c.message);
        }
    }

    // A kind with no tran_setup row at all fails before any recipe is read.
    try {
        NextDocumentNumber(dm.Connection(), u"no_such_kind"_qs, {QString(), QString(), Today}, {});
        ADD_FAILURE() << "no failure";
    } catch (const NumberingError &error) {
        EXPECT_EQ(error.message(), u"براي no_such_kind در جدول tran_setup رکوردي وجود ندارد");
    }
    // The bank table is still there.
    EXPECT_NO_THROW(dm.Connection().execute(u"select count(*) from bank"_qs));
}

// The steps run in order, and each depends on the state the previous ones left. "the drop rolled
// back" ends the transaction begun in "dropped in a transaction", and "that rolled back" undoes
// the create made in the step before it.
TEST_F(NextNumberTest, TheRulesColumnIsLookedAtAgainWhenTheSchemaChanges)
{
    // The server's schema changes only by the program's own steps, before
    // any number is drawn; the file's may change under a running program.
    if (TestDatabaseFolder::OnServer())
        GTEST_SKIP() << "the file's schema changes under a running program";
    SqlDatabase &connection = dm.Connection();
    // A second connection to the same database file, so one step can change the schema outside
    // dm's connection.
    SqlDatabase other;
    folder.open(other);
    const QString where = u" در tran_setup براي "_qs + Isolated(Kind);
    const QString notText = u"ستون "_qs + Isolated(u"doc"_qs) + u" جدول "_qs + Isolated(u"numbered"_qs) + where
        + u" متني نيست و شماره سند در آن نگه داشته نمي شود."_qs;
    // The expected failure while the numbered table does not exist for dm's connection.
    const QString noTable = u"جدول "_qs + Isolated(u"numbered"_qs) + where + u" در پايگاه داده نيست."_qs;
    const struct
    {
        const char *name;
        std::function<void()> change;
        QString expected; // the number, or the message
    } steps[] = {
        {"a text column", [&] { connection.execute(u"create table numbered (doc text)"_qs); }, u"AB001"_qs},
        {"made a number by another connection",
         [&] { other.execute(u"drop table numbered; create table numbered (doc integer)"_qs); }, notText},
        {"text again", [&] { connection.execute(u"drop table numbered; create table numbered (doc varchar(20))"_qs); },
         u"AB001"_qs},
        {"dropped in a transaction",
         [&] {
             connection.beginTransaction();
             connection.execute(u"drop table numbered"_qs);
         },
         noTable},
        {"the drop rolled back", [&] { connection.rollback(); }, u"AB001"_qs},
        {"made in a transaction",
         [&] {
             connection.execute(u"drop table numbered"_qs);
             connection.beginTransaction();
             connection.execute(u"create table numbered (doc text)"_qs);
         },
         u"AB001"_qs},
        {"that rolled back", [&] { connection.rollback(); }, noTable},
    };
    // The rule is set once; only the schema of numbered changes between steps. No rows are ever
    // stored, so every successful call yields AB001.
    setRule(u"'AB';seq03"_qs, u"numbered"_qs, u"doc"_qs);
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        // Calling twice per step shows that the first call's answer is not carried over wrongly
        // into the second.
        for (int call = 0; call < 2; ++call) {
            try {
                // A step's expected string is either the number or the message, so the same value
                // is compared on whichever path the call takes.
                EXPECT_EQ(next(), step.expected);
            } catch (const NumberingError &error) {
                EXPECT_EQ(error.message(), step.expected);
            }
        }
    }
}

TEST_F(NextNumberTest, TracesTheStatementAsSent)
{
    const QString log = folder.path(u"sql_log.txt"_qs);
    // Turns on the data module's trace to sql_log.txt in the test folder before any number is
    // drawn.
    dm.setCommandLineArguments({u"/trace_to_file"_qs});
    setRule(u"'AB';seq03"_qs);
    EXPECT_EQ(next(), u"AB001");
    // Nothing is stored between the calls, so both return AB001, and each should add one copy of
    // the statement to the trace.
    EXPECT_EQ(next(), u"AB001");

    QString statement;
    // Rebuilds the statement the way the trace is expected to write it, ending each line with
    // CRLF.
    for (const QString &line : GreatestNumberStatement(u"cheque_book"_qs, u"id"_qs))
        statement += line + u"\r\n"_qs;
    // Checks that the statement carries its bound parameter name rather than a value written into
    // the text.
    EXPECT_TRUE(statement.contains(u":low"_qs));
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The whole file must hold two traced statements, each preceded by CRLF.
    EXPECT_EQ(QString::fromUtf8(file.readAll()), u"\r\n"_qs + statement + u"\r\n"_qs + statement);
    file.close();

    // A trace that cannot be written stops the numbering.
    ASSERT_TRUE(QFile::remove(log));
    // A directory under the log's name makes the trace file impossible to open for writing.
    ASSERT_TRUE(QDir(folder.folder()).mkdir(u"sql_log.txt"_qs));
    EXPECT_THROW(next(), UserError);
}

TEST_F(NextNumberTest, TheDeliveredDatabaseSearchesTheNumbersThroughAnIndex)
{
    // The server plans by its own statistics, which a table of a few rows
    // does not bring to an index; its speed is shown in the benchmarks.
    if (TestDatabaseFolder::OnServer())
        GTEST_SKIP() << "the file's query plan";
    // Asks SQLite for the plan of the search statement, one line per part of the statement.
    QString statement = u"explain query plan "_qs;
    for (const QString &line : GreatestNumberStatement(u"cheque_book"_qs, u"id"_qs))
        statement += line + u'\n';
    SqlQuery plan(dm.Connection());
    plan.prepare(statement);
    plan.bindValue(u":low"_qs, u"AB0"_qs);
    // AB0 up to AB: covers every id that continues the prefix with a digit, because ':' is the
    // ASCII character right after '9'.
    plan.bindValue(u":high"_qs, u"AB:"_qs);
    QStringList steps;
    while (plan.next())
        steps.append(plan.value(u"detail"_qs).toString());
    SCOPED_TRACE(steps.join(u" | "_qs).toStdString());
    EXPECT_EQ(steps.filter(u"SCAN cheque_book"_qs).size(), 0);
    // No part of the plan may scan the whole table, and exactly three parts must search through
    // the covering index.
    EXPECT_EQ(steps.filter(u"SEARCH cheque_book USING COVERING INDEX cheque_book_id_length"_qs).size(), 3);
}

} // namespace
