/*
 * Tests exporting a grid to an xlsx workbook. This covers ExportGridToExcel on a DataGrid,
 * WriteGridWorkbook driven directly with a statement and a progress callback, and GridSheetName.
 * The fixture points TMPDIR at a private temporary folder, so leftInTmp can list every file an
 * export leaves behind. It also swaps in a spreadsheet opener that records each path and answers
 * openAnswer, and sets the progress delay. TearDown restores the opener, the delay and TMPDIR.
 * ReadXlsx reads a written sheet back for the checks.
 */
#include "GridFixture.h"
#include "XlsxReadBack.h"

#include "data/grid/GridStatement.h"
#include "data/grid/GridWorkbook.h"
#include "ui/kit/grid/DataGrid.h"
#include "ui/kit/grid/GridOperations.h"

#include <QDir>
#include <QHeaderView>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

class ExportTest : public GridFixture
{
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        ASSERT_TRUE(tmp.isValid());
        // The old TMPDIR is kept so that TearDown can put it back.
        previousTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", tmp.path().toLocal8Bit());
        // No real program is started: the path is recorded, and openAnswer decides whether opening
        // counts as done.
        previousOpener = setSpreadsheetOpener([this](const QString &path) {
            opened.append(path);
            return openAnswer;
        });
        // Set in SetUp and again in TearDown, so a test that lowers it leaves the usual delay for
        // the next test.
        GridExportTesting::setProgressDelay(500);
    }
    void TearDown() override
    {
        setSpreadsheetOpener(previousOpener);
        GridExportTesting::setProgressDelay(500);
        qputenv("TMPDIR", previousTmp);
    }

    // What the temporary folder holds, every level down.
    QStringList leftInTmp() const
    {
        QStringList found;
        // Hidden entries are included too, so a dot-file left by a write would also show up.
        QDirIterator it(tmp.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found.append(QDir(tmp.path()).relativeFilePath(it.next()));
        return found;
    }

    QTemporaryDir tmp;
    QByteArray previousTmp;
    SpreadsheetOpener previousOpener;
    QStringList opened;
    bool openAnswer = true;
};

TEST_F(ExportTest, TheBankGridGoesToARightToLeftSheetWithCodesAsNumbers)
{
    DataGrid grid(dm.Connection(), bankSource());
    grid.resize(600, 300);
    grid.reload();
    // Fitting the grid to 600 pixels adds a filler column, which the export must leave out.
    FitGridColumns(grid, 600);
    ASSERT_TRUE(grid.hasFillerColumn());

    // The file is named after the title.
    const QString path = ExportGridToExcel(grid, u"بانک"_qs);
    ASSERT_EQ(opened, QStringList{path});
    EXPECT_TRUE(path.endsWith(u"/بانک.xlsx"_qs));
    const XlsxSheet sheet = ReadXlsx(path);
    ASSERT_TRUE(sheet.readable);
    EXPECT_EQ(sheet.name, u"بانک"_qs);
    EXPECT_TRUE(sheet.rightToLeft);
    // Column A is the grid's rightmost column; the filler is left out. The
    // header is what the user reads above the grid's columns.
    const QStringList header{u"کد بانک"_qs, u"نام بانک"_qs, u"فعال"_qs};
    for (int k = 0; k < header.size(); ++k)
        EXPECT_EQ(sheet.text(CellRef(k, 1)), header[k]);
    // Only three columns: the filler has no cell.
    EXPECT_FALSE(sheet.cells.contains(u"D1"_qs));
    const QStringList rows[] = {{u"1"_qs, u"ملت"_qs, u"1"_qs},
                                {u"2"_qs, u"ملي"_qs, u"0"_qs},
                                {u"3"_qs, u"صادرات"_qs, u"1"_qs},
                                {u"7"_qs, u"تجارت"_qs, u"1"_qs}};
    for (int r = 0; r < 4; ++r) {
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(sheet.text(CellRef(k, r + 2)), rows[r][k]) << CellRef(k, r + 2).toStdString();
        // Codes and the flag are written as numbers; names are written as text.
        EXPECT_TRUE(sheet.isNumber(CellRef(0, r + 2)));
        EXPECT_FALSE(sheet.isNumber(CellRef(1, r + 2)));
        EXPECT_TRUE(sheet.isNumber(CellRef(2, r + 2)));
    }
    // One header row and four banks make 5 rows.
    EXPECT_EQ(sheet.lastRow, 5);
}

