// Instalments: their dates in the Solar Hijri calendar, the split of the
// total, and the series written from an account's cheque book.

#include "ChequeTestFolder.h"

#include "accounts/ChequeStatus.h"
#include "printing/Instalments.h"
#include "texts/SolarHijri.h"

#include <gtest/gtest.h>

namespace {

// A start on the 31st asks for the 31st every month. Mehr to Esfand 1403 have 30 days, so each of
// those dates falls to day 30. From Farvardin 1404, a 31-day month, the 31st returns, so the
// shortened day is not carried on.
TEST(Instalments, MonthlyDatesTakeTheLastDayOfAShorterMonthAndComeBack)
{
    // 1403 is a leap year: its Esfand has 30 days.
    EXPECT_EQ(
        InstalmentDates(u"14030631"_qs, 12, InstalmentStep::Monthly),
        (QStringList{u"14030631"_qs, u"14030730"_qs, u"14030830"_qs, u"14030930"_qs, u"14031030"_qs, u"14031130"_qs,
                     u"14031230"_qs, u"14040131"_qs, u"14040231"_qs, u"14040331"_qs, u"14040431"_qs, u"14040531"_qs}));
    // Esfand 1404 has 29 days, so a start on Bahman 30 gives 14041229, then day 30 again in
    // Farvardin 1405.
    EXPECT_EQ(InstalmentDates(u"14041130"_qs, 3, InstalmentStep::Monthly),
              (QStringList{u"14041130"_qs, u"14041229"_qs, u"14050130"_qs}));
    // Weekly steps cross the new year: 25 Esfand 1403 plus 7 days is day 32 of a 30-day month,
    // that is 2 Farvardin 1404, then 9 Farvardin.
    EXPECT_EQ(InstalmentDates(u"14031225"_qs, 3, InstalmentStep::Weekly),
              (QStringList{u"14031225"_qs, u"14040102"_qs, u"14040109"_qs}));
    // Every 10 days: 25 Shahrivar plus 10 is day 35 of a 31-day month, so 4 Mehr, then 14 Mehr.
    EXPECT_EQ(InstalmentDates(u"14030625"_qs, 3, InstalmentStep::EveryDays, 10),
              (QStringList{u"14030625"_qs, u"14030704"_qs, u"14030714"_qs}));

    // Each row must throw InstalmentError: a day 32 in Mehr, text after the date, no instalments,
    // one more than kMaxInstalments, and a step of zero days.
    const struct
    {
        QString first;
        int count;
        InstalmentStep step;
        // Read only with EveryDays; the other rows give 1, so only the last row has a zero step.
        int days;
    } refused[] = {
        {u"14030732"_qs, 3, InstalmentStep::Monthly, 1},
        {u"14031230x"_qs, 3, InstalmentStep::Monthly, 1},
        {u"14030101"_qs, 0, InstalmentStep::Monthly, 1},
        {u"14030101"_qs, kMaxInstalments + 1, InstalmentStep::Monthly, 1},
        {u"14030101"_qs, 3, InstalmentStep::EveryDays, 0},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.first.toStdString());
        EXPECT_THROW(InstalmentDates(c.first, c.count, c.step, c.days), InstalmentError);
    }
}

// 10000001 over 3 is 3333333 with 2 left over, and both leftover rials go on the first cheque,
// 3333335. Five rials split five ways give 1 each, while four rials over five instalments throw.
TEST(Instalments, TheTotalIsSplitInWholeRialsWithTheRemainderFirst)
{
    EXPECT_EQ(SplitAmount(10000001, 3), (QList<qint64>{3333335, 3333333, 3333333}));
    EXPECT_EQ(SplitAmount(12000000, 12), QList<qint64>(12, 1000000));
    EXPECT_EQ(SplitAmount(5, 5), QList<qint64>(5, 1));
    EXPECT_THROW(SplitAmount(4, 5), InstalmentError);
}

