// The window of the cheques falling due as a person uses it.

#include "PreviewProbe.h"
#include "TestDatabaseFolder.h"

#include "data/DataModule.h"
#include "data/grid/GridTableModel.h"
#include "desktop/KeyCommandEvent.h"
#include "texts/Clock.h"
#include "ui/accounts/DueChequesWindow.h"
#include "ui/kit/grid/DataGrid.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Today is fixed at 1403/05/12. Of the four issued cheques, 1 (05/12) and 2 (05/18, delivered)
// fall within the week; 3 falls on 05/20; 4 is voided.
class DueListFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        Clock::setFixedToday(QDate(2024, 8, 2)); // 1403/05/12
        // The data module is built inside the test, after the fixed clock is set.
        dm.emplace([](DataModule &data) { data.OpenDatabase(); });
        DM->Connection().execute(
            u"insert into bank (bank_code, bank_name) values (1, 'ملت');"
            u"insert into cheque_book (id, perfix, chq_no, chq_date, amount, vajh, bank_id, status) values "
            u"('1', 'ب', '11', '14030512', 1000, 'امروز', 1, null),"
            u"('2', '', '12', '14030518', 20000, 'روز هفتم', 1, 'delivered'),"
            u"('3', '', '13', '14030520', 300000, 'روز نهم', 1, null),"
            u"('4', '', '14', '14030514', 4000000, 'باطل', 1, 'voided')"_qs);
    }
    void TearDown() override
    {
        // The module is destroyed first, and only then is the fixed day cleared.
        dm.reset();
        Clock::setFixedToday(QDate());
    }

    // The window as the main window docks it: shown, then its show step.
    static void open(DueChequesWindow &window, int width)
    {
        window.resize(width, 500);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.runShowStep();
    }

    TestDatabaseFolder folder;
    std::optional<DataModule> dm;
};

TEST_F(DueListFormTest, ListsTheWeeksChequesWithTheirTotalAndFollowsTheDaysAsked)
{
    DueChequesWindow window;
    open(window, 1000);

    // Only cheques 1 and 2 show: 3 lies past the week and 4 is voided. Their footer sum is 1,000 +
    // 20,000 = 21,000.
    EXPECT_EQ(window.grid()->gridModel()->rowCount(), 2);
    EXPECT_EQ(window.rangeLabel()->text(), u"از 1403/05/12 تا 1403/05/18"_qs);
    EXPECT_TRUE(window.grid()->footerText().contains(u"21,000"_qs)) << window.grid()->footerText().toStdString();
    EXPECT_EQ(window.grid()->currentValue(u"vajh"_qs).toString(), u"امروز"_qs) << "earliest first";

    // Nine days reach 05/20, which brings in cheque 3: 321,000 over three rows.
    window.daysBox()->setValue(9);
    EXPECT_EQ(window.grid()->gridModel()->rowCount(), 3);
    EXPECT_EQ(window.rangeLabel()->text(), u"از 1403/05/12 تا 1403/05/20"_qs);
    EXPECT_TRUE(window.grid()->footerText().contains(u"321,000"_qs)) << window.grid()->footerText().toStdString();

    // Ctrl+P, sent as the main window sends it, previews the list.
    EXPECT_TRUE(OpensPrintPreview([&] { ASSERT_TRUE(SendKeyCommand(&window, u"ctrl_p"_qs)); }));

    ASSERT_TRUE(SendKeyCommand(&window, u"escape"_qs));
    // Escape hides the window.
    EXPECT_FALSE(window.isVisible());
}