TEST_F(ExportTest, EveryRowInTheGridsOrderAndFilterNotOnlyTheLoadedOnes)
{
    DataGrid grid(dm.Connection(), chequeSource());
    grid.reload();
    // Filter to bank 1 and sort column 1, vajh, descending.
    grid.setFilter({u"c.bank_id = :bank"_qs, {{u":bank"_qs, 1}}});
    grid.gridModel()->sort(1, Qt::DescendingOrder);
    // The grid has loaded fewer rows than match, so the export must read the rest itself.
    ASSERT_LT(grid.gridModel()->rowCount(), 667);

    const XlsxSheet sheet = ReadXlsx(ExportGridToExcel(grid, u"ليست چک ها"_qs));
    ASSERT_TRUE(sheet.readable);
    EXPECT_EQ(sheet.name, u"ليست چک ها"_qs);
    const QStringList captions{u"شماره"_qs, u"در وجه"_qs, u"تاريخ چک"_qs, u"مبلغ"_qs, u"در وجه حامل"_qs, u"بانک"_qs};
    for (int k = 0; k < captions.size(); ++k)
        EXPECT_EQ(sheet.text(CellRef(k, 1)), captions[k]);

    // The grid's order: payee descending with nulls last, ties broken by id descending. Every i
    // not divisible by 3 goes to bank 1, so 1000 - 333 = 667 rows.
    const QStringList keys = keysInOrder(u"c.vajh desc nulls last, c.id desc"_qs, u"c.bank_id = 1"_qs);
    ASSERT_EQ(keys.size(), 667);
    // The header plus 667 rows.
    EXPECT_EQ(sheet.lastRow, 1 + 667);
    for (int r = 0; r < keys.size(); ++r)
        ASSERT_EQ(sheet.text(CellRef(0, r + 2)), keys[r]) << r;
    // The amount as a number, the date as the grid shows it, a null as no
    // cell.
    const int row = 2 + int(keys.indexOf(u"00998"_qs));
    // Id 00998 is i = 998, so its amount is 998 × 1000 = 998000. Its date is day 1 + 998 % 30 = 9,
    // giving 14030509, shown as 1403/05/09.
    EXPECT_EQ(sheet.text(CellRef(3, row)), u"998000"_qs);
    EXPECT_TRUE(sheet.isNumber(CellRef(3, row)));
    EXPECT_EQ(sheet.text(CellRef(2, row)), u"1403/05/09"_qs);
    EXPECT_FALSE(sheet.isNumber(CellRef(2, row)));
    // i = 979 is 11 × 89, so its date is null; 979 % 3 = 1 puts it in bank 1.
    ASSERT_TRUE(keys.contains(u"00979"_qs));
    const int undated = 2 + int(keys.indexOf(u"00979"_qs));
    EXPECT_FALSE(sheet.cells.contains(CellRef(2, undated)));
}

