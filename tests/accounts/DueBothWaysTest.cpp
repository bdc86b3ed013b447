// The due list both ways: the issued cheques to pay and the received ones to
// collect, the sums of each day, the start notice and the average due date
// of chosen rows, with today fixed.

#include "TestDatabaseFolder.h"

#include "accounts/DueCheques.h"
#include "data/grid/GridStatement.h"
#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"

#include <QMap>

#include <gtest/gtest.h>

namespace {

// 1403/05/12; the week runs to 1403/05/18.
const QDate kToday(2024, 8, 2);

// The fixture adds two banks and four issued cheques. i1 falls today; i2 is delivered on 05/14 at
// bank 2; i3 is voided; i4 falls on 05/19, one day past the 7-day range 05/12 to 05/18.
class DueBothWaysTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        folder.open(database);
        database.execute(
            u"insert into bank (bank_code, bank_name) values (1, 'ملت'), (2, 'ملي');"
            u"insert into cheque_book (id, perfix, chq_no, chq_date, with_date, amount, vajh, bank_id, status) values "
            u"('i1', 'ب', '1', '14030512', 1, 2000, 'امروز', 1, null),"
            u"('i2', '', '2', '14030514', 1, 30000, 'تحويلي', 2, 'delivered'),"
            u"('i3', '', '3', '14030514', 1, 5000000, 'باطل', 1, 'voided'),"
            u"('i4', '', '4', '14030519', 1, 400, 'پس از هفته', 1, null);"_qs);
    }

    // Builds the SQL by argument substitution. The drawer and serial are made from the id, so rows
    // can be told apart as "مشتري n" and "Sn"; the bank is always 2.
    void receive(int id, const QString &due, qint64 amount, const QString &status, int withDate = 1)
    {
        database.execute(QStringLiteral("insert into received_cheque (id, drawer_name, bank_code, serial, amount, "
                                        "with_date, due_date, received_date, status) values (%1, 'مشتري %1', 2, "
                                        "'S%1', %2, %3, '%4', '14030501', '%5')")
                             .arg(id)
                             .arg(amount)
                             .arg(withDate)
                             .arg(due, status));
    }

    // Received cheques of every kind around the week: three to collect.
    void receiveAroundTheWeek()
    {
        // Of the six, only 1 (in_hand today), 2 (deposited on 05/14) and 4 (in_hand on 05/18) are
        // to collect. 3 is cleared, 5 is undated, and 6 falls on 05/11, before a range that starts
        // today.
        receive(1, u"14030512"_qs, 7000, u"in_hand"_qs);
        receive(2, u"14030514"_qs, 50000, u"deposited"_qs);
        receive(3, u"14030514"_qs, 600000, u"cleared"_qs);
        receive(4, u"14030518"_qs, 3, u"in_hand"_qs);
        receive(5, u"14030515"_qs, 80000000, u"in_hand"_qs, 0); // undated
        receive(6, u"14030511"_qs, 900000000, u"in_hand"_qs);   // the day before
    }

    TestDatabaseFolder folder;
    SqlDatabase database;
};

TEST_F(DueBothWaysTest, OnlyChequesInHandOrDepositedBringMoneyOnTheirDay)
{
    const struct
    {
        const char *status;
        bool toCollect;
    } cases[] = {
        {"in_hand", true},   {"deposited", true},    {"cleared", false},
        {"returned", false}, {"transferred", false}, {"given_back", false},
    };
    // Cheque n has the status of case n and an amount of 100 × n.
    for (int n = 1; n <= int(std::size(cases)); ++n)
        receive(n, u"14030513"_qs, 100 * n, QString::fromLatin1(cases[n - 1].status));
    // Every cheque is on 05/13, inside the week, so only its status can leave it out of the list.
    const DueList list = ReadDueCheques(database, kToday, 7, DueDirections::ToCollect);
    QStringList listed;
    for (const DueCheque &cheque : list.cheques)
        listed.append(cheque.id);
    for (int n = 1; n <= int(std::size(cases)); ++n)
        EXPECT_EQ(listed.contains(QString::number(n)), cases[n - 1].toCollect) << cases[n - 1].status;
    // Only cheques 1 and 2 count, so the amounts 100 and 200 add to 300.
    EXPECT_EQ(ReadDueFlow(database, kToday, 7, DueDirections::ToCollect).total.in, 100 + 200);
}

