// The one writer of issued cheques on the delivered database, without any
// window: each refusal with its message and the column to mend, the
// questions, the amounts it takes, and what a saved cheque carries.

#include "TestDatabaseFolder.h"

#include "accounts/ChequeStatus.h"
#include "issuing/IssuedChequeRules.h"
#include "issuing/IssuedChequeSave.h"
#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"
#include "texts/Rials.h"

#include <gtest/gtest.h>

namespace {

// Exercises SaveIssuedCheque against a seeded test database with no window. Each test starts from
// newCheque, lays a few values over it, saves through the context helper and then checks the
// returned IssuedChequeSaved and what is left in cheque_book and cheque_status. Several cases
// depend on the rows written in SetUp: the bank-to-account mismatch, the spoiled leaf, the
// repeated number 900 and the Sayad identifier already held by cheque 140300007. Questions reach
// the caller through an optional callback whose return decides whether the save goes on; without a
// callback the save proceeds.
const QString kToday = u"14030512"_qs;
// Equals the sayad_id of the seeded cheque 140300007, so a new cheque carrying it is refused as a
// duplicate.
const QString kSayadId = u"1234567890123456"_qs;

// GoogleTest builds a new fixture for each test, so every test gets its own folder, database
// object and SetUp rows.
class IssuedChequeSaveTest : public ::testing::Test
{
protected:
    // Seeds two banks, account 10 on bank 1 and account 20 on bank 2, and leaf book 1 of account
    // 10 with leaves 101 to 105 and leaf 102 marked spoiled. It also adds one cheque, 140300007,
    // numbered 900 on bank 1 with kSayadId. A failed ASSERT here ends SetUp, and GoogleTest then
    // skips the test body.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        folder.open(database);
        database.execute(
            u"insert into bank (bank_code, bank_name) values (1, 'ملت'), (2, 'ملي');"
            u"insert into bank_acc (bank_acc, descr, acc_no, bank_code) values (10, 'جاري', '111', 1), (20, 'ديگر', "
            u"'222', 2);"
            u"insert into leaf_book (book_id, bank_acc, perfix, first_no, last_no) values (1, 10, 'ب', 101, 105);"
            u"insert into leaf_mark (book_id, leaf_no, mark, mark_date) values (1, 102, 'spoiled', '14030501');"
            u"insert into cheque_book (id, perfix, chq_no, chq_date, amount, vajh, bank_id, sayad_id) "
            u"values ('140300007', '', '900', '14030601', 5, 'x', 1, '1234567890123456');"_qs);
    }

    // A new cheque that every check lets through.
    static IssuedChequeRow newCheque()
    {
        // Dated kToday so no past-date question arises, with a named payee and hamel 0 so there is
        // no bearer conflict, and number 55 unlike the seeded 900; it has no account, leaf or
        // Sayad values, so those checks find nothing to refuse.
        IssuedChequeRow cheque;
        cheque.values = {
            {u"id"_qs, u"140300020"_qs},  {u"bank_id"_qs, u"1"_qs}, {u"chq_no"_qs, u"55"_qs},
            {u"amount"_qs, qint64(1000)}, {u"vajh"_qs, u"علي"_qs},  {u"with_date"_qs, 1},
            {u"chq_date"_qs, kToday},     {u"hamel"_qs, 0},         {u"status"_qs, StatusCode(ChequeStatus::Issued)}};
        return cheque;
    }
    // The user and today's date given here are what a saved row records as add_user and add_date.
    IssuedChequeContext context() { return {database, u"admin"_qs, kToday}; }
    // Returns -1 when the query yields no row, so a failed count is told apart from an empty
    // table.
    int count(const QString &table)
    {
        SqlQuery query(database);
        query.prepare(u"select count(*) from "_qs + table);
        return query.next() ? query.value(0).toInt() : -1;
    }

    TestDatabaseFolder folder;
    SqlDatabase database;
};