TEST_F(ExportTest, AnEmptyGridGivesTheHeaderAloneAndBlobsStayEmpty)
{
    GridSource source;
    source.from = u"organization"_qs;
    source.keyField = u"org_id"_qs;
    // No organisation has a negative id, so the grid has no rows.
    source.condition = u"org_id < 0"_qs;
    source.columns = {GridColumn::text(u"org_id"_qs, {}), GridColumn::blob(u"logo"_qs, {}),
                      GridColumn::text(u"org_name"_qs, {})};
    DataGrid grid(dm.Connection(), source);
    grid.reload();
    XlsxSheet sheet = ReadXlsx(ExportGridToExcel(grid, u"سازمان"_qs));
    EXPECT_EQ(sheet.lastRow, 1);
    EXPECT_EQ(sheet.text(u"A1"_qs), u"org_id"_qs);
    // The blob column gets no header cell, while text columns without a caption show their field
    // name.
    EXPECT_FALSE(sheet.cells.contains(u"B1"_qs));
    EXPECT_EQ(sheet.text(u"C1"_qs), u"org_name"_qs);

    // The delivered organisation row has a logo: its column stays empty.
    grid.gridModel()->setFilter({u"1 = 1"_qs, {}});
    // Without the condition, the new grid shows the delivered organisation row.
    source.condition.clear();
    DataGrid all(dm.Connection(), source);
    all.reload();
    ASSERT_GE(all.gridModel()->summary().count, 1);
    sheet = ReadXlsx(ExportGridToExcel(all, u"سازمان"_qs));
    EXPECT_TRUE(sheet.isNumber(u"A2"_qs));
    // The id is written as a number, and the logo cell is not written at all.
    EXPECT_FALSE(sheet.cells.contains(u"B2"_qs));
}

TEST_F(ExportTest, ThirtyColumnsRunOnToAD)
{
    GridSource source;
    source.from = u"bank"_qs;
    source.keyField = u"bank_code"_qs;
    for (int i = 0; i < 30; ++i)
        source.columns.append(GridColumn::text(u"c"_qs + QString::number(i), {}).from(QString::number(i)));
    DataGrid grid(dm.Connection(), source);
    grid.reload();
    const XlsxSheet sheet = ReadXlsx(ExportGridToExcel(grid, u"t"_qs));
    // Column 26 is Z, 27 is AA and 30 is AD.
    EXPECT_EQ(sheet.text(u"Z1"_qs), u"c25"_qs);
    EXPECT_EQ(sheet.text(u"AA1"_qs), u"c26"_qs);
    EXPECT_EQ(sheet.text(u"AD1"_qs), u"c29"_qs);
    // Row 5 is the last of the four banks under the header.
    EXPECT_EQ(sheet.text(u"AD5"_qs), u"29"_qs);
    EXPECT_FALSE(sheet.cells.contains(u"AE1"_qs));
}

TEST_F(ExportTest, CancellingTheProgressWindowLeavesNoFile)
{
    DataGrid grid(dm.Connection(), chequeSource());
    grid.show();
    grid.reload();
    // With no delay the progress window appears at once.
    GridExportTesting::setProgressDelay(0);
    bool sawProgress = false;
    QTimer clicker;
    // A zero-interval timer fires from the event loop the export runs while it shows progress. It
    // clicks Cancel on the first visible progress window.
    clicker.setInterval(0);
    QObject::connect(&clicker, &QTimer::timeout, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *progress = qobject_cast<QProgressDialog *>(widget);
            if (!progress || !progress->isVisible())
                continue;
            sawProgress = true;
            QPushButton *cancel = progress->findChild<QPushButton *>();
            // ASSERT in the lambda returns only from this timeout.
            ASSERT_NE(cancel, nullptr);
            EXPECT_EQ(cancel->text(), u"انصراف"_qs);
            QTest::mouseClick(cancel, Qt::LeftButton);
            // Stopped after one click, so Cancel is pressed only once.
            clicker.stop();
        }
    });
    clicker.start();
    try {
        ExportGridToExcel(grid, u"ليست چک ها"_qs);
        ADD_FAILURE() << "the export went on";
    } catch (const GridExportCancelled &cancelled) {
        EXPECT_EQ(cancelled.message(), u"خروجي اکسل لغو شد و فايلي نوشته نشد."_qs);
    }
    EXPECT_TRUE(sawProgress);
    EXPECT_TRUE(opened.isEmpty());
    // Cancelling leaves nothing in the temporary folder, and nothing was handed to the opener.
    EXPECT_EQ(leftInTmp(), QStringList());
}

