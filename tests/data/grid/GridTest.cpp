/*
 * Tests a paged data grid over the fixture's thousand cheque rows, driving it with real key and
 * mouse events. A DataGrid opened on chequeSource loads its GridTableModel one page at a time,
 * while its footer comes from an aggregate over every row. The tests check that sorting runs in
 * SQL, along with incremental search, filters, reloads after writes and column fitting.
 * GridTest::SetUp builds, sizes, reloads and shows the grid before each test, and waits until it
 * is exposed so geometry-based checks see a laid-out window. loadedKeys and allKeys compare the
 * model's key order with the fixture's keysInOrder; allKeys first fetches every remaining page.
 * The GridIncrementalSearch and GridFit cases are pure functions and need no window.
 */
#include "GridFixture.h"

#include "data/grid/GridDisplay.h"
#include "data/grid/GridFit.h"
#include "data/grid/GridIncrementalSearch.h"
#include "ui/kit/grid/DataGrid.h"
#include "ui/kit/grid/GridOperations.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTest>

namespace {

// Reads only the rows fetched so far, turning each row's key into a string so it compares with
// keysInOrder.
QStringList loadedKeys(const GridTableModel &model)
{
    QStringList keys;
    for (int row = 0; row < model.rowCount(); ++row)
        keys.append(model.keyAt(row).toString());
    return keys;
}

// Types as a keyboard does, Persian letters included (QTest::keyClicks takes
// Latin-1 only).
void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        // Latin letters go out with their upper-case code, which is how Qt::Key names letter keys;
        // any other character, Persian letters and digits included, uses its own Unicode value as
        // the key. The event text always carries the character as typed.
        const auto key = Qt::Key(c.isLetter() && c.unicode() < 128 ? c.toUpper().unicode() : c.unicode());
        QTest::sendKeyEvent(QTest::Press, widget, key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, key, QString(c), Qt::NoModifier);
    }
}

// Fetches until canFetchMore is false, so the list covers every row; as a side effect the model's
// rowCount grows for any later check in the same test.
QStringList allKeys(GridTableModel &model)
{
    while (model.canFetchMore())
        model.fetchMore();
    return loadedKeys(model);
}

class GridTest : public GridFixture
{
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        grid = std::make_unique<DataGrid>(dm.Connection(), chequeSource());
        grid->resize(900, 400);
        grid->reload();
        grid->show();
        // Header clicks and column positions are read from real geometry, which is only valid once
        // the window is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    }

    void clickHeader(int column)
    {
        QHeaderView *header = grid->horizontalHeader();
        // Aims at the middle of the section in viewport coordinates; sectionViewportPosition
        // already accounts for right-to-left layout and scrolling.
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }

    std::unique_ptr<DataGrid> grid;
};

