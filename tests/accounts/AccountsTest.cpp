// Cheque books and their leaves, and the cheques falling due, on the
// delivered database.

#include "TestDatabaseFolder.h"

#include "accounts/ChequeLeaves.h"
#include "accounts/DueCheques.h"
#include "accounts/IssuedChequeList.h"
#include "platform/db/SqlDatabase.h"

#include <gtest/gtest.h>

namespace {

// Checks the cheque-leaf functions and the issued and due cheque lists on a database opened fresh
// in a test folder for each test. SetUp gives account 10 two books, book 1 with leaves 101 to 105
// and book 2 with 501 to 503, and gives account 20 none. issue() takes a leaf by adding a cheque
// row, and MarkLeaf spoils or voids one. Each test reads back offers, counts or lists, and checks
// a refused call by the Persian text of the LeafError it throws.
class AccountsTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so no test works on an unopened
    // database.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        folder.open(database);
        // Book 1 has both the lower id and the earlier received date but is inserted second, so
        // offering book 1 first shows the order is not the order of insertion.
        database.execute(u"insert into bank (bank_code, bank_name) values (1, 'ملت'), (2, 'ملي');"
                         u"insert into bank_acc (bank_acc, descr, acc_no, bank_code) values (10, 'جاري', '111', 1), "
                         u"(20, 'ديگر', '222', 2);"
                         // Two books of account 10, the older one received first; none for account 20.
                         u"insert into leaf_book (book_id, bank_acc, perfix, first_no, last_no, received_date) "
                         u"values (2, 10, 'ب', 501, 503, '14030301'), (1, 10, 'الف', 101, 105, '14030101');"_qs);
    }

    // Adds a cheque of account 10 and bank 1 on `leaf` of `book`, with the leaf number also as its
    // cheque number and no status, which the lists read as an issued cheque.
    void issue(const QString &id, qint64 book, qint64 leaf)
    {
        // Each arg() fills the lowest marker left, so both %2 take the leaf and %3 takes the book.
        database.execute(QStringLiteral("insert into cheque_book (id, chq_no, chq_date, amount, vajh, bank_id, "
                                        "bank_acc, book_id, leaf_no) values ('%1', '%2', '14030601', 1000, 'x', 1, "
                                        "10, %3, %2)")
                             .arg(id)
                             .arg(leaf)
                             .arg(book));
    }

    TestDatabaseFolder folder;
    SqlDatabase database;
};

TEST_F(AccountsTest, TheNextLeafSkipsUsedSpoiledAndVoidedLeavesAndSaysWhenTheBooksAreFinished)
{
    LeafOffer offer = OfferNextLeaf(database, 10);
    EXPECT_EQ(offer.bookId, 1) << "the book received first";
    EXPECT_EQ(offer.prefix, u"الف"_qs);
    EXPECT_EQ(offer.number, 101);

    issue(u"1"_qs, 1, 101);
    MarkLeaf(database, 1, 102, LeafMark::Spoiled, u"خط خوردگي"_qs, u"14030602"_qs, u"admin"_qs);
    MarkLeaf(database, 1, 103, LeafMark::Voided, QString(), u"14030602"_qs, u"admin"_qs);
    issue(u"2"_qs, 1, 105); // a leaf used out of order
    // With 101 and 105 used, 102 spoiled and 103 voided, 104 is the only blank leaf of book 1, so
    // a used leaf above it does not end the search.
    EXPECT_EQ(OfferNextLeaf(database, 10).number, 104);
    issue(u"3"_qs, 1, 104);

    // The first book is finished: the next one's first leaf.
    EXPECT_EQ(NextBlankLeaf(database, 1), std::nullopt);
    // No blank leaf is left in book 1, so the offer moves to book 2 and its first number.
    offer = OfferNextLeaf(database, 10);
    EXPECT_EQ(offer.bookId, 2);
    EXPECT_EQ(offer.number, 501);

    // Used counts 101, 104 and 105; the spoiled and voided marks are counted apart, and book 2 is
    // still whole.
    const LeafCounts first = CountLeaves(database, 1);
    EXPECT_EQ(first.used, 3);
    EXPECT_EQ(first.spoiled, 1);
    EXPECT_EQ(first.voided, 1);
    EXPECT_EQ(first.blank, 0);
    EXPECT_EQ(CountLeaves(database, 2).blank, 3);

    for (qint64 leaf : {501, 502, 503})
        MarkLeaf(database, 2, leaf, LeafMark::Voided, QString(), u"14030603"_qs, u"admin"_qs);
    // ADD_FAILURE is reached only when no exception comes; an exception of another type would
    // leave the test as an error.
    try {
        OfferNextLeaf(database, 10);
        ADD_FAILURE() << "offered a leaf of finished books";
    } catch (const LeafError &error) {
        EXPECT_TRUE(error.message().contains(u"تمام شده"_qs)) << error.what();
    }
    // Account 20 has no book at all, which gives another message than books that are used up.
    try {
        OfferNextLeaf(database, 20);
        ADD_FAILURE() << "offered a leaf without a book";
    } catch (const LeafError &error) {
        EXPECT_TRUE(error.message().contains(u"دسته چکي ثبت نشده"_qs)) << error.what();
    }
}

