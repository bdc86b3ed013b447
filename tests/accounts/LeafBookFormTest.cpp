// The cheque books register as a person uses it.

#include "RegisterWindowTest.h"

#include "platform/db/SqlQuery.h"
#include "ui/accounts/ChequeBooksWindow.h"
#include "ui/kit/grid/DataGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Runs the ChequeBooksWindow register over a database that holds one bank, one account (5) on that
// bank, and one leaf book (1) for that account. The book has leaves 101 to 125, which is 25
// leaves. Each test opens the window through the base class's open() and drives it with named
// commands.
class LeafBookFormTest : public RegisterWindowTest<ChequeBooksWindow>
{
protected:
    void SetUp() override
    {
        RegisterWindowTest<ChequeBooksWindow>::SetUp();
        exec(u"insert into bank (bank_code, bank_name) values (1, 'ملت');"
             u"insert into bank_acc (bank_acc, descr, acc_no, bank_code) values (5, 'جاري', '777', 1);"
             u"insert into leaf_book (book_id, bank_acc, perfix, first_no, last_no) values (1, 5, 'الف', 101, 125)"_qs);
    }

    // Returns the first column of the first row of a scalar query, or -1 when no row comes back,
    // so a failed lookup never passes for a zero count.
    qint64 count(const QString &sql)
    {
        SqlQuery query(DM->Connection());
        query.prepare(sql);
        return query.next() ? query.value(0).toLongLong() : -1;
    }

    // Fills the edit page for account 5, the only seeded account, by setting the texts directly
    // rather than with key events. The caller saves afterwards with ctrl_s.
    void typeBook(ChequeBooksWindow &window, const QString &prefix, const QString &first, const QString &last)
    {
        window.accountEditor()->setText(u"5"_qs);
        window.prefixEditor()->setText(prefix);
        window.firstNumberEditor()->setText(first);
        window.lastEditor()->setText(last);
    }
};

TEST_F(LeafBookFormTest, ABookIsRecordedUnlessItsLeavesOverlapAnotherOfTheAccount)
{
    ChequeBooksWindow &window = open();
    // The new book runs 120 to 150 under the same prefix as book 1, so its leaves 120 to 125
    // overlap book 1 and the save is refused. After that one message the window is still inserting
    // ('i').
    command(u"insert"_qs);
    typeBook(window, u"الف"_qs, u"120"_qs, u"150"_qs);
    // Once the account code is set, the label shows the account description followed by its bank
    // name.
    EXPECT_EQ(window.accountLabel()->text(), u"جاري - ملت"_qs);
    // Each refused save shows one message box, whose OK answer is set before the command so the
    // test does not wait on it.
    MsgDlgTesting::setNextAnswer(mrOk);
    command(u"ctrl_s"_qs);
    EXPECT_EQ(shownTexts(), QStringList{u"برگ هاي اين دسته با دسته چک 1 همين حساب و پيش کد يکي مي شوند"_qs});
    EXPECT_EQ(window.mode(), u'i');

    // Each row is a pair of leaf numbers and the one message it must draw. The first row has an
    // empty first number; the second has a last number below its first (150 then 149). Equal
    // numbers are not covered here.
    const struct
    {
        QString first;
        QString last;
        QString told;
    } refused[] = {
        {QString(), u"150"_qs, u"شماره نخستين برگ را وارد کنيد"_qs},
        {u"150"_qs, u"149"_qs, u"شماره آخرين برگ بايد از شماره نخستين برگ کمتر نباشد"_qs},
    };
    // The window stays on its insert page between cases, so each case types the whole book again
    // over the previous entry.
    for (const auto &c : refused) {
        typeBook(window, u"الف"_qs, c.first, c.last);
        MsgDlgTesting::setNextAnswer(mrOk);
        command(u"ctrl_s"_qs);
        EXPECT_EQ(shownTexts(), QStringList{c.told});
    }

    // Another prefix may use the same numbers; the date received must be a
    // day of the calendar (Mehr has 30).
    typeBook(window, u"ب"_qs, u"120"_qs, u"150"_qs);
    // This day is past the end of its month, so the save is refused and the focus goes to the
    // received-date box for correction.
    window.receivedEditor()->setText(u"14030731"_qs);
    MsgDlgTesting::setNextAnswer(mrOk);
    command(u"ctrl_s"_qs);
    EXPECT_EQ(shownTexts(), QStringList{u"تاريخ دريافت را درست و کامل وارد کنيد"_qs});
    EXPECT_EQ(QApplication::focusWidget(), window.receivedEditor());
    window.receivedEditor()->setText(u"14030601"_qs);
    command(u"ctrl_s"_qs);
    // The save goes through with a different prefix even though 120 to 150 overlaps book 1. So the
    // overlap check only compares books that share both the account and the prefix. The new book
    // takes id 2, one past the seeded book's id, and records the logged-in user as add_user.
    EXPECT_EQ(window.mode(), u'g');
    EXPECT_EQ(count(u"select count(*) from leaf_book where book_id = 2 and perfix = 'ب' and first_no = 120 "
                    u"and last_no = 150 and received_date = '14030601' and add_user = 'admin'"_qs),
              1);
    EXPECT_TRUE(shownTexts().isEmpty());
}