TEST_F(GridTest, ReadsPagesAsTheUserScrollsAndTheFooterFromTheAggregate)
{
    GridTableModel &model = *grid->gridModel();
    // Right after reload exactly one page is loaded and more remain.
    EXPECT_EQ(model.rowCount(), GridTableModel::PageSize);
    EXPECT_TRUE(model.canFetchMore());
    // Sums of all thousand rows, though only a page is loaded.
    EXPECT_EQ(model.summary().count, 1000);
    // Index 3 is the amount column, where each row holds its id times 1000: 1000 × (1 + 2 + … +
    // 1000) = 1000 × 500500 = 500,500,000. Index 0, the key, has no sum and so holds an empty
    // optional.
    EXPECT_EQ(*model.summary().sums[3], 500500000.0);
    EXPECT_FALSE(model.summary().sums[0]);
    EXPECT_EQ(grid->footer()->text(), u"تعداد: 1,000    جمع مبلغ: 500,500,000"_qs);
    EXPECT_TRUE(grid->footer()->isVisible());
    // The footer sits below the rows' viewport, not over it.
    EXPECT_GE(grid->footer()->geometry().top(), grid->viewport()->geometry().bottom());

    // Scrolling to the end of what is loaded reads the next page, not all.
    grid->setFocus();
    // Ctrl+End reaches the end of the loaded rows, which fetches one more page; the row count
    // stays between one page and the full thousand.
    QTest::keyClick(grid.get(), Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_GT(model.rowCount(), GridTableModel::PageSize);
    EXPECT_LT(model.rowCount(), 1000);

    // The pages join without gaps or repeats, newest key first.
    EXPECT_EQ(allKeys(model), keysInOrder(u"c.id desc"_qs));
}

TEST_F(GridTest, ShowsMoneyDatesAndFlagsAsTheUserReadsThem)
{
    GridTableModel &model = *grid->gridModel();
    // The default order is c.id desc, so the first row is the highest key.
    ASSERT_EQ(model.keyAt(0), u"01000"_qs);
    EXPECT_EQ(model.index(0, 3).data(), u"1,000,000"_qs);
    EXPECT_EQ(model.index(0, 3).data(GridTableModel::StoredValueRole), 1000000.0);
    // The stored yyyymmdd string is shown with slashes; the day follows 1 + id % 30, so id 1000
    // gives 1 + 10 = 11.
    EXPECT_EQ(model.index(0, 2).data(), u"1403/05/11"_qs); // 1 + 1000 % 30
    EXPECT_EQ(model.index(0, 2).data(GridTableModel::StoredValueRole), u"14030511"_qs);
    // Flags come back as check states with no display text; row 0 (id 1000) is unchecked and row 1
    // is checked, and the cell can be neither ticked nor edited.
    EXPECT_EQ(model.index(0, 4).data(Qt::CheckStateRole), Qt::Unchecked);
    EXPECT_EQ(model.index(1, 4).data(Qt::CheckStateRole), Qt::Checked);
    EXPECT_FALSE(model.index(1, 4).flags() & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model.index(1, 4).flags() & Qt::ItemIsEditable);
    EXPECT_EQ(model.index(0, 4).data(), QString());
    EXPECT_EQ(model.index(0, 5).data(), u"ملت"_qs);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal), u"در وجه"_qs);

    // The first declared column stands at the right edge.
    EXPECT_GT(grid->columnViewportPosition(0), grid->columnViewportPosition(1));

    struct Case
    {
        GridColumn column;
        QVariant stored;
        QString shown;
    };
    const GridColumn money = GridColumn::money(u"m"_qs, {});
    const GridColumn date = GridColumn::date(u"d"_qs, {});
    // Money groups thousands with commas for doubles and qint64 alike, keeps a fraction as it is
    // and puts the minus sign first. A date of eight digits gets slashes, while other lengths pass
    // through unchanged. A null value shows as empty text, flags always show empty text, and text
    // columns show the value's string.
    const Case cases[] = {
        {money, 0.0, u"0"_qs},
        {money, 999.0, u"999"_qs},
        {money, 1000.0, u"1,000"_qs},
        {money, 123456789012345.0, u"123,456,789,012,345"_qs},
        {money, -1500000.0, u"-1,500,000"_qs},
        {money, QVariant(qint64(25000)), u"25,000"_qs},
        {money, QVariant(qint64(12345678901234567)), u"12,345,678,901,234,567"_qs},
        {money, 12.5, u"12.5"_qs},
        {money, QVariant(), QString()},
        {date, u"13920514"_qs, u"1392/05/14"_qs},
        {date, u"920514"_qs, u"920514"_qs},
        {date, QString(), QString()},
        {GridColumn::flag(u"f"_qs, {}), 1, QString()},
        {GridColumn::text(u"t"_qs, {}), qint64(7), u"7"_qs},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GridDisplayText(c.column, c.stored), c.shown) << c.stored.toString().toStdString();
}