// Each refused mark must throw: 100 and 106 lie outside 101 to 105, 101 is used by a cheque, 102
// is already spoiled, and book 9 does not exist.
TEST_F(AccountsTest, OnlyABlankLeafOfTheBookIsMarked)
{
    issue(u"1"_qs, 1, 101);
    MarkLeaf(database, 1, 102, LeafMark::Spoiled, QString(), u"14030602"_qs, u"admin"_qs);
    const struct
    {
        qint64 book;
        qint64 leaf;
        QString told;
    } refused[] = {
        {1, 100, u"در اين دسته چک نيست"_qs},
        {1, 106, u"در اين دسته چک نيست"_qs},
        {1, 101, u"براي چکي به کار رفته است"_qs},
        {1, 102, u"پيش از اين علامت خورده است"_qs},
        {9, 101, u"ثبت نشده است"_qs},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.leaf);
        try {
            MarkLeaf(database, c.book, c.leaf, LeafMark::Voided, QString(), u"14030602"_qs, u"admin"_qs);
            ADD_FAILURE() << "marked";
        } catch (const LeafError &error) {
            EXPECT_TRUE(error.message().contains(c.told)) << error.what();
        }
    }
    // Blank is still 103, 104 and 105, so no refused call marked a leaf.
    EXPECT_EQ(CountLeaves(database, 1).blank, 3);
}

// The leaf a saved cheque takes: by the account, the prefix and the number.
TEST_F(AccountsTest, AChequesLeafIsFoundByItsPrefixAndNumberAndATakenLeafIsRefused)
{
    issue(u"1"_qs, 1, 101);
    MarkLeaf(database, 1, 102, LeafMark::Spoiled, QString(), u"14030602"_qs, u"admin"_qs);

    // The prefix is given with spaces around it and still matches, and the number is passed as
    // text.
    std::optional<LeafOffer> leaf = LeafOfCheque(database, 10, u" الف "_qs, u"104"_qs, QString());
    ASSERT_TRUE(leaf);
    EXPECT_EQ(leaf->bookId, 1);
    EXPECT_EQ(leaf->number, 104);
    EXPECT_EQ(LeafOfCheque(database, 10, u"ب"_qs, u"503"_qs, QString())->bookId, 2);
    // The cheque that holds the leaf keeps it when saved again.
    EXPECT_EQ(LeafOfCheque(database, 10, u"الف"_qs, u"101"_qs, u"1"_qs)->number, 101);
    // No book: another prefix, a number outside the books, another account,
    // a number that is no whole number.
    EXPECT_EQ(LeafOfCheque(database, 10, QString(), u"104"_qs, QString()), std::nullopt);
    EXPECT_EQ(LeafOfCheque(database, 10, u"الف"_qs, u"106"_qs, QString()), std::nullopt);
    EXPECT_EQ(LeafOfCheque(database, 20, u"الف"_qs, u"104"_qs, QString()), std::nullopt);
    EXPECT_EQ(LeafOfCheque(database, 10, u"الف"_qs, u"10x"_qs, QString()), std::nullopt);

    // Cheque 2 asks for leaves already held, 101 by cheque 1 and 102 spoiled, and each gets its
    // own message.
    const struct
    {
        QString number;
        QString told;
    } refused[] = {{u"101"_qs, u"براي چک شماره"_qs}, {u"102"_qs, u"خراب"_qs}};
    for (const auto &c : refused) {
        SCOPED_TRACE(c.number.toStdString());
        try {
            LeafOfCheque(database, 10, u"الف"_qs, c.number, u"2"_qs);
            ADD_FAILURE() << "a taken leaf was given";
        } catch (const LeafError &error) {
            EXPECT_TRUE(error.message().contains(c.told)) << error.what();
        }
    }

    // A voided cheque's leaf counts as voided, and is still not offered.
    database.execute(u"update cheque_book set status = 'voided' where id = '1'"_qs);
    // Leaf 101 now counts as voided rather than used, blank stays 103 to 105, and the next blank
    // is 103, past both 101 and the spoiled 102.
    const LeafCounts counts = CountLeaves(database, 1);
    EXPECT_EQ(counts.used, 0);
    EXPECT_EQ(counts.voided, 1);
    EXPECT_EQ(counts.blank, 3);
    EXPECT_EQ(NextBlankLeaf(database, 1), 103);
}