TEST_F(DueListFormTest, ShowsBothWaysWithTheDaysMoneyAndTheAverageDueDateOfTheChosenRows)
{
    // Cheque 7 is in hand and due on 05/14, so it shows; cheque 8 is returned and does not.
    DM->Connection().execute(
        u"insert into received_cheque (id, drawer_name, bank_code, serial, amount, due_date, received_date, status) "
        u"values (7, 'مشتري', 1, 'R7', 30000, '14030514', '14030501', 'in_hand'),"
        u"(8, 'برگشتي', 1, 'R8', 500, '14030513', '14030501', 'returned')"_qs);
    DueChequesWindow window;
    open(window, 1200);
    DataGrid *grid = window.grid();

    // Both ways by default: the cheque to collect among the two to pay.
    EXPECT_EQ(window.directionBox()->currentText(), u"پرداختني و دريافتني"_qs);
    ASSERT_EQ(grid->gridModel()->rowCount(), 3);
    QStringList rows;
    for (int row = 0; row < 3; ++row)
        rows.append(grid->gridModel()->index(row, 0).data().toString() + u' '
                    + grid->gridModel()->index(row, 1).data().toString() + u' '
                    + grid->gridModel()->index(row, 3).data().toString());
    EXPECT_EQ(rows,
              (QStringList{u"1403/05/12 پرداختني 1,000"_qs, u"1403/05/14 دريافتني 30,000"_qs,
                           u"1403/05/18 پرداختني 20,000"_qs}));
    // The footer adds both ways, 1,000 + 30,000 + 20,000, and does not net them.
    EXPECT_TRUE(grid->footerText().contains(u"51,000"_qs)) << grid->footerText().toStdString();

    // The days' money: date, in, out, net, and their sum.
    QTableWidget *days = window.dayTable();
    const auto dayRows = [days] {
        QStringList read;
        for (int row = 0; row < days->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < days->columnCount(); ++column)
                cells.append(days->item(row, column)->text().remove(QChar(0x200E)));
            read.append(cells.join(u" | "_qs));
        }
        return read;
    };
    EXPECT_EQ(dayRows(),
              (QStringList{u"1403/05/12 | 0 | 1,000 | -1,000"_qs, u"1403/05/14 | 30,000 | 0 | 30,000"_qs,
                           u"1403/05/18 | 0 | 20,000 | -20,000"_qs, u"جمع | 30,000 | 21,000 | 9,000"_qs}));
    // A net below zero is laid out left to right, its sign before its digits.
    EXPECT_TRUE(days->item(0, 3)->text().startsWith(QChar(0x200E)));

    // Rows chosen as a person chooses them, counted in days after today.
    const auto click = [grid](int row, Qt::KeyboardModifiers modifiers) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers,
                          grid->visualRect(grid->gridModel()->index(row, 2)).center());
    };
    // A plain click selects only row 1.
    click(1, Qt::NoModifier);
    EXPECT_TRUE(window.averageLabel()->text().isEmpty()) << "one cheque has no average of its own";
    // 30,000 on day 2 and 20,000 on day 6: 180,000 / 50,000 = 3.6, day 4.
    click(2, Qt::ControlModifier);
    EXPECT_EQ(window.averageLabel()->text(), u"راس : 1403/05/16"_qs);
    // 1,000 on day 0 and 30,000 on day 2: 60,000 / 31,000 = 1.9, day 2.
    click(0, Qt::NoModifier);
    // A plain click on row 0 followed by a Shift-click on row 1 selects rows 0 and 1.
    click(1, Qt::ShiftModifier);
    EXPECT_EQ(window.averageLabel()->text(), u"راس : 1403/05/14"_qs);

    // One way: the received cheque alone, and the days' money with it.
    window.directionBox()->setCurrentIndex(2);
    ASSERT_EQ(grid->gridModel()->rowCount(), 1);
    EXPECT_EQ(grid->currentValue(u"vajh"_qs).toString(), u"مشتري"_qs);
    EXPECT_EQ(dayRows(), (QStringList{u"1403/05/14 | 30,000 | 0 | 30,000"_qs, u"جمع | 30,000 | 0 | 30,000"_qs}));
    EXPECT_TRUE(window.averageLabel()->text().isEmpty());
    // Setting the directions in code updates the grid just as the box does.
    window.setDirections(DueDirections::ToPay);
    EXPECT_EQ(grid->gridModel()->rowCount(), 2);
    EXPECT_TRUE(grid->footerText().contains(u"21,000"_qs)) << grid->footerText().toStdString();
}

TEST_F(DueListFormTest, TheColumnsFillTheWindowAtEverySize)
{
    DueChequesWindow window;
    open(window, 900);
    DataGrid *grid = window.grid();
    const auto columnsWidth = [grid] {
        int sum = 0;
        for (int i = 0; i < grid->model()->columnCount(); ++i) {
            if (!grid->isColumnHidden(i))
                sum += grid->columnWidth(i);
        }
        return sum;
    };
    // The widths grow, shrink and grow again. processEvents lets the resize take effect before the
    // visible columns are summed.
    for (const int width : {1500, 1100, 1300}) {
        window.resize(width, 500);
        QCoreApplication::processEvents();
        EXPECT_NEAR(columnsWidth(), grid->viewport()->width(), 3) << width;
    }
}

} // namespace