// Each case changes newCheque in one place only, so the refusal can be pinned to that change; the
// loop ends by confirming that no case wrote a cheque or a status line.
TEST_F(IssuedChequeSaveTest, EachRefusalSaysWhyAndNamesTheColumnToMendWritingNothing)
{
    // Blank and non-numeric bank codes are refused like an unknown code. Account 20 belongs to
    // bank 2 while the cheque names bank 1, so the column to mend is bank_id, not bank_acc. An
    // eleven-digit payee ID with type natural is refused because that type needs ten digits. The
    // last four cases each add one Sayad requirement, showing that with sayad_registered set the
    // identifier, the payee ID, the reason and the date are checked in that order and only the
    // first missing one is reported.
    const struct
    {
        QVariantMap change;
        QString message;
        QString field;
        bool part = false; // the message names the leaf within direction marks
    } cases[] = {
        {{{u"bank_id"_qs, u"  "_qs}}, u"بانک را وارد کنيد"_qs, u"bank_id"_qs},
        {{{u"bank_id"_qs, u"9"_qs}}, u"بانک وجود ندارد"_qs, u"bank_id"_qs},
        {{{u"bank_id"_qs, u"1x"_qs}}, u"بانک وجود ندارد"_qs, u"bank_id"_qs},
        {{{u"amount"_qs, QVariant()}}, u"مبلغ نميتواند صفر يا منفي باشد"_qs, u"amount"_qs},
        {{{u"with_date"_qs, 1}, {u"chq_date"_qs, u""_qs}}, u"تاريخ چک بايد وارد شود"_qs, u"chq_date"_qs},
        {{{u"hamel"_qs, 1}, {u"vajh"_qs, u"علي"_qs}}, BearerPayeeRefusal(true, u"علي"_qs), u"hamel"_qs},
        {{{u"bank_acc"_qs, 20}}, u"بانک چک با بانک حساب انتخاب شده يکي نيست"_qs, u"bank_id"_qs},
        {{{u"bank_acc"_qs, 10}, {u"perfix"_qs, u"ب"_qs}, {u"chq_no"_qs, u"102"_qs}},
         u"از دسته چک 1 خراب است"_qs,
         u"chq_no"_qs,
         true},
        {{{u"sayad_id"_qs, u"123"_qs}}, u"شناسه صياد چک بايد شانزده رقم باشد."_qs, u"sayad_id"_qs},
        {{{u"payee_id"_qs, u"12"_qs}},
         u"شناسه گيرنده بايد کد ملي ده رقمي شخص حقيقي، شناسه ملي يازده رقمي شخص حقوقي "
         u"يا کد فراگير دوازده رقمي اتباع خارجي باشد."_qs,
         u"payee_id"_qs},
        {{{u"payee_id"_qs, u"10100302746"_qs}, {u"payee_id_type"_qs, u"natural"_qs}},
         u"کد ملي بايد ده رقم باشد."_qs,
         u"payee_id"_qs},
        {{{u"reason_code"_qs, u"ABCD"_qs}},
         u"بابت «\u2068ABCD\u2069» در فهرست بابت هاي صياد نيست؛ آن را از فهرست انتخاب کنيد."_qs,
         u"reason_code"_qs},
        {{{u"hamel"_qs, 1}, {u"vajh"_qs, kBearerPayee}, {u"sayad_id"_qs, u"1234567890123457"_qs}},
         u"چک صيادي در وجه حامل صادر نمي شود: هر چک صيادي به نام گيرنده و با شناسه او در سامانه صياد ثبت مي شود. "
         u"تيک «حامل» را برداريد و نام و شناسه گيرنده را وارد کنيد."_qs,
         u"hamel"_qs},
        {{{u"cheque_kind"_qs, u"digital"_qs}},
         u"چک ديجيتال شناسه صياد دارد؛ شناسه صياد آن را وارد کنيد."_qs,
         u"sayad_id"_qs},
        {{{u"sayad_id"_qs, kSayadId}}, u"اين شناسه صياد براي چک شماره 140300007 ثبت شده است"_qs, u"sayad_id"_qs},
        {{{u"sayad_registered"_qs, 1}}, u"براي ثبت در سامانه صياد شناسه صياد چک را وارد کنيد"_qs, u"sayad_id"_qs},
        {{{u"sayad_registered"_qs, 1}, {u"sayad_id"_qs, u"1234567890123457"_qs}},
         u"براي ثبت در سامانه صياد شناسه ملي گيرنده را وارد کنيد"_qs,
         u"payee_id"_qs},
        {{{u"sayad_registered"_qs, 1}, {u"sayad_id"_qs, u"1234567890123457"_qs}, {u"payee_id"_qs, u"10100302746"_qs}},
         u"براي ثبت در سامانه صياد بابت چک را از فهرست بابت هاي صياد انتخاب کنيد"_qs,
         u"reason_code"_qs},
        {{{u"sayad_registered"_qs, 1},
          {u"sayad_id"_qs, u"1234567890123457"_qs},
          {u"payee_id"_qs, u"10100302746"_qs},
          {u"reason_code"_qs, u"GPPC"_qs},
          {u"sayad_date"_qs, u"14031399"_qs}},
         u"تاريخ ثبت صياد را درست و کامل وارد کنيد"_qs,
         u"sayad_date"_qs},
    };
    for (const auto &c : cases) {
        // A fresh row for each case, so no change carries over into the next.
        IssuedChequeRow cheque = newCheque();
        // insert replaces any value newCheque already set under the same key.
        for (auto it = c.change.cbegin(); it != c.change.cend(); ++it)
            cheque.values.insert(it.key(), it.value());
        const IssuedChequeSaved result = SaveIssuedCheque(context(), cheque);
        // Set after the save so that every expectation below names the case's message when it
        // fails.
        SCOPED_TRACE(c.message.toStdString());
        EXPECT_FALSE(result.saved);
        if (c.part)
            EXPECT_TRUE(result.refusal.contains(c.message)) << result.refusal.toStdString();
        else
            EXPECT_EQ(result.refusal, c.message);
        // field is the column the user is sent back to, which may differ from the key the case
        // changed.
        EXPECT_EQ(result.field, c.field);
    }
    // Only the seeded row remains and no status history was written, so a refusal writes nothing
    // at all.
    EXPECT_EQ(count(u"cheque_book"_qs), 1);
    EXPECT_EQ(count(u"cheque_status"_qs), 0);
}

