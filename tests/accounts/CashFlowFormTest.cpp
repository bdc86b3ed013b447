// The cash-flow chart as a person uses it, drawn from a fixed set of cheques.

#include "PreviewProbe.h"
#include "TestDatabaseFolder.h"

#include "accounts/CashFlow.h"
#include "data/DataModule.h"
#include "desktop/KeyCommandEvent.h"
#include "platform/db/SqlQuery.h"
#include "platform/notify/UserError.h"
#include "texts/Clock.h"
#include "ui/accounts/CashFlowWindow.h"
#include "ui/kit/dialogs/MessDlgs.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Runs the cash-flow window against a data module opened in a test folder, with the clock fixed on
// 1403/05/12. SetUp stores outgoing and received cheques over Tir to Mehr and an opening of
// 10,000,000 for account 10. Each test opens the window with open() and reads bars, line and
// labels through the window's accessors. typeOpening() types openings, and the window takes the
// value only after settle(). TearDown unfixes the clock so later tests see the real day.
class CashFlowFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        Clock::setFixedToday(QDate(2024, 8, 2)); // 1403/05/12
        // Kept in an optional so that it is built only after the folder check passes and can be
        // destroyed in TearDown before the clock is unfixed.
        dm.emplace([](DataModule &data) { data.OpenDatabase(); });
        SqlDatabase &database = DM->Connection();
        database.execute(u"insert into bank (bank_code, bank_name) values (1, 'ملت');"
                         u"insert into bank_acc (bank_acc, descr, acc_no, bank_code) values (10, 'جاري', '111', 1), "
                         u"(20, 'پس انداز', '222', 1);"
                         // Going out: Mordad, Shahrivar, Mehr, and one voided.
                         u"insert into cheque_book (id, chq_date, amount, vajh, bank_id, status) values "
                         u"('1', '14030520', 4000000, 'الف', 1, null), ('2', '14030615', 1500000, 'ب', 1, 'delivered'),"
                         u"('3', '14030710', 2500000, 'ج', 1, null), ('4', '14030521', 9000000, 'د', 1, 'voided');"
                         // Coming in: Mordad, overdue since Tir and still held, Mehr, and one cleared.
                         u"insert into received_cheque (drawer_name, amount, due_date, received_date, status) values "
                         u"('آقاي الف', 3000000, '14030525', '14030501', 'in_hand'),"
                         u"('آقاي ب', 500000, '14030420', '14030401', 'deposited'),"
                         u"('آقاي ج', 6000000, '14030705', '14030501', 'in_hand'),"
                         u"('آقاي د', 7000000, '14030601', '14030501', 'cleared');"_qs);
        // Account 20 gets no opening, which the table shows as an empty cell.
        SaveCashOpening(database, 10, 10'000'000);
    }
    void TearDown() override
    {
        // Queued answers and shown messages are cleared first, then the database is closed, then
        // the fixed day is dropped.
        MsgDlgTesting::reset();
        dm.reset();
        Clock::setFixedToday(QDate());
    }

    static void open(CashFlowWindow &window)
    {
        window.resize(1200, 700);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // runShowStep is called by hand once the window is exposed, before any test reads the
        // chart.
        window.runShowStep();
    }

    static qreal sum(const QBarSet *set)
    {
        qreal total = 0;
        for (int i = 0; i < set->count(); ++i)
            total += set->at(i);
        return total;
    }

    static QStringList categories(const CashFlowWindow &window)
    {
        // The periods' labels, read from the chart's first horizontal axis as a category axis.
        return qobject_cast<QBarCategoryAxis *>(window.chart()->axes(Qt::Horizontal).constFirst())->categories();
    }

    std::optional<qint64> storedOpening(qint64 account)
    {
        SqlQuery query(DM->Connection());
        query.prepare(u"select amount from cash_opening where bank_acc = :account"_qs);
        query.bindValue(u":account"_qs, account);
        // nullopt, not zero, when the account has no stored opening.
        return query.next() ? std::optional(query.value(0).toLongLong()) : std::nullopt;
    }

    // Types `text` into the opening balance of the table's `row` as a person
    // would: F2, the text, Enter.
    static void typeOpening(CashFlowWindow &window, int row, const QString &text)
    {
        QTableWidget *table = window.openingsTable();
        table->setFocus();
        table->setCurrentCell(row, 1);
        QTest::keyClick(table, Qt::Key_F2);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        // Selecting all lets the typed text replace the cell's old value.
        editor->selectAll();
        for (const QChar letter : text)
            QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(letter), Qt::NoModifier);
        QTest::keyClick(editor, Qt::Key_Return);
        settle();
    }

    // Enter commits the editor in a step of its own, and the window takes
    // the value in the next one.
    static void settle()
    {
        // Three passes of the event loop leave room for both steps.
        for (int step = 0; step < 3; ++step)
            QCoreApplication::processEvents();
    }

    TestDatabaseFolder folder;
    std::optional<DataModule> dm;
};

