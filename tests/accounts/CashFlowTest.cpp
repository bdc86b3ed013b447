// The cash flow of the coming weeks and months: its periods, which cheques
// move money in which period, the balance from the opening balances, and
// the one writer of those balances.

#include "TestDatabaseFolder.h"

#include "accounts/CashFlow.h"
#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"
#include "texts/SolarHijri.h"

#include <gtest/gtest.h>

namespace {

// Friday 1403/05/12, the last day of the week that began on Saturday 1403/05/06.
const QDate kToday(2024, 8, 2);

// Each test gets a freshly opened database in its own test folder, holding two banks and the two
// accounts 10 and 20; the later tests save openings only for these two, and account 99 is left out
// so that it counts as absent.
class CashFlowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An ASSERT in SetUp ends the test here, so nothing below runs against a folder that did
        // not open.
        ASSERT_TRUE(folder.isValid());
        folder.open(database);
        database.execute(u"insert into bank (bank_code, bank_name) values (1, 'ملت'), (2, 'ملي');"
                         u"insert into bank_acc (bank_acc, descr, acc_no, bank_code) values (10, 'جاري', '111', 1), "
                         u"(20, 'ديگر', '222', 2);"_qs);
    }

    // Adds one issued cheque on bank 1 whose id comes from the per-test counter. Its amount is a
    // double, so a fraction such as 1000.5 can be stored.
    void issue(const QString &date, bool dated, double amount, const QString &status)
    {
        SqlQuery query(database);
        query.prepare(u"insert into cheque_book (id, chq_date, with_date, amount, vajh, bank_id, status) "
                      u"values (:id, :date, :dated, :amount, 'x', 1, :status)"_qs);
        // The fixture is rebuilt for each test, so ids restart at 1 in every test and never
        // collide within one.
        query.bindValue(u":id"_qs, QString::number(++issued));
        query.bindValue(u":date"_qs, date);
        query.bindValue(u":dated"_qs, dated ? 1 : 0);
        query.bindValue(u":amount"_qs, amount);
        // An empty status is stored as SQL null. The cases write "" for an open issued cheque, so
        // a null status is what counts as open.
        query.bindValue(u":status"_qs, status.isEmpty() ? QVariant() : QVariant(status));
        query.exec();
    }

    // Adds one received cheque. The amount is a qint64, so amounts as large as kMaxRials are bound
    // without passing through a real.
    void receive(const QString &date, bool dated, qint64 amount, const QString &status)
    {
        SqlQuery query(database);
        query.prepare(u"insert into received_cheque (drawer_name, amount, with_date, due_date, received_date, status) "
                      u"values ('آقاي ايکس', :amount, :dated, :date, '14030501', :status)"_qs);
        // An undated cheque gets a null due date, so any date text passed with it is dropped.
        query.bindValue(u":date"_qs, dated ? QVariant(date) : QVariant());
        query.bindValue(u":dated"_qs, dated ? 1 : 0);
        query.bindValue(u":amount"_qs, amount);
        // Unlike issue, the status is bound as given, even when it is empty.
        query.bindValue(u":status"_qs, status);
        query.exec();
    }

    TestDatabaseFolder folder;
    SqlDatabase database;
    // The number of issued cheques so far; issue increments it before use, so the first id is "1".
    int issued = 0;
};

// One call to CashFlowPeriods. count is the number asked for and size the number expected after
// the limits; from and to are yyyymmdd Solar Hijri text, and label is the text a period shows.
struct PeriodsCase
{
    QDate today;
    CashFlowStep step;
    int count;
    qsizetype size;
    const char16_t *firstFrom, *firstTo, *firstLabel;
    const char16_t *lastFrom, *lastTo, *lastLabel;
};