TEST_F(DueBothWaysTest, ListsBothWaysByDayPayingFirstWithTheirDirections)
{
    receiveAroundTheWeek();
    const DueList both = ReadDueCheques(database, kToday, 7, DueDirections::Both);
    QStringList rows;
    for (const DueCheque &cheque : both.cheques)
        rows.append(cheque.date + u' ' + DueDirectionName(cheque.direction) + u' ' + cheque.id + u' ' + cheque.chequeNo
                    + u' ' + QString::number(cheque.amount) + u' ' + cheque.payee + u' ' + cheque.bank);
    // Rows are ordered by day, and within a day the cheque to pay comes first. An issued number is
    // the prefix, a slash and the number ("ب/1"), or just the number when there is no prefix; a
    // received cheque shows its serial.
    EXPECT_EQ(rows,
              (QStringList{
                  u"14030512 پرداختني i1 ب/1 2000 امروز ملت"_qs,
                  u"14030512 دريافتني 1 S1 7000 مشتري 1 ملي"_qs,
                  u"14030514 پرداختني i2 2 30000 تحويلي ملي"_qs,
                  u"14030514 دريافتني 2 S2 50000 مشتري 2 ملي"_qs,
                  u"14030518 دريافتني 4 S4 3 مشتري 4 ملي"_qs,
              }));
    EXPECT_EQ(both.toPay, 32000);
    EXPECT_EQ(both.toCollect, 57003);
    // total is toPay plus toCollect (32,000 + 57,003), not their difference.
    EXPECT_EQ(both.total, 89003);

    // One way each, and the issued cheques alone as before.
    EXPECT_EQ(ReadDueCheques(database, kToday, 7, DueDirections::ToPay).cheques.size(), 2);
    EXPECT_EQ(ReadDueCheques(database, kToday, 7, DueDirections::ToCollect).cheques.size(), 3);
    // With the defaults, only issued cheques are read, so toCollect stays 0.
    EXPECT_EQ(ReadDueCheques(database, kToday).toCollect, 0);
}

TEST_F(DueBothWaysTest, AListReadPageByPageHoldsTheWholeListInItsOrder)
{
    // Several pages of both tables over the week, on either side of it too.
    database.execute(u"with recursive n(i) as (select 1 union all select i + 1 from n where i < 400) "
                     u"insert into cheque_book (id, chq_no, chq_date, amount, vajh, bank_id) "
                     u"select 'p' || i, i, '140305' || case when i % 12 = 0 then '09' else cast(9 + i % 12 as text) end, i, 'x', 1 from n;"
                     u"with recursive n(i) as (select 1 union all select i + 1 from n where i < 400) "
                     u"insert into received_cheque (id, drawer_name, amount, due_date, received_date) "
                     u"select 100 + i, 'y', i, '140305' || case when i % 12 = 0 then '09' else cast(9 + i % 12 as text) end, '14030501' from n"_qs);
    // The day range that starts at kToday, taken with its default length.
    const DueDays range = DueDaysFrom(kToday);
    GridSource source;
    source.from = DueChequesTable();
    source.keyField = u"due_key"_qs;
    source.columns = {GridColumn::text(u"id"_qs, u"id"_qs)};
    // The grid statement gets the list's own condition and bindings, so the paged read should
    // select exactly the rows ReadDueCheques returns.
    const GridStatement statement(source,
                                  {DueListCondition(DueDirections::Both), DueListBindings(range, DueDirections::Both)},
                                  -1, Qt::AscendingOrder);
    QStringList paged;
    // The first page is read with no last row; each later page is read from the last row of the
    // one before, and an empty page ends the loop.
    QList<GridRow> page = statement.readPage(database, nullptr, 50);
    while (!page.isEmpty()) {
        for (const GridRow &row : std::as_const(page))
            paged.append(row.values[0].toString());
        const GridRow last = page.constLast();
        page = statement.readPage(database, &last, 50);
    }
    QStringList whole;
    for (const DueCheque &cheque : ReadDueCheques(database, kToday, 7, DueDirections::Both).cheques)
        whole.append(cheque.id);
    // 233 of each 400 fall on days 12 to 18 (i % 12 from 3 to 9), besides i1 and i2.
    EXPECT_EQ(whole.size(), 2 * 233 + 2);
    // Besides the same rows, this requires the due_key order to match the list's own order.
    EXPECT_EQ(paged, whole);
}