TEST_F(ExportTest, AFailedOrCancelledWriteLeavesNothingAndSaysWhy)
{
    GridSource source = chequeSource();
    GridStatement statement(source, {}, -1, Qt::DescendingOrder);
    // Export only the id column and the amount column.
    const QList<GridExportColumn> columns{{0, source.columns[0]}, {3, source.columns[3]}};
    const QString path = tmp.filePath(u"out.xlsx"_qs);

    // Cancelled after the first few hundred rows.
    qint64 asked = 0;
    // The callback's answer of false cancels the write.
    EXPECT_THROW(WriteGridWorkbook(path, u"x"_qs, columns, dm.Connection(), statement,
                                   [&](qint64 written) {
                                       asked = written;
                                       return false;
                                   }),
                 GridExportCancelled);
    // The first progress call comes after 256 rows.
    EXPECT_EQ(asked, 256);
    EXPECT_EQ(leftInTmp(), QStringList());

    // A file already there is replaced only by a complete one.
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    EXPECT_THROW(WriteGridWorkbook(path, u"x"_qs, columns, dm.Connection(), statement, [](qint64) { return false; }),
                 GridExportCancelled);
    // The old file is still the only entry, with its content untouched.
    EXPECT_EQ(leftInTmp(), QStringList{u"out.xlsx"_qs});
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "old");
    // Without a callback the write runs to the end: one header row and all 1000 cheques.
    WriteGridWorkbook(path, u"x"_qs, columns, dm.Connection(), statement);
    EXPECT_EQ(ReadXlsx(path).lastRow, 1001);
    EXPECT_EQ(leftInTmp(), QStringList{u"out.xlsx"_qs});

    // A folder that is not there.
    try {
        // A missing folder raises GridExportError, and no stray file is left.
        WriteGridWorkbook(tmp.filePath(u"missing/out.xlsx"_qs), u"x"_qs, columns, dm.Connection(), statement);
        ADD_FAILURE() << "written into a missing folder";
    } catch (const GridExportError &error) {
        EXPECT_TRUE(error.message().startsWith(u"فايل اکسل "_qs));
        EXPECT_TRUE(error.message().contains(u"نوشته نشد"_qs));
    }
    EXPECT_EQ(leftInTmp(), QStringList{u"out.xlsx"_qs});
}

TEST_F(ExportTest, AFileNoProgramOpensStaysAndIsNamed)
{
    // The opener now reports that no program opened the file.
    openAnswer = false;
    DataGrid grid(dm.Connection(), bankSource());
    grid.reload();
    try {
        ExportGridToExcel(grid, u"بانک"_qs);
        ADD_FAILURE() << "no error";
    } catch (const GridExportError &error) {
        ASSERT_EQ(opened.size(), 1);
        // The error names the written file, and that file stays readable with all five rows.
        EXPECT_TRUE(error.message().contains(opened[0]));
        EXPECT_TRUE(error.message().contains(u"برنامه‌اي براي باز کردن آن پيدا نشد"_qs));
        EXPECT_EQ(ReadXlsx(opened[0]).lastRow, 5);
    }
}

TEST(GridSheetNameTest, CharactersASheetNameCannotHold)
{
    EXPECT_EQ(GridSheetName(u"بانک"_qs), u"بانک"_qs);
    // Characters a sheet name cannot hold become underscores. Names longer than 31 characters are
    // cut to 31, a blank name becomes Sheet1, and quotes at either end are dropped.
    EXPECT_EQ(GridSheetName(u"a/b:c*d?e[f]g\\h"_qs), u"a_b_c_d_e_f_g_h"_qs);
    EXPECT_EQ(GridSheetName(QString(40, u'x')), QString(31, u'x'));
    EXPECT_EQ(GridSheetName(u"  "_qs), u"Sheet1"_qs);
    EXPECT_EQ(GridSheetName(u"'q'"_qs), u"q"_qs);
}

} // namespace
