// The printers' calibration window and the print log window as a person
// uses them.

#include "ChequeTestFolder.h"

#include "data/grid/GridTableModel.h"
#include "platform/fonts/FontSubstitutions.h"
#include "printing/CalibrationPage.h"
#include "printing/PrintLog.h"
#include "printing/PrinterOffsets.h"
#include "ui/kit/dialogs/MessDlgs.h"
#include "ui/kit/grid/DataGrid.h"
#include "ui/printing/InstalmentDialog.h"
#include "ui/printing/PrintLogWindow.h"
#include "ui/printing/PrinterCalibrationWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Drives the printer calibration window, the instalment dialog and the print log window through
// real key and mouse events against a test cheque folder. Before each test, SetUp adds bank 1 and
// stores cheque layout 5, which the calibration marks and the recorded prints refer to. Each
// window goes through show(), which sizes it, waits until it is exposed and only then runs its
// show step. Message boxes never block: a test queues the answer with MsgDlgTesting::setNextAnswer
// before clicking, reads what was shown through shownTexts, and TearDown clears both so nothing
// carries into the next test.
class PrintingWindowsTest : public ::testing::Test
{
protected:
    // Runs once for the whole suite, before any window of any test is built, rather than once per
    // test.
    static void SetUpTestSuite() { registerFontSubstitutions(); }
    void SetUp() override
    {
        folder.addBank(1, u"ملي"_qs);
        ChequeDefTable::Insert(DM->Connection(), ChequeTestFolder::newLayout(5, 1, 175, 80));
    }
    // Clears queued answers and captured messages so a test that fails midway cannot hand them to
    // the next one.
    void TearDown() override { MsgDlgTesting::reset(); }

    template <typename Window>
    static void show(Window &window)
    {
        // A fixed size, set before showing, gives every test the same window geometry.
        window.resize(1280, 1000);
        window.show();
        // A failed ASSERT here only returns from show(); the calling test goes on and then fails
        // on its own checks.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Runs only after the window is exposed, which the wait above guarantees.
        window.runShowStep();
    }
    static QStringList shownTexts()
    {
        QStringList texts;
        // takeShownMessages empties the captured list, so each call counts only the messages shown
        // since the previous call.
        for (const auto &shown : MsgDlgTesting::takeShownMessages())
            texts.append(shown.text);
        return texts;
    }

    ChequeTestFolder folder;
};