TEST_F(LeafBookFormTest, ALeafIsMarkedFromTheOpenBookAndTheListCountsIt)
{
    // Leaf 101 of book 1 is used by an issued cheque, so the counts start at used 1 and blank 24
    // (25 leaves minus 1).
    exec(u"insert into cheque_book (id, chq_no, chq_date, amount, vajh, bank_id, bank_acc, book_id, leaf_no) "
         u"values ('1', '101', '14030601', 1000, 'x', 1, 5, 1, 101)"_qs);
    ChequeBooksWindow &window = open();
    // f2 opens the current book, which is the seeded book 1, so the leaf boxes act on it.
    command(u"f2"_qs);
    EXPECT_EQ(window.countsLabel()->text(), u"مصرف شده 1 ، خراب 0 ، باطل 0 ، سفيد 24"_qs);

    window.leafEditor()->setText(u"103"_qs);
    // Index 1 of the mark box is the 'voided' mark, as the leaf_mark row checked below shows. The
    // click writes the mark at once, with the test clock's day and the logged-in user. Leaf 103
    // then moves from blank to voided: blank goes from 24 to 23 and voided from 0 to 1.
    window.markBox()->setCurrentIndex(1);
    window.reasonEditor()->setText(u"گم شده"_qs);
    window.markButton()->click();
    EXPECT_EQ(count(u"select count(*) from leaf_mark where book_id = 1 and leaf_no = 103 and mark = 'voided' "
                    u"and reason = 'گم شده' and mark_date = '14030512' and mark_user = 'admin'"_qs),
              1);
    EXPECT_EQ(window.countsLabel()->text(), u"مصرف شده 1 ، خراب 0 ، باطل 1 ، سفيد 23"_qs);

    // A used leaf is refused with its reason.
    window.leafEditor()->setText(u"101"_qs);
    MsgDlgTesting::setNextAnswer(mrOk);
    window.markButton()->click();
    const QStringList told = shownTexts();
    ASSERT_EQ(told.size(), 1);
    // Only a fragment is checked, since the refusal carries more than the reason itself.
    EXPECT_TRUE(told[0].contains(u"براي چکي به کار رفته است"_qs)) << told[0].toStdString();

    // Shrinking the book past its used leaf is refused.
    window.firstNumberEditor()->setText(u"102"_qs);
    // Starting the book at 102 would leave used leaf 101 outside it. Marked leaf 103 would still
    // be inside 102 to 125, so only the used leaf triggers this refusal.
    MsgDlgTesting::setNextAnswer(mrOk);
    command(u"ctrl_s"_qs);
    EXPECT_EQ(shownTexts(),
              QStringList{u"برگ هاي به کار رفته يا علامت خورده اين دسته بيرون از اين شماره ها مي مانند"_qs});
    // Going back to 101 lets the save through. The grid row then shows the same counts as the
    // label: blank 23 and voided 1.
    window.firstNumberEditor()->setText(u"101"_qs);
    command(u"ctrl_s"_qs);
    EXPECT_EQ(window.mode(), u'g');
    EXPECT_EQ(window.grid()->currentValue(u"blank"_qs).toInt(), 23);
    EXPECT_EQ(window.grid()->currentValue(u"voided"_qs).toInt(), 1);

    // A book in use is kept.
    MsgDlgTesting::setNextAnswer(mrOk);
    // The book has a used leaf and a marked leaf, so the delete is refused with one message and
    // the row stays in leaf_book.
    command(u"ctrl_delete"_qs);
    EXPECT_EQ(shownTexts().size(), 1);
    EXPECT_EQ(count(u"select count(*) from leaf_book where book_id = 1"_qs), 1);
}

} // namespace