// Only the largest amount the words spell can be saved, to the Rial; an
// amount stored otherwise is told when it is read, never rounded.
TEST_F(IssuedChequeSaveTest, AnAmountIsAWholeNumberOfRialsFromOneToFifteenDigits)
{
    // The three refusals that both ChequeAmountRefusal and the save must return word for word.
    const QString notPositive = u"مبلغ نميتواند صفر يا منفي باشد"_qs;
    const QString notWhole = u"مبلغ بايد عددي درست به ريال باشد ، بدون اعشار"_qs;
    const QString tooLong =
        u"مبلغ بيش از 15 رقم است ؛ بزرگترين مبلغي که با حروف نوشته ميشود 999,999,999,999,999 ريال است"_qs;
    // Sign is checked before wholeness: -1.5 is told as not positive rather than fractional, and
    // an empty string also counts as not positive. A double is accepted only when it holds an
    // exact whole number of at most fifteen digits, so 999999999999999.0 saves while 1e300 is
    // refused as too long, not as fractional. A string of digits is taken as its number.
    const struct
    {
        QVariant amount;
        QString refusal; // empty: saved, and read back as `stored`
        Rials stored;
    } cases[] = {
        {qint64(0), notPositive, 0},
        {qint64(-5), notPositive, 0},
        {-1.5, notPositive, 0},
        {u""_qs, notPositive, 0},
        {qint64(1), {}, 1},
        {qint64(999999999999999), {}, 999999999999999},
        {999999999999999.0, {}, 999999999999999},
        {u"1500000"_qs, {}, 1500000},
        {1.5, notWhole, 0},
        {u"12.5"_qs, notWhole, 0},
        {qint64(1000000000000000), tooLong, 0},
        {qint64(12345678901234567), tooLong, 0},
        {12345678901234567.0, tooLong, 0},
        {1e300, tooLong, 0},
    };
    // Gives the cases 140300101, 140300102 and so on, used as both id and chq_no, so saved cases
    // never clash on the key or repeat a number.
    int number = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.amount.toString().toStdString());
        IssuedChequeRow cheque = newCheque();
        const QString id = QString::number(140300100 + ++number);
        cheque.values.insert(u"id"_qs, id);
        cheque.values.insert(u"chq_no"_qs, id);
        cheque.values.insert(u"amount"_qs, c.amount);
        // The rule alone must agree with what the save reports.
        EXPECT_EQ(ChequeAmountRefusal(c.amount), c.refusal);
        const IssuedChequeSaved result = SaveIssuedCheque(context(), cheque);
        EXPECT_EQ(result.saved, c.refusal.isEmpty());
        EXPECT_EQ(result.refusal, c.refusal);
        // A refused amount is always pinned to the amount column, and nothing is read back.
        if (!result.saved) {
            EXPECT_EQ(result.field, u"amount"_qs);
            continue;
        }
        SqlQuery query(database);
        query.prepare(u"select amount from cheque_book where id = :id"_qs);
        query.bindValue(u":id"_qs, id);
        ASSERT_TRUE(query.next());
        // StoredRials must return the exact whole number written, for example 999999999999999 and
        // not a rounded double.
        EXPECT_EQ(StoredRials(query.value(0), id), c.stored);
    }

    // Rows written around the program: each is told by its cheque.
    const struct
    {
        const char *stored;
        // Whether StoredRials should return the value rather than throw.
        bool read;
    } stored[] = {
        {"1", true},    {"999999999999999", true}, {"1000000000000000", false}, {"12345678901234567", false},
        {"1.5", false},
    };
    // Each round rebuilds row x1 and sets its amount with a bare SQL literal, bypassing
    // SaveIssuedCheque, so the column can hold values the save refuses. StoredRials must read the
    // two values in range and throw StoredAmountError for sixteen or more digits and for a
    // fraction.
    for (const auto &s : stored) {
        SCOPED_TRACE(s.stored);
        // The delete lets every round start from a single x1 row; the literal is unquoted, so it
        // is stored as a number.
        database.execute(u"delete from cheque_book where id = 'x1';"
                         u"insert into cheque_book (id, chq_no, amount, vajh, bank_id) values ('x1', '1', 1, 'x', 1);"
                         u"update cheque_book set amount = "_qs
                         + QString::fromLatin1(s.stored) + u" where id = 'x1'"_qs);
        SqlQuery query(database);
        query.prepare(u"select amount from cheque_book where id = 'x1'"_qs);
        ASSERT_TRUE(query.next());
        if (s.read) {
            EXPECT_EQ(StoredRials(query.value(0), u"x1"_qs), QString::fromLatin1(s.stored).toLongLong());
            continue;
        }
        // A value that reads without throwing is a failure, reported with what was read.
        try {
            StoredRials(query.value(0), u"x1"_qs);
            ADD_FAILURE() << "read as " << query.value(0).toString().toStdString();
        } catch (const StoredAmountError &error) {
            // The error names the cheque by its id so that the bad row can be found.
            EXPECT_TRUE(error.message().contains(u"چک x1"_qs)) << error.message().toStdString();
        }
    }
}