// Register numbers are text, yet '11' comes before '10' and '9', so the order is by number; the
// total of 100, 2,000 and 30,000 includes the voided cheque.
TEST_F(AccountsTest, TheIssuedListIsOfEveryChequeOrOfOneStatusWithItsTotal)
{
    database.execute(
        u"insert into cheque_book (id, perfix, chq_no, chq_date, with_date, amount, vajh, bank_id, status, sayad_id) "
        u"values ('9', 'ب', '1', '14030511', 1, 100, 'الف', 1, null, '1234567890123456'),"
        u"('10', '', '2', '14030512', 0, 2000, 'ب', 2, 'issued', null),"
        u"('11', '', '3', '14030513', 1, 30000, 'پ', 1, 'voided', null)"_qs);
    const IssuedChequeList all = ReadIssuedCheques(database);
    QStringList ids;
    for (const IssuedChequeLine &line : all.cheques)
        ids.append(line.id);
    EXPECT_EQ(ids, (QStringList{u"11"_qs, u"10"_qs, u"9"_qs})) << "newest register number first";
    EXPECT_EQ(all.total, 32100.0);
    EXPECT_EQ(all.cheques[0].status, ChequeStatus::Voided);
    // with_date 0 gives an empty date even though chq_date is stored.
    EXPECT_EQ(all.cheques[1].date, QString()) << "undated";
    EXPECT_EQ(all.cheques[1].bank, u"ملي"_qs);
    EXPECT_EQ(all.cheques[2].chequeNo, u"ب/1"_qs);
    EXPECT_EQ(all.cheques[2].sayadId, u"1234567890123456"_qs);

    // A cheque without a stored status is an issued one.
    const IssuedChequeList issued = ReadIssuedCheques(database, ChequeStatus::Issued);
    // Cheque 9 with a null status and cheque 10 with 'issued' make 100 + 2,000; the voided 30,000
    // is left out.
    EXPECT_EQ(issued.cheques.size(), 2);
    EXPECT_EQ(issued.total, 2100.0);
    EXPECT_EQ(ReadIssuedCheques(database, ChequeStatus::Returned).cheques.size(), 0);
}

TEST_F(AccountsTest, TheDueListHoldsExactlyTheDatedOpenChequesOfTheDays)
{
    database.execute(
        u"insert into cheque_book (id, perfix, chq_no, chq_date, with_date, amount, vajh, bank_id, status) values "
        u"('a', 'ب', '1', '14030511', 1, 100, 'دير', 1, null),"         // the day before
        u"('b', 'ب', '2', '14030512', 1, 2000, 'امروز', 1, null),"      // today
        u"('c', '', '3', '14030518', 1, 30000, 'آخر', 2, 'delivered')," // the seventh day
        u"('d', '', '4', '14030519', 1, 400000, 'پس از آن', 1, null),"
        u"('e', '', '5', '14030514', 1, 5000000, 'باطل', 1, 'voided'),"
        u"('f', '', '6', '14030514', 1, 60000000, 'پاس', 1, 'cleared'),"
        u"('g', '', '7', '14030514', 0, 700000000, 'بي تاريخ', 1, 'returned'),"
        u"('h', '', '8', '14030515', 1, 8, 'برگشتي', 1, 'returned')"_qs);

    // From 1403/05/12, seven days run through 05/18, with today counted as the first. Of the rows,
    // a is the day before, d the day after the end, e voided, f cleared and g undated; the
    // returned h stays in, and the three left are ordered by date.
    const DueList week = ReadDueCheques(database, QDate(2024, 8, 2)); // 1403/05/12
    EXPECT_EQ(week.from, u"14030512"_qs);
    EXPECT_EQ(week.to, u"14030518"_qs);
    QStringList ids;
    for (const DueCheque &cheque : week.cheques)
        ids.append(cheque.id);
    EXPECT_EQ(ids, (QStringList{u"b"_qs, u"h"_qs, u"c"_qs}));
    EXPECT_EQ(week.total, 2000.0 + 8.0 + 30000.0);
    EXPECT_EQ(week.cheques[0].chequeNo, u"ب/2"_qs);
    EXPECT_EQ(week.cheques[2].bank, u"ملي"_qs);
    EXPECT_EQ(DueNotice(week), u"3 چک به مبلغ 32,008 ريال از 1403/05/12 تا 1403/05/18 سررسيد مي شود."_qs);

    // A year's end: 1403 is a leap year, so 1403/12/30 comes before 1404/01/01.
    database.execute(u"insert into cheque_book (id, chq_no, chq_date, amount, vajh, bank_id) values "
                     u"('y1', '9', '14031230', 7, 'y', 1), ('y2', '10', '14040101', 11, 'y', 1)"_qs);
    // Two days from 1403/12/30 end on 1404/01/01, so both y1 and y2 fall in and total 7 + 11.
    const DueList turn = ReadDueCheques(database, QDate(2025, 3, 20), 2); // 1403/12/30
    EXPECT_EQ(turn.to, u"14040101"_qs);
    EXPECT_EQ(turn.total, 18.0);
    // One day from 1404/10/11 holds no cheque, and the notice then has its own wording, with from
    // equal to to.
    EXPECT_EQ(DueNotice(ReadDueCheques(database, QDate(2026, 1, 1), 1)),
              u"از 1404/10/11 تا 1404/10/11 چکي سررسيد نمي شود."_qs);
}

} // namespace