TEST(CashFlowPeriods, AreWholeIranianWeeksOrSolarMonthsFromTheOneTodayIsIn)
{
    // With kToday, a Friday, the first week runs 05/06 to 05/12 and the fourth runs 05/27 to
    // 06/02, since Mordad has 31 days. The last three rows show the limits: 1 week is raised to 4,
    // 60 weeks fall to 52, and 30 months fall to 24.
    const PeriodsCase cases[] = {
        // A Friday ends its week; the next day, a Saturday, starts one.
        {kToday, CashFlowStep::Week, 4, 4, u"14030506", u"14030512", u"1403/05/06", u"14030527", u"14030602",
         u"1403/05/27"},
        {QDate(2024, 8, 3), CashFlowStep::Week, 4, 4, u"14030513", u"14030519", u"1403/05/13", u"14030603", u"14030609",
         u"1403/06/03"},
        {kToday, CashFlowStep::Month, 12, 12, u"14030501", u"14030531", u"مرداد 1403", u"14040401", u"14040431",
         u"تير 1404"},
        // 1403 is a leap year: its Esfand has thirty days.
        {QDate(2025, 3, 1), CashFlowStep::Month, 2, 2, u"14031201", u"14031230", u"اسفند 1403", u"14040101",
         u"14040131", u"فروردين 1404"},
        {QDate(2025, 3, 20), CashFlowStep::Week, 4, 4, u"14031225", u"14040101", u"1403/12/25", u"14040116",
         u"14040122", u"1404/01/16"},
        // The counts are held within their limits.
        {kToday, CashFlowStep::Week, 1, 4, u"14030506", u"14030512", u"1403/05/06", u"14030527", u"14030602",
         u"1403/05/27"},
        {kToday, CashFlowStep::Week, 60, 52, u"14030506", u"14030512", u"1403/05/06", u"14040428", u"14040503",
         u"1404/04/28"},
        {kToday, CashFlowStep::Month, 30, 24, u"14030501", u"14030531", u"مرداد 1403", u"14050401", u"14050431",
         u"تير 1405"},
    };
    for (const PeriodsCase &c : cases) {
        const QList<CashFlowPeriod> periods = CashFlowPeriods(c.today, c.step, c.count);
        // Names the failing case in each message, because several cases share a date.
        const std::string name = c.today.toString().toStdString() + " " + std::to_string(c.count);
        // This is an ASSERT rather than an EXPECT, so constFirst and constLast below are never
        // reached on a list of the wrong size.
        ASSERT_EQ(periods.size(), c.size) << name;
        EXPECT_EQ(periods.constFirst().from, QString::fromUtf16(c.firstFrom)) << name;
        EXPECT_EQ(periods.constFirst().to, QString::fromUtf16(c.firstTo)) << name;
        EXPECT_EQ(periods.constFirst().label, QString::fromUtf16(c.firstLabel)) << name;
        EXPECT_EQ(periods.constLast().from, QString::fromUtf16(c.lastFrom)) << name;
        EXPECT_EQ(periods.constLast().to, QString::fromUtf16(c.lastTo)) << name;
        EXPECT_EQ(periods.constLast().label, QString::fromUtf16(c.lastLabel)) << name;
        // Each period begins the day after the one before it ends.
        for (qsizetype i = 1; i < periods.size(); ++i)
            EXPECT_EQ(SolarHijri::DateFromShamsi(periods.at(i - 1).to).addDays(1),
                      SolarHijri::DateFromShamsi(periods.at(i).from))
                << name << " period " << i;
    }
}

// A cheque and the period it counts in, by months and by weeks (three months
// from Mordad 1403, four weeks from 1403/05/06); -1 where it does not count.
// Every amount is a power of two, so that a period's sum names its cheques.
struct FlowCase
{
    // Chooses the table and its helper: received_cheque when true, cheque_book otherwise.
    bool received;
    const char16_t *date;
    bool dated;
    qint64 amount;
    const char16_t *status;
    // The expected period index in a three-month run from Mordad 1403, or -1.
    int month;
    // The expected period index in a four-week run from 1403/05/06, or -1.
    int week;
};

// For issued cheques, null, delivered and returned all count, while voided, cleared, undated and
// later than the run do not. For received cheques only in_hand and deposited count. 14030731 lies
// past the weeks but inside Mehr, which is why 512 and 1024 count only by months.
const FlowCase kFlowCases[] = {
    // Issued, going out: as the due list has them, whatever their date.
    {false, u"14030520", true, 1, u"", 0, 2},
    {false, u"14030601", true, 2, u"delivered", 1, 3},
    {false, u"14030730", true, 4, u"returned", 2, -1},
    {false, u"14030315", true, 8, u"", 0, 0}, // overdue and open: the first period
    {false, u"14030610", true, 16, u"voided", -1, -1},
    {false, u"14030611", true, 32, u"cleared", -1, -1},
    {false, u"14030612", false, 64, u"", -1, -1},
    {false, u"14030801", true, 128, u"", -1, -1},
    // Received, coming in: dated, in hand or deposited for collection.
    {true, u"14030512", true, 256, u"in_hand", 0, 0},
    {true, u"14030631", true, 512, u"deposited", 1, -1},
    {true, u"14030701", true, 1024, u"in_hand", 2, -1},
    {true, u"14030410", true, 2048, u"in_hand", 0, 0}, // overdue and still held
    {true, u"14030513", true, 4096, u"deposited", 0, 1},
    {true, u"14030520", true, 8192, u"cleared", -1, -1},
    {true, u"14030520", true, 16384, u"returned", -1, -1},
    {true, u"14030520", true, 32768, u"transferred", -1, -1},
    {true, u"14030520", true, 65536, u"given_back", -1, -1},
    {true, u"", false, 131072, u"in_hand", -1, -1},
    {true, u"14030801", true, 262144, u"in_hand", -1, -1},
};