TEST_F(GridTest, PagesFollowEveryOrderAcrossTiesAndNulls)
{
    GridTableModel &model = *grid->gridModel();
    struct Case
    {
        int column;
        Qt::SortOrder order;
        QString orderBy;
    };
    // Nulls are the smallest values on either engine.
    const Case cases[] = {
        {1, Qt::AscendingOrder, u"c.vajh asc nulls first, c.id asc"_qs},
        {1, Qt::DescendingOrder, u"c.vajh desc nulls last, c.id desc"_qs},
        {2, Qt::AscendingOrder, u"c.chq_date asc nulls first, c.id asc"_qs},
        {2, Qt::DescendingOrder, u"c.chq_date desc nulls last, c.id desc"_qs},
        {3, Qt::DescendingOrder, u"c.amount desc nulls last, c.id desc"_qs},
        {5, Qt::AscendingOrder, u"b.bank_name asc nulls first, c.id asc"_qs},
        {0, Qt::AscendingOrder, u"c.id asc"_qs},
    };
    for (const Case &c : cases) {
        model.sort(c.column, c.order);
        // Every new sort goes back to a single loaded page.
        EXPECT_EQ(model.rowCount(), GridTableModel::PageSize);
        // Each order ends with c.id in the same direction so that rows with equal or null values
        // still have one fixed order; allKeys then shows that paging across such ties neither
        // skips nor repeats rows. Column 0 is the key itself and needs no tie-breaker.
        EXPECT_EQ(allKeys(model), keysInOrder(c.orderBy)) << c.orderBy.toStdString();
    }
}

TEST_F(GridTest, AClickOnAHeaderSortsInSqlAndASecondReversesIt)
{
    GridTableModel &model = *grid->gridModel();
    // The first click sorts ascending, so the smallest amount (id 1, 1,000) comes first; the
    // current row goes back to 0 and only one page is loaded.
    clickHeader(3);
    EXPECT_EQ(model.sortColumn(), 3);
    EXPECT_EQ(model.index(0, 3).data(), u"1,000"_qs);
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_EQ(model.rowCount(), GridTableModel::PageSize);
    // A second click on the same header reverses the order, bringing 1,000,000 to the top.
    clickHeader(3);
    EXPECT_EQ(model.sortOrder(), Qt::DescendingOrder);
    EXPECT_EQ(model.index(0, 3).data(), u"1,000,000"_qs);
    EXPECT_EQ(grid->horizontalHeader()->sortIndicatorSection(), 3);

    // Flags do not sort.
    clickHeader(4);
    // Column 4 is the flag column; a click there leaves the sort on column 3.
    EXPECT_EQ(model.sortColumn(), 3);
    // The footer is the same in any order.
    EXPECT_EQ(grid->footer()->text(), u"تعداد: 1,000    جمع مبلغ: 500,500,000"_qs);
}