// Each test gets a new folder with bank 1, account 10 and one cheque book of leaves 101 to 105
// under prefix 'ب'. Leaf 102 is marked spoiled.
class InstalmentSeriesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder.addBank(1, u"ملي"_qs);
        SqlQuery query(DM->Connection());
        query.prepare(u"insert into bank_acc (bank_acc, descr, acc_no, bank_code) values (10, 'جاري', '111', 1)"_qs);
        query.exec();
        query.prepare(
            u"insert into leaf_book (book_id, bank_acc, perfix, first_no, last_no) values (1, 10, 'ب', 101, 105)"_qs);
        query.exec();
        query.prepare(
            u"insert into leaf_mark (book_id, leaf_no, mark, mark_date) values (1, 102, 'spoiled', '14030501')"_qs);
        query.exec();
    }
    // The instalments' writer as the instalment window hands it over.
    static IssuedChequeContext context()
    {
        // The last member is the numbering callback, which hands each new row to NextNumber under
        // cheque_book_id_pay; the series test expects the ids it yields to follow one another.
        return {DM->Connection(), u"admin"_qs, SolarHijri::TodayShamsi(), [](const QVariantMap &row) {
                    return DM->NextNumber(QString(), u"cheque_book_id_pay"_qs, QString(), row);
                }};
    }
    static int count(const QString &table)
    {
        SqlQuery query(DM->Connection());
        query.prepare(u"select count(*) from "_qs + table);
        return query.next() ? query.value(0).toInt() : -1;
    }

    ChequeTestFolder folder;
};

TEST_F(InstalmentSeriesTest, TheSeriesTakesTheBooksNextLeavesInOneTransaction)
{
    InstalmentRequest request;
    request.account = 10;
    request.firstDate = u"14030631"_qs;
    request.count = 3;
    request.total = 10000001;
    request.payee = u"شرکت نمونه"_qs;
    request.payeeId = u"10100302746"_qs;
    const QStringList ids = CreateInstalments(context(), request);
    ASSERT_EQ(ids.size(), 3);

    SqlQuery query(DM->Connection());
    query.prepare(u"select id, perfix, chq_no, leaf_no, book_id, chq_date, amount, bank_id, payee_id, status "
                  u"from cheque_book order by chq_date"_qs);
    // Leaf 102 is spoiled, so the series takes 101, 103 and 104 and leaves 105 free; chq_no and
    // leaf_no both carry the leaf number.
    const QStringList leaves{u"101"_qs, u"103"_qs, u"104"_qs};
    const QStringList dates{u"14030631"_qs, u"14030730"_qs, u"14030830"_qs};
    const QList<double> amounts{3333335, 3333333, 3333333};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(query.next());
        EXPECT_EQ(query.value(0).toString(), ids[i]);
        EXPECT_EQ(query.value(1).toString(), u"ب"_qs);
        EXPECT_EQ(query.value(2).toString(), leaves[i]);
        EXPECT_EQ(query.value(3).toString(), leaves[i]);
        EXPECT_EQ(query.value(4).toInt(), 1);
        EXPECT_EQ(query.value(5).toString(), dates[i]);
        EXPECT_EQ(query.value(6).toDouble(), amounts[i]);
        EXPECT_EQ(query.value(7).toInt(), 1);
        EXPECT_EQ(query.value(8).toString(), u"10100302746"_qs);
        EXPECT_EQ(query.value(9).toString(), u"issued"_qs);
    }
    EXPECT_EQ(ids[1].toLongLong(), ids[0].toLongLong() + 1) << "register numbers one after the other";
    EXPECT_EQ(count(u"cheque_status"_qs), 3);

    // One leaf is left: a series of two writes nothing and says why.
    request.count = 2;
    try {
        CreateInstalments(context(), request);
        ADD_FAILURE() << "written without leaves";
    } catch (const InstalmentError &error) {
        EXPECT_TRUE(error.message().contains(u"قسط 2"_qs)) << error.what();
    }
    EXPECT_EQ(count(u"cheque_book"_qs), 3);
    EXPECT_EQ(count(u"cheque_status"_qs), 3);

    // A payee id one digit off is refused with UserError; count is still 2, and cheque_book keeps
    // its three rows.
    request.payeeId = u"10100302747"_qs;
    EXPECT_THROW(CreateInstalments(context(), request), UserError);
    EXPECT_EQ(count(u"cheque_book"_qs), 3);
}

} // namespace