TEST_F(CashFlowTest, EachChequeCountsInItsPeriodOnItsSideAndOverdueOnesInTheFirst)
{
    // Every case goes into the same database, so both steps below read the same cheques.
    for (const FlowCase &c : kFlowCases) {
        if (c.received)
            receive(QString::fromUtf16(c.date), c.dated, c.amount, QString::fromUtf16(c.status));
        else
            issue(QString::fromUtf16(c.date), c.dated, double(c.amount), QString::fromUtf16(c.status));
    }
    // Runs the same checks for months and for weeks. The member pointer picks the expected index
    // field that matches the step.
    for (const auto &[step, count, periodOf] :
         {std::tuple{CashFlowStep::Month, 3, &FlowCase::month}, std::tuple{CashFlowStep::Week, 4, &FlowCase::week}}) {
        const CashFlow flow = ReadCashFlow(database, kToday, step, count);
        ASSERT_EQ(flow.periods.size(), count);
        // The expected in and out of each period, built from the table. Because each amount is a
        // distinct power of two, a wrong sum shows in its bits which cheques were added or missed.
        QList<Rials> in(count), out(count);
        for (const FlowCase &c : kFlowCases) {
            if (c.*periodOf >= 0)
                (c.received ? in : out)[c.*periodOf] += c.amount;
        }
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(flow.periods.at(i).in, in.at(i)) << int(step) << " period " << i;
            EXPECT_EQ(flow.periods.at(i).out, out.at(i)) << int(step) << " period " << i;
        }
        // Only 14030410 (2048, held) and 14030315 (8, open) fall before the first period. Both
        // steps report them alone here, in addition to counting them in period 0.
        EXPECT_EQ(flow.overdueIn, 2048);
        EXPECT_EQ(flow.overdueOut, 8);
    }
    const CashFlow months = ReadCashFlow(database, kToday, CashFlowStep::Month, 3);
    // 7936 in and 15 out: every counted cheque of the three months, the overdue ones included.
    EXPECT_EQ(months.totalIn, 256 + 512 + 1024 + 2048 + 4096);
    EXPECT_EQ(months.totalOut, 1 + 2 + 4 + 8);
}