TEST_F(PrintingWindowsTest, TheCalibrationWindowShowsTheTypedOffsetAndKeepsItForThePrinter)
{
    PrinterCalibrationWindow window;
    show(window);
    QComboBox *printers = window.printerBox();
    ASSERT_GE(printers->count(), 1);
    // The test expects the last printer entry to be the PDF output, which has no stored offset yet
    // and so shows "0.0".
    printers->setCurrentIndex(printers->count() - 1);
    EXPECT_EQ(window.device(), kPdfOutput);
    EXPECT_EQ(window.xEditor()->text(), u"0.0"_qs);

    // The picture: the first cross where the typed offset moves it.
    const auto crossIsDark = [&](QPointF offsetMm) {
        const QImage picture = window.preview()->pixmap().toImage();
        // The picture spans 297 mm across. For example, 1188 pixels gives 4 pixels per mm, so a
        // first mark at (20, 30) mm with offset (3, -2.5) is checked at pixel (92, 110).
        const double perMm = picture.width() / 297.0;
        const QPoint at =
            ((CalibrationMarks(*ChequeDefTable::ReadById(DM->Connection(), 5)).first().paperMm + offsetMm) * perMm)
                .toPoint();
        // Looks at the 3x3 block around the point so rounding in toPoint cannot miss a thin line;
        // a grey level below 200 counts as dark.
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                if (qGray(picture.pixel(at + QPoint(dx, dy))) < 200)
                    return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(crossIsDark({0, 0}));
    window.xEditor()->selectAll();
    QTest::keyClicks(window.xEditor(), u"3"_qs);
    window.yEditor()->selectAll();
    QTest::keyClicks(window.yEditor(), u"-2.5"_qs);
    EXPECT_TRUE(crossIsDark({3, -2.5}));
    // The old spot turning light shows the cross moved, not that a second cross was drawn.
    EXPECT_FALSE(crossIsDark({0, 0}));

    MsgDlgTesting::setNextAnswer(mrOk);
    QTest::mouseClick(window.saveButton(), Qt::LeftButton);
    EXPECT_EQ(shownTexts().size(), 1);
    // The offset is kept in tenths of a millimetre: 3 mm becomes 30 and -2.5 mm becomes -25.
    EXPECT_EQ(ReadPrinterOffset(DM->Connection(), kPdfOutput), (PrinterOffset{30, -25}));
    EXPECT_TRUE(window.storedLabel()->text().contains(u"3.0"_qs)) << window.storedLabel()->text().toStdString();

    // Beyond a centimetre: refused, the stored offset kept.
    window.xEditor()->selectAll();
    // Typing 12 after selectAll replaces the x value with 12 mm, past the 10 mm limit, so the
    // preview shows the limit as text instead of a picture.
    QTest::keyClicks(window.xEditor(), u"12"_qs);
    EXPECT_TRUE(window.preview()->text().contains(u"10 ميليمتر"_qs)) << window.preview()->text().toStdString();
    MsgDlgTesting::setNextAnswer(mrOk);
    QTest::mouseClick(window.saveButton(), Qt::LeftButton);
    const QStringList told = shownTexts();
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.first().contains(u"10 ميليمتر"_qs)) << told.first().toStdString();
    // The refused save leaves the earlier offset of 30, -25 stored.
    EXPECT_EQ(ReadPrinterOffset(DM->Connection(), kPdfOutput), (PrinterOffset{30, -25}));
}

// "چاپ صفحه تنظيم" says in the window's status line where the page went.
TEST_F(PrintingWindowsTest, TheCalibrationPageSaysWhereItWent)
{
    PrinterCalibrationWindow window;
    show(window);
    // findData picks the PDF entry by its item data, whatever its position in the box.
    window.printerBox()->setCurrentIndex(window.printerBox()->findData(kPdfOutput));
    ASSERT_EQ(window.device(), kPdfOutput);
    EXPECT_TRUE(window.statusLine()->text().isEmpty());
    const QString pdf = folder.path(u"calibration.pdf"_qs);
    // The print button opens a modal file dialog while the click is still being delivered. This
    // timer checks every 20 ms for that dialog, selects the path, accepts it, and stops itself so
    // it acts only once.
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            answer.stop();
            dialog->selectFile(pdf);
            static_cast<QDialog *>(dialog)->accept();
        }
    });
    answer.start();
    QTest::mouseClick(window.printButton(), Qt::LeftButton);
    // Stopped again here in case no dialog ever appeared.
    answer.stop();
    ASSERT_TRUE(QFileInfo::exists(pdf));
    EXPECT_TRUE(shownTexts().isEmpty());
    EXPECT_TRUE(window.statusLine()->isVisible());
    EXPECT_TRUE(window.statusLine()->text().contains(pdf) && window.statusLine()->text().contains(u"صفحه تنظيم"_qs))
        << window.statusLine()->text().toStdString();
}