// One row raises all three questions: it is dated the day before kToday, numbered 900 like the
// seeded cheque, and has the bearer word as payee while hamel stays 0.
TEST_F(IssuedChequeSaveTest, TheQuestionsAreAskedInTheirOrderAndAnAnswerMayStopTheSave)
{
    IssuedChequeRow cheque = newCheque();
    cheque.values.insert(u"chq_date"_qs, u"14030511"_qs);
    cheque.values.insert(u"chq_no"_qs, u"900"_qs);
    cheque.values.insert(u"vajh"_qs, kBearerPayee);
    QList<IssuedChequeQuestion> asked;
    QStringList messages;
    // Makes a callback that records every question with its message and answers yes to all but
    // stopAt; std::nullopt answers yes throughout. Each call clears the record, so the lists hold
    // the questions of one save only.
    const auto answering = [&](std::optional<IssuedChequeQuestion> stopAt) {
        asked.clear();
        messages.clear();
        return [&, stopAt](IssuedChequeQuestion question, const QString &message) {
            asked.append(question);
            messages.append(message);
            // A question compared with an empty optional is never equal, so nullopt never stops
            // the save.
            return question != stopAt;
        };
    };

    // Every save starts from an unaltered copy of cheque, so whatever one save does to the row it
    // was given cannot reach the next.
    IssuedChequeRow copy = cheque;
    IssuedChequeSaved result = SaveIssuedCheque(context(), copy, answering(IssuedChequeQuestion::PastDate));
    EXPECT_FALSE(result.saved);
    // A save stopped by an answer carries no refusal text; field names the column the question was
    // about.
    EXPECT_TRUE(result.refusal.isEmpty());
    EXPECT_EQ(result.field, u"chq_date"_qs);
    EXPECT_EQ(messages, QStringList{u"تاريخ چک مربوط به گذشته است ، مطمئن هستيد؟"_qs});

    copy = cheque;
    result = SaveIssuedCheque(context(), copy, answering(IssuedChequeQuestion::RepeatedNumber));
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(result.field, u"chq_no"_qs);
    // The past-date question was asked and answered yes before the repeated number stopped the
    // save.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[1], u"شماره چک تکراري است \nاين چک در شماره 140300007 ثبت شده است ، آيا ادامه ميدهيد؟"_qs);
    // Neither stopped save wrote anything.
    EXPECT_EQ(count(u"cheque_book"_qs), 1);

    copy = cheque;
    // Answering yes to everything saves, after exactly these three questions in this order.
    result = SaveIssuedCheque(context(), copy, answering(std::nullopt));
    EXPECT_TRUE(result.saved);
    EXPECT_EQ(asked,
              (QList<IssuedChequeQuestion>{IssuedChequeQuestion::PastDate, IssuedChequeQuestion::RepeatedNumber,
                                           IssuedChequeQuestion::BearerNamedWithoutFlag}));
    EXPECT_EQ(messages[2], u"حامل تيک نخورده است در حاليکه در قسمت وجه حامل پر شده است"_qs);

    // Without anyone to ask, the save goes on.
    copy = cheque;
    // A new id is needed because 140300020 was taken by the previous save; the count is then the
    // seeded row plus two.
    copy.values.insert(u"id"_qs, u"140300021"_qs);
    EXPECT_TRUE(SaveIssuedCheque(context(), copy).saved);
    EXPECT_EQ(count(u"cheque_book"_qs), 3);
}