TEST_F(CashFlowTest, TheBalanceLeavesFromTheOpeningsAndFollowsInLessOut)
{
    // The two openings add up to the flow's opening: 1,000,000 - 300,000 = 700,000.
    SaveCashOpening(database, 10, 1'000'000);
    SaveCashOpening(database, 20, -300'000);
    // Two movements fall in Mordad (05/15 and 05/20) and two in Mehr (07/02 and 07/03), which
    // leaves Shahrivar empty.
    receive(u"14030515"_qs, true, 500'000, u"in_hand"_qs);
    issue(u"14030520"_qs, true, 900'000, QString());
    issue(u"14030702"_qs, true, 250'000, QString());
    receive(u"14030703"_qs, true, 50'000, u"deposited"_qs);

    const CashFlow flow = ReadCashFlow(database, kToday, CashFlowStep::Month, 3);
    EXPECT_EQ(flow.opening, 700'000);
    ASSERT_EQ(flow.periods.size(), 3);
    // 700,000 + 500,000 - 900,000; nothing in Shahrivar; - 250,000 + 50,000.
    EXPECT_EQ(flow.periods.at(0).balance, 300'000);
    EXPECT_EQ(flow.periods.at(1).balance, 300'000);
    EXPECT_EQ(flow.periods.at(2).balance, 100'000);
    // closing() equals the last period's balance.
    EXPECT_EQ(flow.closing(), 100'000);

    // Without openings the line leaves from zero and may go below it.
    SaveCashOpening(database, 10, std::nullopt);
    SaveCashOpening(database, 20, std::nullopt);
    // From zero: 500,000 - 900,000 - 250,000 + 50,000 = -600,000.
    EXPECT_EQ(ReadCashFlow(database, kToday, CashFlowStep::Month, 3).closing(), -600'000);
}

TEST_F(CashFlowTest, DaySumsAreExactPastTheRealsAndAFractionIsRefused)
{
    // Ten cheques of the largest amount on one day add up past 2^53, where
    // reals no longer hold every whole number.
    for (int i = 0; i < 10; ++i)
        issue(u"14030520"_qs, true, double(kMaxRials), QString());
    // 10 × kMaxRials + 3 is odd and above 2^53, where doubles are spaced by 2, so a sum carried in
    // reals could not produce the expected value.
    issue(u"14030521"_qs, true, 3, QString());
    for (int i = 0; i < 10; ++i)
        receive(u"14030520"_qs, true, kMaxRials, u"in_hand"_qs);
    const CashFlow flow = ReadCashFlow(database, kToday, CashFlowStep::Month, 1);
    EXPECT_EQ(flow.periods.at(0).out, 10 * kMaxRials + 3);
    EXPECT_EQ(flow.periods.at(0).in, 10 * kMaxRials);
    // No openings are saved, so in minus out gives 10 × kMaxRials - (10 × kMaxRials + 3) = -3.
    EXPECT_EQ(flow.closing(), -3);

    // Dated in Shahrivar, so the one-month read above never saw it; the two-month read below
    // reaches it.
    issue(u"14030601"_qs, true, 1000.5, QString());
    try {
        ReadCashFlow(database, kToday, CashFlowStep::Month, 2);
        ADD_FAILURE() << "a fraction of a Rial was added";
    } catch (const StoredAmountError &error) {
        // The message gives the cheque's day as 1403/06/01, with slashes.
        EXPECT_TRUE(error.message().contains(u"1403/06/01"_qs)) << error.what();
    }
}

TEST(CashOpeningText, IsWholeRialsWithItsSignOrNothing)
{
    // The accepted forms include grouping commas, Persian digits, surrounding spaces, U+2212 as a
    // minus, and the left-to-right marks the table puts around a negative amount. Empty or blank
    // text means no opening.
    const struct
    {
        const char16_t *text;
        std::optional<Rials> amount;
    } accepted[] = {
        {u"1,500,000", 1'500'000},
        {u"۱۵۰۰", 1500},
        {u"  -200,000 ", -200'000},
        {u"\u2212"
         u"5",
         -5},
        {u"\u200E-200,000\u200E", -200'000}, // as the table shows a negative amount
        {u"0", 0},
        {u"999,999,999,999,999", kMaxRials},
        {u"", std::nullopt},
        {u"   ", std::nullopt},
    };
    for (const auto &c : accepted)
        EXPECT_EQ(CashOpeningFromText(QString::fromUtf16(c.text)), c.amount)
            << QString::fromUtf16(c.text).toStdString();

    // The refused forms are a fraction, letters, a minus inside or after the digits, a lone or
    // doubled minus, and 10^18, which is above kMaxRials. Every one throws CashFlowError carrying
    // the same fixed prompt.
    for (const char16_t *text : {u"12.5", u"abc", u"1-000", u"-", u"--5", u"1,000,000,000,000,000", u"5-"}) {
        try {
            CashOpeningFromText(QString::fromUtf16(text));
            ADD_FAILURE() << "took " << QString::fromUtf16(text).toStdString();
        } catch (const CashFlowError &error) {
            EXPECT_TRUE(error.message().contains(u"مانده اول دوره را به ريال"_qs)) << error.what();
        }
    }
}

TEST_F(CashFlowTest, OneWriterKeepsReplacesAndForgetsAnAccountsOpening)
{
    // Reads the stored rows straight from cash_opening, ordered by account, without going through
    // ReadCashOpenings.
    const auto stored = [this] {
        QList<std::pair<qint64, qint64>> rows;
        SqlQuery query(database);
        query.prepare(u"select bank_acc, amount from cash_opening order by bank_acc"_qs);
        while (query.next())
            rows.append({query.value(0).toLongLong(), query.value(1).toLongLong()});
        return rows;
    };
    SaveCashOpening(database, 10, 5'000);
    SaveCashOpening(database, 20, 0);
    // A second save for account 10 replaces its row, so one row per account remains.
    SaveCashOpening(database, 10, -7'000);
    EXPECT_EQ(stored(), (QList<std::pair<qint64, qint64>>{{10, -7'000}, {20, 0}}));

    const QList<CashOpening> openings = ReadCashOpenings(database);
    ASSERT_EQ(openings.size(), 2);
    EXPECT_EQ(openings.at(0).account, 10);
    EXPECT_TRUE(openings.at(0).name.startsWith(u"جاري"_qs)) << openings.at(0).name.toStdString();
    EXPECT_EQ(openings.at(0).amount, -7'000);
    EXPECT_EQ(openings.at(1).amount, Rials(0)) << "a zero typed is kept, not forgotten";

    // nullopt deletes the row instead of storing zero.
    SaveCashOpening(database, 20, std::nullopt);
    EXPECT_EQ(stored(), (QList<std::pair<qint64, qint64>>{{10, -7'000}}));
    EXPECT_EQ(ReadCashOpenings(database).at(1).amount, std::nullopt);

    try {
        // An account missing from bank_acc throws, and the table is left with its one row.
        SaveCashOpening(database, 99, 1);
        ADD_FAILURE() << "kept an opening for an account that is not there";
    } catch (const CashFlowError &error) {
        EXPECT_TRUE(error.message().contains(u"99"_qs)) << error.what();
    }
    EXPECT_EQ(stored().size(), 1);
}

} // namespace