TEST_F(DueBothWaysTest, SumsEachDayInOutAndNet)
{
    receiveAroundTheWeek();
    struct Day
    {
        const char *date;
        qint64 inCount;
        Rials in;
        qint64 outCount;
        Rials out;
        Rials net;
    };
    // An ASSERT inside the lambda returns only from the lambda, so a size mismatch skips that one
    // check while the test continues.
    const auto check = [](const DueFlow &flow, const QList<Day> &days, const Day &total, const char *what) {
        ASSERT_EQ(flow.days.size(), days.size()) << what;
        // The extra pass with i equal to days.size() compares the totals row, whose date is empty.
        for (qsizetype i = 0; i <= days.size(); ++i) {
            const DueDayTotals &read = i < days.size() ? flow.days[i] : flow.total;
            const Day &expected = i < days.size() ? days[i] : total;
            EXPECT_EQ(read.date, QString::fromLatin1(expected.date)) << what << ' ' << i;
            EXPECT_EQ(read.inCount, expected.inCount) << what << ' ' << i;
            EXPECT_EQ(read.in, expected.in) << what << ' ' << i;
            EXPECT_EQ(read.outCount, expected.outCount) << what << ' ' << i;
            EXPECT_EQ(read.out, expected.out) << what << ' ' << i;
            EXPECT_EQ(read.net(), expected.net) << what << ' ' << i;
        }
    };
    // net is in minus out, for example 7,000 - 2,000 = 5,000 on 05/12, and 57,003 - 32,000 =
    // 25,003 over the week.
    check(ReadDueFlow(database, kToday),
          {{"14030512", 1, 7000, 1, 2000, 5000}, {"14030514", 1, 50000, 1, 30000, 20000}, {"14030518", 1, 3, 0, 0, 3}},
          {"", 3, 57003, 2, 32000, 25003}, "both");
    check(ReadDueFlow(database, kToday, 7, DueDirections::ToPay),
          {{"14030512", 0, 0, 1, 2000, -2000}, {"14030514", 0, 0, 1, 30000, -30000}}, {"", 0, 0, 2, 32000, -32000},
          "to pay");
    // One day, to collect: only cheque 1 on 05/12 remains.
    check(ReadDueFlow(database, kToday, 1, DueDirections::ToCollect), {{"14030512", 1, 7000, 0, 0, 7000}},
          {"", 1, 7000, 0, 0, 7000}, "today, to collect");
}

TEST_F(DueBothWaysTest, TheStartNoticeNamesEachDirectionThatHasCheques)
{
    receiveAroundTheWeek();
    const struct
    {
        QDate today;
        int days;
        QString notice;
    } cases[] = {
        {kToday, 7,
         u"2 چک پرداختني به مبلغ 32,000 ريال و 3 چک دريافتني به مبلغ 57,003 ريال از 1403/05/12 تا 1403/05/18 "
         u"سررسيد مي شود."_qs},
        {QDate(2024, 8, 9), 1, u"1 چک پرداختني به مبلغ 400 ريال از 1403/05/19 تا 1403/05/19 سررسيد مي شود."_qs},
        {QDate(2024, 8, 8), 1, u"1 چک دريافتني به مبلغ 3 ريال از 1403/05/18 تا 1403/05/18 سررسيد مي شود."_qs},
        {QDate(2026, 1, 1), 7, u"از 1404/10/11 تا 1404/10/17 چکي سررسيد نمي شود."_qs},
    };
    // 2024-08-09 is 05/19, where only i4 (400) falls due to pay; 2024-08-08 is 05/18, where only
    // cheque 4 (3) falls due to collect. A direction with no cheques is left out of the notice,
    // and an empty range gets the notice that no cheque falls due.
    for (const auto &c : cases)
        EXPECT_EQ(DueNotice(ReadDueFlow(database, c.today, c.days)), c.notice) << c.notice.toStdString();
}

TEST_F(DueBothWaysTest, AnAmountThatIsNotWholeRialsStopsTheSumsNamingItsCheque)
{
    // Dated 05/13, inside the default range, so a read cannot pass over it.
    database.execute(u"insert into cheque_book (id, chq_no, chq_date, amount, vajh, bank_id) values "
                     u"('x9', '9', '14030513', 12.5, 'کسري', 1)"_qs);
    try {
        ReadDueFlow(database, kToday);
        FAIL() << "read";
    } catch (const StoredAmountError &error) {
        EXPECT_TRUE(error.message().contains(u"x9"_qs)) << error.message().toStdString();
    }
}