TEST_F(GridTest, TypingFindsTheFirstRowStartingWithTheTextInTheCurrentColumn)
{
    GridTableModel &model = *grid->gridModel();
    grid->setFocus();
    // The current column decides which column typing searches; column 1 is the payee.
    grid->setCurrentIndex(model.index(0, 1));

    // Row 613 is on the second page of the key order: it is read to be shown.
    typeText(grid.get(), u"زه"_qs);
    EXPECT_EQ(grid->searchText(), u"زه"_qs);
    EXPECT_EQ(grid->currentKey(), u"00613"_qs);
    EXPECT_EQ(grid->currentIndex().column(), 1);
    // At most two pages are loaded, so the search read forward only as far as the match.
    EXPECT_LE(model.rowCount(), 2 * GridTableModel::PageSize);

    // More text that matches nothing leaves the row; Backspace shortens.
    typeText(grid.get(), u"x"_qs);
    // The text now matches no row, so the current row stays where it was.
    EXPECT_EQ(grid->currentKey(), u"00613"_qs);
    // Three backspaces remove all three typed characters, leaving empty search text.
    QTest::keyClick(grid.get(), Qt::Key_Backspace);
    QTest::keyClick(grid.get(), Qt::Key_Backspace);
    QTest::keyClick(grid.get(), Qt::Key_Backspace);
    EXPECT_EQ(grid->searchText(), QString());

    // The first match in the grid's order: 1000 % 13 == 12.
    typeText(grid.get(), u"پرداخت 1"_qs);
    EXPECT_EQ(grid->currentKey(), u"01000"_qs);
    // Moving with an arrow key clears the search text; the next row in id desc order is 00999.
    QTest::keyClick(grid.get(), Qt::Key_Down);
    EXPECT_EQ(grid->searchText(), QString());
    EXPECT_EQ(grid->currentKey(), u"00999"_qs);

    // A Persian keyboard's yeh finds the stored Arabic yeh.
    typeText(grid.get(), u"زهره کاظم\u06CC"_qs);
    EXPECT_EQ(grid->currentKey(), u"00613"_qs);
    QTest::keyClick(grid.get(), Qt::Key_Escape);

    // Dates are found as shown, amounts by their digits.
    grid->setCurrentIndex(model.index(0, 2));
    // Days run 1 + id % 30 from the top: id 1000 gives day 11 and id 999 gives day 10, so neither
    // starts with "1403/05/0". Id 998 gives day 9 and is the first match.
    typeText(grid.get(), u"1403/05/0"_qs);
    EXPECT_EQ(grid->currentKey(), u"00998"_qs); // 1 + 998 % 30 = 9
    QTest::keyClick(grid.get(), Qt::Key_Escape);
    grid->setCurrentIndex(model.index(0, 3));
    typeText(grid.get(), u"12,3"_qs);
    // Amounts are id × 1000, and the typed comma is ignored: the digits 123 begin the amount
    // 123,000 of key 00123.
    EXPECT_EQ(grid->currentKey(), u"00123"_qs);
}

TEST(GridIncrementalSearchTest, APauseStartsTheTextAnew)
{
    // The search text restarts after a pause of more than 1000 ms. At 1100 exactly 1000 ms have
    // passed, so "b" is appended; at 2501, 1001 ms after the backspace at 1500, "c" starts a new
    // text. A backspace on empty text stays empty.
    GridIncrementalSearch search(1000);
    EXPECT_EQ(search.type(u"a"_qs, 100), u"a"_qs);
    EXPECT_EQ(search.type(u"b"_qs, 1100), u"ab"_qs);
    EXPECT_EQ(search.backspace(1500), u"a"_qs);
    EXPECT_EQ(search.type(u"c"_qs, 2501), u"c"_qs);
    EXPECT_EQ(search.backspace(2600), QString());
    EXPECT_EQ(search.backspace(2700), QString());
}

TEST_F(GridTest, AFilterNarrowsRowsAndFooterAndTheCurrentRowIsFoundByKey)
{
    GridTableModel &model = *grid->gridModel();
    // The condition is bound as a parameter; both the count and the sum in the footer come from
    // the aggregate under the same filter.
    grid->setFilter({u"c.bank_id = :bank"_qs, {{u":bank"_qs, 3}}});
    EXPECT_EQ(model.summary().count, 333);
    EXPECT_EQ(grid->footer()->text(), u"تعداد: 333    جمع مبلغ: 166,833,000"_qs);
    EXPECT_EQ(allKeys(model), keysInOrder(u"c.id desc"_qs, u"c.bank_id = 3"_qs));

    grid->setFilter({});
    EXPECT_EQ(model.summary().count, 1000);
    // A key that is not there reads nothing more.
    EXPECT_FALSE(grid->setCurrentKey(u"99999"_qs));
    EXPECT_EQ(model.rowCount(), GridTableModel::PageSize);

    // In id desc order key 00002 lies on the last page; it still becomes the current row.
    EXPECT_TRUE(grid->setCurrentKey(u"00002"_qs));
    EXPECT_EQ(grid->currentKey(), u"00002"_qs);
    // currentValue reads the stored value by field name: 2 × 1000.
    EXPECT_EQ(grid->currentValue(u"amount"_qs), 2000.0);

    // F5 keeps the current row and sees new rows.
    ASSERT_TRUE(grid->setCurrentKey(u"00900"_qs));
    // The row is written straight to the table; reload keeps the current key, shows the new
    // highest key first and recounts the total.
    dm.Connection().execute(u"insert into cheque_book (id, amount, bank_id) values ('01001', 5, 1)"_qs);
    grid->reload();
    EXPECT_EQ(grid->currentKey(), u"00900"_qs);
    EXPECT_EQ(model.keyAt(0), u"01001"_qs);
    EXPECT_EQ(model.summary().count, 1001);
}