TEST_F(IssuedChequeSaveTest, ASavedChequeIsNumberedTiedToItsLeafAndItsStatusKept)
{
    // registerNumber replaces the row's id with one built from the row, here N plus chq_no, so the
    // saved id is N103.
    IssuedChequeContext numbered = context();
    numbered.registerNumber = [](const QVariantMap &row) { return u"N"_qs + row.value(u"chq_no"_qs).toString(); };
    IssuedChequeRow cheque = newCheque();
    // Account 10, the book's prefix and number 103 match an unmarked leaf of book 1, so the save
    // records book_id 1 and leaf_no 103.
    cheque.values.insert(u"bank_acc"_qs, 10);
    cheque.values.insert(u"perfix"_qs, u"ب"_qs);
    cheque.values.insert(u"chq_no"_qs, u"103"_qs);
    // The surrounding spaces are trimmed before the identifier is checked and stored.
    cheque.values.insert(u"sayad_id"_qs, u" 1234567890123458 "_qs);
    // statusNote becomes the note of the first status-history line.
    cheque.statusNote = u"نخستين"_qs;
    const IssuedChequeSaved saved = SaveIssuedCheque(numbered, cheque);
    ASSERT_TRUE(saved.saved) << saved.refusal.toStdString();
    EXPECT_EQ(saved.id, u"N103"_qs);

    SqlQuery query(database);
    query.prepare(u"select bank_id, book_id, leaf_no, sayad_id, add_user, add_date, chg_user from cheque_book "
                  u"where id = 'N103'"_qs);
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toInt(), 1);
    EXPECT_EQ(query.value(1).toInt(), 1);
    EXPECT_EQ(query.value(2).toInt(), 103);
    EXPECT_EQ(query.value(3).toString(), u"1234567890123458"_qs);
    EXPECT_EQ(query.value(4).toString(), u"admin"_qs);
    EXPECT_EQ(query.value(5).toString(), kToday);
    // chg_user stays null on a new row.
    EXPECT_TRUE(query.value(6).isNull());
    const QList<StatusChange> history = ReadStatusHistory(database, u"N103"_qs);
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history[0].note, u"نخستين"_qs);
    EXPECT_EQ(history[0].user, u"admin"_qs);

    // Edited: only what changed is written, and a new status joins the history.
    IssuedChequeRow edited;
    // edited copies cheque.values as they stand after the first save; original equal to values is
    // what the save compares against to find the changed columns.
    edited.values = cheque.values;
    edited.original = cheque.values;
    // inserting false makes this an update of the existing row rather than a new cheque.
    edited.inserting = false;
    edited.values.insert(u"status"_qs, StatusCode(ChequeStatus::Voided));
    ASSERT_TRUE(SaveIssuedCheque(numbered, edited).saved);
    // The status changed from issued to voided, so one line is added.
    EXPECT_EQ(ReadStatusHistory(database, u"N103"_qs).size(), 2);
    // With original brought level with values the status no longer differs, so the second save
    // must not add a line.
    edited.original = edited.values;
    ASSERT_TRUE(SaveIssuedCheque(numbered, edited).saved);
    EXPECT_EQ(ReadStatusHistory(database, u"N103"_qs).size(), 2) << "an unchanged status is not kept again";
}

} // namespace