TEST_F(DueBothWaysTest, TheAverageDueDateOfChosenRowsOfBothTables)
{
    // The worked example: ten million to pay on 1405/01/10 and thirty million
    // to collect on 1405/02/10 give day 33.25 of 1405, 1405/02/02; an
    // undated cheque beside them does not count.
    database.execute(
        u"insert into cheque_book (id, chq_no, chq_date, with_date, amount, vajh, bank_id) values "
        u"('p1', '1', '14050110', 1, 10000000, 'الف', 1), ('p2', '2', '14050120', 0, 70000000, 'ب', 1)"_qs);
    // 1405/01/10 is day 10 of the year and 1405/02/10 is day 41. Weighted by amount: (10 × 10 + 30
    // × 41) / 40 = 33.25, which gives day 33.
    receive(12, u"14050210"_qs, 30000000, u"in_hand"_qs);
    // Keys are the date, i or r, and the id; a received id is zero-padded to ten digits.
    const QList<DatedAmount> chosen =
        DatedAmountsOfDueKeys(database, {u"14050110|i|p1"_qs, u"14050120|i|p2"_qs, u"14050210|r|0000000012"_qs});
    // The undated p2 is returned with the others; AverageDueDateText is what leaves it out of the
    // average.
    ASSERT_EQ(chosen.size(), 3);
    EXPECT_EQ(AverageDueDateText(chosen), u"راس : 1405/02/02"_qs);
    // The unknown id is ignored and p2 is undated, so only p1 is left and the average is its own
    // day.
    EXPECT_EQ(AverageDueDateText(DatedAmountsOf(database, DueDirection::ToPay, {u"p1"_qs, u"p2"_qs, u"nothing"_qs})),
              u"راس : 1405/01/10"_qs);
    EXPECT_TRUE(DatedAmountsOf(database, DueDirection::ToCollect, {}).isEmpty());
}

} // namespace

namespace {

// The day sums the tables' triggers keep follow every kind of write to a
// cheque, and always agree with the lists' own rules: after each write, the
// sums of each day are those of the cheques the due list shows.
TEST_F(DueBothWaysTest, TheDaySumsFollowEveryWriteAndAgreeWithTheList)
{
    // Rows are compared by day through the summed due_day_sum table and through the list, not by
    // re-counting by hand.
    receiveAroundTheWeek();
    const auto expectAgreement = [this](const char *after) {
        // The 30-day range runs from 05/12 to 06/10, so the writes that move a cheque to 05/20 or
        // 06/01 stay inside it.
        const DueList list = ReadDueCheques(database, kToday, 30, DueDirections::Both);
        QMap<QString, std::pair<Rials, Rials>> listed; // day -> in, out
        for (const DueCheque &cheque : list.cheques)
            (cheque.direction == DueDirection::ToCollect ? listed[cheque.date].first : listed[cheque.date].second) +=
                cheque.amount;
        QMap<QString, std::pair<Rials, Rials>> summed;
        for (const DueDayTotals &day : ReadDueFlow(database, kToday, 30, DueDirections::Both).days)
            summed[day.date] = {day.in, day.out};
        EXPECT_EQ(summed, listed) << "after " << after;
    };
    expectAgreement("the first cheques");
    const struct
    {
        const char *what;
        const char16_t *sql;
    } writes[] = {
        {"an issued cheque voided", u"update cheque_book set status = 'voided' where id = 'i2'"},
        {"voided again to issued", u"update cheque_book set status = 'issued' where id = 'i2'"},
        {"an issued cheque moved to another day", u"update cheque_book set chq_date = '14030520' where id = 'i1'"},
        {"an amount changed", u"update cheque_book set amount = 2500 where id = 'i4'"},
        {"an issued cheque undated", u"update cheque_book set with_date = 0 where id = 'i4'"},
        {"an issued cheque cleared", u"update cheque_book set status = 'cleared' where id = 'i2'"},
        {"an issued cheque deleted", u"delete from cheque_book where id = 'i1'"},
        {"a received cheque deposited", u"update received_cheque set status = 'deposited' where id = 1"},
        {"a received cheque returned", u"update received_cheque set status = 'returned' where id = 2"},
        {"returned, deposited again", u"update received_cheque set status = 'deposited' where id = 2"},
        {"a received cheque dated", u"update received_cheque set with_date = 1 where id = 5"},
        {"a received due date changed", u"update received_cheque set due_date = '14030601' where id = 4"},
        {"a received cheque transferred", u"update received_cheque set status = 'transferred' where id = 6"},
        {"a received cheque deleted", u"delete from received_cheque where id = 5"},
        {"every cheque deleted", u"delete from cheque_book; delete from received_cheque"},
    };
    // Each write is applied on top of those before it, so a trigger has to handle the state the
    // earlier writes left behind.
    for (const auto &write : writes) {
        database.execute(QString::fromUtf16(write.sql));
        expectAgreement(write.what);
    }
    SqlQuery left(database);
    left.prepare(u"select count(*) from due_day_sum"_qs);
    ASSERT_TRUE(left.next());
    // After every cheque is deleted, the triggers must have removed each day's row rather than
    // leaving zeros behind.
    EXPECT_EQ(left.value(0).toInt(), 0) << "no day is left behind with nothing in it";
}

} // namespace