TEST_F(CashFlowFormTest, PlotsThePeriodsFromRightToLeftWithTheTotalsTheChequesAddUpTo)
{
    CashFlowWindow window;
    open(window);
    window.countBox()->setValue(3);

    // Mordad: in 3,000,000 + 500,000 overdue, out 4,000,000; Shahrivar: out
    // 1,500,000; Mehr: in 6,000,000, out 2,500,000.
    EXPECT_EQ(categories(window), (QStringList{u"مهر 1403"_qs, u"شهريور 1403"_qs, u"مرداد 1403"_qs}))
        << "the first month at the right edge";
    // Index 2 is Mordad, the first period; the voided 9,000,000 and the cleared 7,000,000 are not
    // counted, and the overdue 500,000 falls in the first period.
    EXPECT_EQ(sum(window.inBars()), 9'500'000.0);
    EXPECT_EQ(sum(window.outBars()), 8'000'000.0);
    EXPECT_EQ(window.inBars()->at(2), 3'500'000.0);
    EXPECT_EQ(window.outBars()->at(2), 4'000'000.0);
    // Each point carries the balance on: Shahrivar gives 9,500,000 - 1,500,000, and Mehr gives
    // 8,000,000 + 6,000,000 - 2,500,000.
    const QList<QPointF> line = window.balanceLine()->points();
    ASSERT_EQ(line.size(), 3);
    EXPECT_EQ(line.at(2), QPointF(2, 9'500'000)) << "10,000,000 + 3,500,000 - 4,000,000";
    EXPECT_EQ(line.at(1), QPointF(1, 8'000'000));
    EXPECT_EQ(line.at(0), QPointF(0, 11'500'000));
    const QString totals = window.totalsLabel()->text();
    for (const QString &amount : {u"10,000,000"_qs, u"9,500,000"_qs, u"8,000,000"_qs, u"11,500,000"_qs, u"500,000"_qs})
        EXPECT_TRUE(totals.contains(amount)) << amount.toStdString() << " in " << totals.toStdString();
    // Mehr has 30 days, so three months end on 1403/07/30.
    EXPECT_EQ(window.rangeLabel()->text(), u"از 1403/05/01 تا 1403/07/30"_qs);

    // Weeks, chosen as a person chooses them: twelve from Saturday 1403/05/06.
    window.stepBox()->setCurrentIndex(window.stepBox()->findText(u"هفته"_qs));
    // Choosing weeks resets the count to 12, and the last label is the first period.
    EXPECT_EQ(window.countBox()->value(), 12);
    EXPECT_EQ(categories(window).size(), 12);
    EXPECT_EQ(categories(window).constLast(), u"1403/05/06"_qs);
    // Eight weeks end on 1403/06/30, before the cheques of Mehr.
    window.countBox()->setValue(8);
    // Eight weeks from 05/06 are 56 days, and after Mordad's 31 days the last week starts on
    // 06/24. In is Mordad's 3,500,000 and out is 4,000,000 + 1,500,000, leaving 10,000,000 +
    // 3,500,000 - 5,500,000 = 8,000,000.
    EXPECT_EQ(categories(window).constFirst(), u"1403/06/24"_qs);
    EXPECT_EQ(sum(window.inBars()), 3'500'000.0);
    EXPECT_EQ(sum(window.outBars()), 5'500'000.0);
    EXPECT_EQ(window.balanceLine()->points().constFirst(), QPointF(0, 8'000'000));

    // Escape closes the window.
    ASSERT_TRUE(SendKeyCommand(&window, u"escape"_qs));
    EXPECT_FALSE(window.isVisible());
}