TEST_F(GridTest, FitGridColumnsAddsAFillerOnlyWhenTheColumnsAreNarrower)
{
    // 70 + 150 + 90 + 120 + 50 + 100 = 580
    DataGrid wide(dm.Connection(), chequeSource());
    // 500 is narrower than the 580 the columns need, so no filler is added and fit to width stays
    // off.
    FitGridColumns(wide, 500);
    EXPECT_FALSE(wide.hasFillerColumn());
    EXPECT_FALSE(wide.fitToWidth());

    // 800 is wider than 580, so a filler is added after the six declared columns and fit to width
    // turns on.
    FitGridColumns(*grid, 800);
    ASSERT_TRUE(grid->hasFillerColumn());
    EXPECT_TRUE(grid->fitToWidth());
    const int filler = grid->fillerColumn();
    EXPECT_EQ(filler, 6);
    // The filler is the leftmost column, holds nothing and takes no focus.
    for (int column = 0; column < filler; ++column)
        EXPECT_GT(grid->columnViewportPosition(column), grid->columnViewportPosition(filler));
    // The filler cell has no item flags, so it can be neither selected nor edited.
    EXPECT_EQ(grid->gridModel()->index(0, filler).flags(), Qt::NoItemFlags);
    EXPECT_EQ(grid->gridModel()->headerData(filler, Qt::Horizontal), QVariant());

    // The columns share the viewport's width whatever its size.
    int sum = 0;
    // The widths, filler included, add up to the viewport width both before and after the resize.
    for (int column = 0; column <= filler; ++column)
        sum += grid->columnWidth(column);
    EXPECT_EQ(sum, grid->viewport()->width());
    grid->resize(1200, 400);
    QCoreApplication::processEvents();
    sum = 0;
    for (int column = 0; column <= filler; ++column)
        sum += grid->columnWidth(column);
    EXPECT_EQ(sum, grid->viewport()->width());

    // Fit to width on: later calls change nothing.
    FitGridColumns(*grid, 3000);
    // Still seven columns: no second filler was added.
    EXPECT_EQ(grid->gridModel()->columnCount(), 7);
}

// A font whose widest letter is wider than a narrow column (Persian fonts
// often are) must not widen that column past the window.
TEST_F(GridTest, NarrowColumnsKeepTheirShareWhateverTheFont)
{
    QFont large = grid->font();
    // A 40-point header font makes the header text far wider than the narrow columns.
    large.setPointSize(40);
    grid->horizontalHeader()->setFont(large);
    grid->setFitToWidth(true);
    grid->resize(700, 400);
    QCoreApplication::processEvents();
    // The header exactly fills the viewport and there is nothing to scroll sideways.
    EXPECT_EQ(grid->horizontalHeader()->length(), grid->viewport()->width());
    EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0);
}

