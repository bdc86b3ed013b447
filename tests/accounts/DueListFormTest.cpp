// The window of the cheques falling due as a person uses it.

#include "PreviewProbe.h"
#include "TempProgramFolder.h"

#include "data/DataModule.h"
#include "data/grid/GridTableModel.h"
#include "desktop/KeyCommandEvent.h"
#include "texts/Clock.h"
#include "ui/accounts/DueChequesWindow.h"
#include "ui/kit/grid/DataGrid.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

class DueListFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        Clock::setFixedToday(QDate(2024, 8, 2)); // 1403/05/12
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

    TempProgramFolder folder;
    std::optional<DataModule> dm;
};

TEST_F(DueListFormTest, ListsTheWeeksChequesWithTheirTotalAndFollowsTheDaysAsked)
{
    DueChequesWindow window;
    open(window, 1000);

    EXPECT_EQ(window.grid()->gridModel()->rowCount(), 2);
    EXPECT_EQ(window.rangeLabel()->text(), u"از 1403/05/12 تا 1403/05/18"_qs);
    EXPECT_TRUE(window.grid()->footerText().contains(u"21,000"_qs)) << window.grid()->footerText().toStdString();
    EXPECT_EQ(window.grid()->currentValue(u"vajh"_qs).toString(), u"امروز"_qs) << "earliest first";

    window.daysBox()->setValue(9);
    EXPECT_EQ(window.grid()->gridModel()->rowCount(), 3);
    EXPECT_EQ(window.rangeLabel()->text(), u"از 1403/05/12 تا 1403/05/20"_qs);
    EXPECT_TRUE(window.grid()->footerText().contains(u"321,000"_qs)) << window.grid()->footerText().toStdString();

    // Ctrl+P, sent as the main window sends it, previews the list.
    EXPECT_TRUE(OpensPrintPreview([&] { ASSERT_TRUE(SendKeyCommand(&window, u"ctrl_p"_qs)); }));

    ASSERT_TRUE(SendKeyCommand(&window, u"escape"_qs));
    EXPECT_FALSE(window.isVisible());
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
    for (const int width : {1500, 1100, 1300}) {
        window.resize(width, 500);
        QCoreApplication::processEvents();
        EXPECT_NEAR(columnsWidth(), grid->viewport()->width(), 3) << width;
    }
}

} // namespace