TEST_F(CashFlowFormTest, AnOpeningTypedIsKeptAndMovesTheLineAndAWrongOneIsRefusedAndLeftToMend)
{
    CashFlowWindow window;
    open(window);
    window.countBox()->setValue(3);
    ASSERT_EQ(window.openingsTable()->rowCount(), 2);
    // U+200E marks are stripped before the shown amount is compared.
    EXPECT_EQ(window.openingsTable()->item(0, 1)->text().remove(QChar(0x200E)), u"10,000,000"_qs);
    EXPECT_TRUE(window.openingsTable()->item(1, 1)->text().isEmpty());

    // Persian digits with a minus are taken as -2,000,000; the cell shows it with U+2212, and
    // Mehr's end drops from 11,500,000 to 9,500,000.
    typeOpening(window, 1, u"-۲۰۰۰۰۰۰"_qs);
    EXPECT_EQ(storedOpening(20), -2'000'000);
    EXPECT_EQ(window.openingsTable()->item(1, 1)->text().remove(QChar(0x200E)), u"\u22122,000,000"_qs);
    EXPECT_EQ(window.balanceLine()->points().constFirst().y(), 9'500'000.0);

    MsgDlgTesting::setNextAnswer(mrOk);
    // 12.5 is not a whole number of Rials, so it is refused.
    typeOpening(window, 0, u"12.5"_qs);
    const auto shown = MsgDlgTesting::takeShownMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.at(0).text.contains(u"مانده اول دوره را به ريال"_qs)) << shown.at(0).text.toStdString();
    EXPECT_EQ(storedOpening(10), 10'000'000) << "nothing kept";
    EXPECT_EQ(window.openingsTable()->item(0, 1)->text(), u"12.5"_qs) << "what was typed stays to be mended";
    // The cell is open again for mending.
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), u"12.5"_qs);

    // An emptied cell forgets the account's opening.
    editor->clear();
    // With account 10's opening gone, only account 20's -2,000,000 is left: -2,000,000 + 9,500,000
    // - 8,000,000 = -500,000.
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    EXPECT_EQ(storedOpening(10), std::nullopt);
    EXPECT_EQ(window.balanceLine()->points().constFirst().y(), -500'000.0);
    EXPECT_TRUE(window.totalsLabel()->text().contains(u"مانده پايان دوره : منفي 500,000 ريال"_qs))
        << window.totalsLabel()->text().toStdString();
}

// saveTo picks the format from the extension: a 1600 by 1000 picture, a PDF, and a UserError with
// no file for .txt.
TEST_F(CashFlowFormTest, SavesThePictureAndTheDocumentAndPrints)
{
    CashFlowWindow window;
    open(window);

    const QString png = folder.path(u"گردش.png"_qs);
    const QString pdf = folder.path(u"گردش.pdf"_qs);
    window.saveTo(png);
    window.saveTo(pdf);
    const QImage picture(png);
    EXPECT_EQ(picture.size(), QSize(1600, 1000));
    // Not a blank page: the bars' colours are on it.
    int coloured = 0;
    // Every fourth pixel in each direction is sampled and compared exactly with the in bars'
    // colour.
    for (int y = 0; y < picture.height(); y += 4) {
        for (int x = 0; x < picture.width(); x += 4)
            coloured += picture.pixelColor(x, y) == window.inBars()->color();
    }
    EXPECT_GT(coloured, 50);
    QFile document(pdf);
    ASSERT_TRUE(document.open(QIODevice::ReadOnly));
    EXPECT_TRUE(document.read(5) == "%PDF-");
    EXPECT_GT(document.size(), 5000);

    EXPECT_THROW(window.saveTo(folder.path(u"گردش.txt"_qs)), UserError);
    EXPECT_FALSE(QFile::exists(folder.path(u"گردش.txt"_qs)));

    // printTo writes to a PDF printer here, so the size of its output can be checked.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.path(u"printed.pdf"_qs));
    window.printTo(printer);
    EXPECT_GT(QFileInfo(folder.path(u"printed.pdf"_qs)).size(), 5000);

    // Ctrl+P asks the print dialog; cancelled, nothing is printed.
    EXPECT_TRUE(OpensModalDialog<QPrintDialog>([&] { ASSERT_TRUE(SendKeyCommand(&window, u"ctrl_p"_qs)); }));
}

} // namespace