// After the program's own write of one row the footer is corrected by that
// row and agrees with the aggregate read afresh; a joined list counts again.
TEST_F(GridTest, AWrittenRowCorrectsTheFooterWithoutTheAggregate)
{
    // Reads the bare table with two columns and no key expression, so the footer sums only the
    // amount column.
    GridSource plain = chequeSource();
    plain.from = u"cheque_book"_qs;
    plain.keyExpression.clear();
    plain.columns = {GridColumn::text(u"id"_qs, u"شماره"_qs), GridColumn::money(u"amount"_qs, u"مبلغ"_qs)};
    DataGrid written(dm.Connection(), plain);
    written.reload();
    // Builds a new grid for each check so its footer comes from a fresh aggregate read.
    const auto footerAfresh = [&] {
        DataGrid fresh(dm.Connection(), plain);
        fresh.reload();
        return fresh.footerText();
    };
    const QVariantMap inserted{{u"id"_qs, u"99999"_qs}, {u"amount"_qs, 2500.0}};
    const QVariantMap changed{{u"id"_qs, u"99999"_qs}, {u"amount"_qs, 4000.0}};
    const struct
    {
        QString sql;
        QVariantMap before, after;
    } writes[] = {
        {u"insert into cheque_book (id, chq_no, amount, bank_id) values ('99999', 'Z', 2500, 1)"_qs, {}, inserted},
        {u"update cheque_book set amount = 4000 where id = '99999'"_qs, inserted, changed},
        {u"delete from cheque_book where id = '99999'"_qs, changed, {}},
    };
    for (const auto &write : writes) {
        dm.Connection().execute(write.sql);
        // An empty before row stands for an insert and an empty after row for a delete; the key
        // comes from the after row and is empty after a delete.
        written.reloadAfterWrite(write.before, write.after, write.after.value(u"id"_qs));
        EXPECT_EQ(written.footerText(), footerAfresh()) << write.sql.toStdString();
    }
    // None of the three writes moved the current row off the first key.
    EXPECT_EQ(written.currentKey().toString(), u"01000"_qs);

    // The joined list of the fixture reads its footer again: a cheque of a
    // bank that is gone is not one of its rows.
    ExecuteUnchecked(dm.Connection(), u"insert into cheque_book (id, chq_no, amount, bank_id)"
                                      " values ('99998', 'Y', 7000, 99)"_qs);
    const QString before = grid->footerText();
    // The row alone would add 7000 to the sum and 1 to the count; the unchanged text shows that
    // this joined list read its aggregate again.
    grid->reloadAfterWrite({}, {{u"id"_qs, u"99998"_qs}, {u"amount"_qs, 7000.0}}, u"99998"_qs);
    EXPECT_EQ(grid->footerText(), before);
}

TEST(GridFitTest, FillerWidthAndStretchedWidths)
{
    // When the filler is added, its width fills the gap: 800 − 580 = 200. Columns that exactly
    // fill the viewport, or are wider than it with fit off, give no filler; with fit on they give
    // a zero-width filler.
    EXPECT_EQ(GridFillerWidth(580, 800, false), 200);
    EXPECT_EQ(GridFillerWidth(580, 580, false), std::nullopt);
    EXPECT_EQ(GridFillerWidth(600, 500, false), std::nullopt);
    EXPECT_EQ(GridFillerWidth(600, 500, true), 0);
    EXPECT_EQ(GridFillerWidth(590, 600, false), 0);
    EXPECT_EQ(GridFillerWidth(100, 300, true), 180);

    // Widths scale to the new total in proportion: 300 → 301 gives the one extra pixel to the
    // middle column, {100, 0, 300} → 200 halves each one, and all-zero widths stay zero.
    EXPECT_EQ(GridStretchedWidths({100, 100, 100}, 301), (QList<int>{100, 101, 100}));
    EXPECT_EQ(GridStretchedWidths({100, 0, 300}, 200), (QList<int>{50, 0, 150}));
    EXPECT_EQ(GridStretchedWidths({0, 0}, 200), (QList<int>{0, 0}));
}

} // namespace