// The instalments' total takes at most the fifteen digits the words spell,
// typed with or without grouping, and is split to the Rial.
TEST_F(PrintingWindowsTest, TheInstalmentTotalRefusesASixteenthDigit)
{
    InstalmentDialog dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Three instalments, so each total below is split three ways.
    dialog.countBox()->setValue(3);
    const struct
    {
        // kept is the editor text after typing; first is the amount the table shows for the first
        // instalment.
        QString typed, kept, first;
    } cases[] = {
        {u"9999999999999999"_qs, u"999999999999999"_qs, u"333,333,333,333,333"_qs},
        {u"100,000,000,000,000,0"_qs, u"100,000,000,000,000,"_qs, u"33,333,333,333,334"_qs},
        {u"۱۰۰۰۰۰۰۰۰۰۰۰۰۰۰۰"_qs, u"۱۰۰۰۰۰۰۰۰۰۰۰۰۰۰"_qs, u"33,333,333,333,334"_qs},
    };
    for (const auto &c : cases) {
        QLineEdit *total = dialog.totalEditor();
        total->setFocus();
        total->clear();
        // Sends one key event per character so the editor judges each character as typed, the way
        // a person enters it, rather than taking the whole string through setText.
        for (const QChar digit : c.typed)
            QTest::sendKeyEvent(QTest::Click, total, Qt::Key_unknown, QString(digit), Qt::NoModifier);
        EXPECT_EQ(total->text(), c.kept) << c.typed.toStdString();
        ASSERT_EQ(dialog.table()->rowCount(), 3) << c.typed.toStdString();
        // 100,000,000,000,000 is 3 x 33,333,333,333,333 plus 1, and the first row takes the
        // leftover Rial, giving ...334. The first case divides evenly.
        EXPECT_EQ(dialog.table()->item(0, 2)->text(), c.first);
    }
}

TEST_F(PrintingWindowsTest, ThePrintLogListsEveryPrintNewestFirst)
{
    // The first print below refers to cheque 140300001, so that cheque_book row is inserted first.
    SqlQuery cheque(DM->Connection());
    cheque.prepare(
        u"insert into cheque_book (id, chq_no, amount, vajh, bank_id) values ('140300001', '1', 1000, 'الف', 1)"_qs);
    cheque.exec();
    // Recorded first, so it gets key 1. Its offset of 15, -8 tenths of a millimetre is shown as
    // "1.5, -0.8".
    RecordPrint(DM->Connection(),
                {u"140300001"_qs,
                 5,
                 1000,
                 u"الف"_qs,
                 u"HP"_qs,
                 {false, true, false, true},
                 {15, -8},
                 PrintSource::Designer,
                 u"admin"_qs,
                 u"14030512"_qs,
                 u"10:00:00"_qs});
    // A print with no cheque id, no options, no offset and no user, recorded second.
    RecordPrint(DM->Connection(),
                {QString(),
                 5,
                 2000,
                 u"ب"_qs,
                 u"cheques.pdf"_qs,
                 {},
                 {},
                 PrintSource::Cli,
                 QString(),
                 u"14030513"_qs,
                 u"09:00:00"_qs});
    // Recorded last, at the latest date and time, so it must head the newest-first list.
    RecordPrint(DM->Connection(),
                {QString(),
                 5,
                 3000,
                 u"پ"_qs,
                 u"HP"_qs,
                 {true, false, true, false},
                 {},
                 PrintSource::Batch,
                 QString(),
                 u"14030513"_qs,
                 u"09:30:00"_qs});
    PrintLogWindow window;
    show(window);
    DataGrid *grid = window.grid();
    ASSERT_EQ(grid->gridModel()->rowCount(), 3);
    // Row 0 holds key 3, the print recorded last.
    EXPECT_EQ(grid->gridModel()->keyAt(0).toInt(), 3);
    ASSERT_TRUE(grid->setCurrentKey(1));
    EXPECT_EQ(grid->currentValue(u"offset"_qs).toString(), u"1.5, -0.8"_qs);
    EXPECT_EQ(grid->currentValue(u"source_name"_qs).toString(), u"طراح چک"_qs);
    // The option boxes by the captions the print windows give them.
    const struct
    {
        int key;
        QString options;
    } printed[] = {
        {1, u"حواله کرد، فاقد قلم خوردگي"_qs},
        {2, QString()},
        {3, u"معادل به تومان، پرفراژ ديده شود"_qs},
    };
    for (const auto &print : printed) {
        ASSERT_TRUE(grid->setCurrentKey(print.key));
        EXPECT_EQ(grid->currentValue(u"options"_qs).toString(), print.options) << print.key;
    }
}

} // namespace
