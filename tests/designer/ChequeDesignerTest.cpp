/*
 * Drives the cheque layout designer window end to end through Qt widget events and the layout
 * table. A fixture writes a 150 × 80 mm layout, a bank and two pictures into a test folder, then
 * opens the designer on that layout. Tests act on the window with synthetic mouse drags, key
 * strokes and named key commands. They then check its widgets and preview texts and, after
 * SaveLayout, the row read back from ChequeDefTable. Message boxes, the colour and printer dialogs
 * and the picture chooser are replaced by hooks that return queued answers and record what was
 * shown, and TearDown clears those queues and deletes any window still alive.
 */
#include "ui/designer/ChequeDesigner.h"
#include "designer/DesignerGeometry.h"

#include "ChequeTestFolder.h"
#include "PdfReadBack.h"
#include "cheque/ChequeColor.h"
#include "cheque/ChequePrintInputFor.h"
#include "cheque/ChequeTexts.h"
#include "cheque/DesignerMetrics.h"
#include "cheque/WrapToWidth.h"
#include "desktop/KeyCommandEvent.h"
#include "desktop/KeyboardLayout.h"
#include "platform/db/SqlQuery.h"
#include "platform/notify/BidiText.h"
#include "platform/notify/UserError.h"
#include "printing/LayoutPrinters.h"
#include "texts/PersianWords.h"
#include "ui/cheque/ChequePictureChooser.h"
#include "ui/kit/dialogs/MessDlgs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

using namespace DesignerGeometry;
using DesignerMetrics::pixelsOf;

namespace {

// The one layout row every test opens; other ids, such as 999 or kLayoutId + 1, stand for layouts
// that have no row or no remembered printer.
constexpr int kLayoutId = 41;
// Written both to the bank table and to the layout row, which is how the window title comes to
// show the bank's name.
constexpr int kBankCode = 17;

// A layout of 150 × 80 mm with the default items, a bank and a cheque
// picture in the picture folder; the designer opened on it as a host opens it.
class DesignerTest : public ::testing::Test
{
protected:
    // Builds the files and rows before any designer exists: the picture folder, the blank picture
    // and melli.jpg (both 300 × 160 white JPEGs), the bank, and a layout row with perfraj_visible
    // and ghalam_visible set.
    void SetUp() override
    {
        // QImage::save does not create folders, so ChequePic must exist before either picture is
        // written.
        QDir().mkpath(m_folder.path(u"ChequePic"_qs));
        QImage picture(300, 160, QImage::Format_RGB32);
        picture.fill(Qt::white);
        // A fatal failure in SetUp skips the test body, which matters because most checks assume
        // the 300 × 160 pictures are on disk.
        ASSERT_TRUE(picture.save(m_folder.path(u"ChequePic/"_qs + kBlankChequePicture), "JPEG"));
        ASSERT_TRUE(picture.save(m_folder.path(u"ChequePic/melli.jpg"_qs), "JPEG"));
        m_folder.addBank(kBankCode, u"بانک ملي"_qs);
        ChequeDef row = ChequeTestFolder::newLayout(kLayoutId, kBankCode, 150, 80);
        row.image_file = u"melli.jpg"_qs;
        row.perfraj_visible = true;
        row.ghalam_visible = true;
        // Tests that need other column values change this row with SQL before they call
        // openDesigner, so the window reads their values when it loads.
        ChequeDefTable::Insert(DM->Connection(), row);
        // The designer is the administrator's.
        DM->setCurrentUser(u"admin"_qs);
    }

    // m_window is a QPointer, so a window already destroyed (by the exit button's deferred delete
    // or by a test's own delete) reads as null here and the delete does nothing. Resetting
    // MsgDlgTesting drops any answers queued but not used, so they cannot answer a message in the
    // next test.
    void TearDown() override
    {
        delete m_window.data();
        MsgDlgTesting::reset();
    }

    // Opens the designer in a fixed order: load the row, lay out the canvas, and in print mode
    // hand over the cheque, all before show. In layout mode the test amount, payee and date are
    // set to zero and empty only after show, unlike openWithTestData, which gives them before
    // show.
    ChequeDesigner *openDesigner(bool printMode = false)
    {
        m_window = new ChequeDesigner;
        m_window->OpenDefinition(kLayoutId);
        m_window->PrepareCanvas(printMode);
        if (printMode) {
            // In print mode the cheque to print is built from the stored row and its stored
            // options, so the window has a cheque before it is shown.
            const ChequeDef layout = *ChequeDefTable::ReadById(DM->Connection(), kLayoutId);
            m_window->SetCheque(ChequePrintInputFor(layout, 0, QString(), QString(), ChequeOptions::Stored(layout)));
        }
        m_window->show();
        if (!printMode) {
            m_window->SetTestAmount(0);
            m_window->SetTestPayee(QString());
            m_window->SetTestDate(QString());
        }
        return m_window;
    }

    // The designer with the host's test data given before it is shown.
    ChequeDesigner *openWithTestData(Rials amount, const QString &payee, const QString &date)
    {
        // Amount, payee and date reach the window before show. Anything the window does on
        // showing, such as widening the amount in digits to its text, therefore already works on
        // them.
        m_window = new ChequeDesigner;
        m_window->OpenDefinition(kLayoutId);
        m_window->PrepareCanvas(false);
        m_window->SetTestAmount(amount);
        m_window->SetTestPayee(payee);
        m_window->SetTestDate(date);
        m_window->show();
        return m_window;
    }

    // Types `text` over what a box on the test-data page holds and confirms it.
    void typeTestData(const QString &box, const QString &text)
    {
        // Index 2 of PageControl is the test-data page; it must be current for its boxes to take
        // focus and key strokes.
        m_window->findChild<QTabWidget *>(u"PageControl"_qs)->setCurrentIndex(2);
        auto *edit = m_window->findChild<QLineEdit *>(box);
        edit->setFocus();
        // Select-all followed by Delete empties the box whatever formatting it holds (such as
        // "2,500,000"), so typed digits are not merged with the old ones.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        edit->home(false);
        QTest::keyClicks(edit, text);
        // Return is the confirmation that makes the window read the box; typing alone leaves the
        // amount and date previews as they were.
        QTest::keyClick(edit, Qt::Key_Return);
    }

    static ChequeItem stored(ChequeItemKind kind)
    {
        // Reads the row afresh on every call, so it reflects only what SaveLayout or another write
        // has put in the table, never the window's unsaved state.
        return ChequeDefTable::ReadById(DM->Connection(), kLayoutId)->item(kind);
    }

    // A press inside `item` at `at`, moves to `at` + `by` in two steps with
    // the button held, and the release there.
    static void drag(QWidget *item, QPoint at, QPoint by)
    {
        // The pointer's path on the screen is fixed at the press; the item
        // moves under it.
        const QPoint start = item->mapToGlobal(at);
        // Each event's global point is the press point moved by (local − at), so the pointer
        // follows a fixed screen path. Its local point is mapped back through the item as the item
        // now stands. Example: in a (40, 20) drag the first move reaches start + (20, 10); if the
        // item has followed it, the second move arrives at at + (20, 10) in local terms, the
        // distance still to go.
        auto send = [item, at, start](QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons held) {
            const QPoint global = start + (local - at);
            QMouseEvent event(type, QPointF(item->mapFromGlobal(global)), QPointF(global), button, held,
                              Qt::NoModifier);
            QApplication::sendEvent(item, &event);
        };
        // Press and release name the left button as the event's button; the moves name no button
        // but list it as held, which is how Qt reports a drag.
        send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, at + by / 2, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseMove, at + by, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, at + by, Qt::LeftButton, Qt::NoButton);
    }

    // A zero-length drag at the centre is a press and release without movement, which selects the
    // item without changing its geometry.
    static void click(QWidget *item) { drag(item, item->rect().center(), QPoint()); }

    // Holds the pictures and rows of the fixture's folder; m_folder.folder() is the root that the
    // missing-picture message names.
    ChequeTestFolder m_folder;
    // A guarded pointer, so tests and TearDown can tell whether the window has already deleted
    // itself.
    QPointer<ChequeDesigner> m_window;
};

TEST_F(DesignerTest, OpensAtThePapersSizeWithThePictureAndTheStoredLayout)
{
    ChequeDesigner *window = openDesigner();
    // 150 mm is 566.9 px and 80 mm is 302.4 px at 3.7795 px per mm, rounded to the 567 × 302
    // canvas at (24, 106). The window is 127 px wider than the canvas (567 + 127 = 694); the
    // paper-size test checks that same margin at 605 + 127.
    EXPECT_EQ(window->size(), QSize(694, 429));
    EXPECT_EQ(window->canvasRect(), QRect(24, 106, 567, 302));
    // The picture keeps its file's 300 × 160 pixels, not the canvas size.
    EXPECT_EQ(window->picture().size(), QSize(300, 160));
    EXPECT_EQ(window->windowTitle(), u"بانک ملي"_qs);
    EXPECT_TRUE(MsgDlgTesting::takeShownMessages().isEmpty());

    const ChequeDef layout = *ChequeDefTable::ReadById(DM->Connection(), kLayoutId);
    // For every item kind the widget takes its object name from ChequeItems(), its geometry from
    // the stored rectangle through ScreenRect, and its back colour from the row, and it is shown.
    for (const ChequeItemNames &names : ChequeItems()) {
        const DesignerItem *item = window->item(names.kind);
        EXPECT_EQ(item->objectName(), names.designerName.toString());
        EXPECT_EQ(item->geometry(), ScreenRect(layout.item(names.kind))) << item->objectName().toStdString();
        EXPECT_EQ(item->backColor(), layout.item(names.kind).backcolor);
        EXPECT_TRUE(item->isVisible()) << item->objectName().toStdString();
    }
    EXPECT_EQ(window->item(ChequeItemKind::AmountDigits)->itemFont().alignment, VisualSide::Left);
    EXPECT_EQ(window->item(ChequeItemKind::AmountDigits)->itemFont().color, 16777215);
    EXPECT_EQ(window->item(ChequeItemKind::PerforationAmount)->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(window->item(ChequeItemKind::Payee)->layoutDirection(), Qt::RightToLeft);

    // The window's own colour: red 62, green 109, blue 185.
    const QImage shot = window->grab().toImage();
    // x = 24 + 567 = 591 is the first column right of the canvas and shows the window's own
    // colour; (590, 407) is the canvas's bottom-right pixel, which lies on the white picture.
    EXPECT_EQ(shot.pixelColor(24 + 567, 200), QColor(62, 109, 185)); // between the canvas and the panel
    EXPECT_EQ(shot.pixelColor(24 + 566, 106 + 301), QColor(Qt::white));
}

TEST_F(DesignerTest, AMissingPictureIsToldAndTheBlankPictureTakesItsPlace)
{
    // The row is pointed at a file that is not in the picture folder before the window opens, so
    // loading meets the missing file.
    SqlQuery query(DM->Connection());
    query.prepare(u"update cheque_def set image_file = 'gone.jpg' where id = :id"_qs);
    query.bindValue(u":id"_qs, kLayoutId);
    query.exec();
    // One answer is queued for the single message shown while loading. The expected text runs the
    // full path through Isolated, so the path keeps its left-to-right order inside the
    // right-to-left sentence.
    MsgDlgTesting::setNextAnswer(mrOk);
    ChequeDesigner *window = openDesigner();
    const auto shown = MsgDlgTesting::takeShownMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text,
              u"فايل "_qs + Isolated(m_folder.folder() + u"ChequePic/gone.jpg"_qs)
                  + u"وجود ندارد، فايل خالي جايگزين شد"_qs);
    // The blank picture written in SetUp is also 300 × 160, so this size shows that a picture was
    // loaded in place of the missing one.
    EXPECT_EQ(window->picture().size(), QSize(300, 160));

    // Saving writes the blank picture's name into the row, so the substitution lasts beyond this
    // window.
    window->SaveLayout();
    EXPECT_EQ(ChequeDefTable::ReadById(DM->Connection(), kLayoutId)->image_file, kBlankChequePicture);
}

// A picture chosen with the box's ellipsis shows at once; the row takes it
// only when the layout is saved.
TEST_F(DesignerTest, AChosenPictureShowsAtOnceAndIsStoredBySaving)
{
    // The scan lies outside the picture folder and has an upper-case .BMP extension. After it is
    // chosen, the box names it scan.jpg and the canvas shows its 200 × 90 pixels at once.
    QTemporaryDir elsewhere;
    QImage scan(200, 90, QImage::Format_RGB32);
    scan.fill(Qt::cyan);
    ASSERT_TRUE(scan.save(elsewhere.filePath(u"scan.BMP"_qs), "BMP"));
    ChequeDesigner *window = openDesigner();
    // The chooser's answer is queued before the ellipsis action runs and is cleared afterwards, so
    // it cannot reach later tests.
    ChequePictureChooserTesting::setNextChoice(elsewhere.filePath(u"scan.BMP"_qs));
    window->findChild<QLineEdit *>(u"pictureBox"_qs)->findChild<QAction *>(u"pictureBoxEllipsis"_qs)->trigger();
    ChequePictureChooserTesting::reset();
    EXPECT_EQ(window->findChild<QLineEdit *>(u"pictureBox"_qs)->text(), u"scan.jpg"_qs);
    EXPECT_EQ(window->picture().size(), QSize(200, 90));
    // The choice lives only in the window until SaveLayout: the row still names melli.jpg and the
    // layout counts as unsaved.
    EXPECT_TRUE(window->HasUnsavedLayout());
    EXPECT_EQ(ChequeDefTable::ReadById(DM->Connection(), kLayoutId)->image_file, u"melli.jpg"_qs);
    window->SaveLayout();
    EXPECT_EQ(ChequeDefTable::ReadById(DM->Connection(), kLayoutId)->image_file, u"scan.jpg"_qs);
}

TEST_F(DesignerTest, AMissingLayoutOrTestDataBeforeLoadingAreRefused)
{
    // Built directly, without the fixture's helpers; no layout is ever loaded into this window.
    ChequeDesigner window;
    try {
        // Id 999 has no row, and the window throws UserError with kNoSuchChequeDef instead of
        // opening an empty layout.
        window.OpenDefinition(999);
        FAIL() << "no error";
    } catch (const UserError &error) {
        EXPECT_EQ(error.message(), kNoSuchChequeDef);
    }
    // Each test-data setter, and SetCheque, throws kChequeNotLoaded while no layout is loaded.
    // ADD_FAILURE, unlike FAIL, does not return, so the loop goes on to the remaining setters.
    for (const auto &setTestData : std::initializer_list<std::function<void()>>{
             [&] { window.SetTestAmount(1000); }, [&] { window.SetTestPayee(u"x"_qs); },
             [&] { window.SetTestDate(u"14030101"_qs); }, [&] { window.SetCheque(ChequePrintInput{}); }}) {
        try {
            setTestData();
            ADD_FAILURE() << "no error";
        } catch (const UserError &error) {
            EXPECT_EQ(error.message(), kChequeNotLoaded);
        }
    }
}

TEST_F(DesignerTest, SavingUntouchedWritesTheSameLayoutAndNoOtherColumn)
{
    SqlQuery query(DM->Connection());
    // toman and active get values the window does not show. The whole-row comparison then proves
    // that saving leaves columns it does not edit as they were.
    query.prepare(u"update cheque_def set toman = 1, active = 0 where id = :id"_qs);
    query.bindValue(u":id"_qs, kLayoutId);
    query.exec();
    const ChequeDef before = *ChequeDefTable::ReadById(DM->Connection(), kLayoutId);
    ChequeDesigner *window = openDesigner();
    // The save button is clicked, rather than SaveLayout called, and no message appears for an
    // untouched layout.
    QTest::mouseClick(window->findChild<QPushButton *>(u"saveButton"_qs), Qt::LeftButton);
    EXPECT_TRUE(MsgDlgTesting::takeShownMessages().isEmpty());
    ChequeDef after = *ChequeDefTable::ReadById(DM->Connection(), kLayoutId);
    // The paper settings come back as the lists store them.
    EXPECT_EQ(after.paper_type, u"A4"_qs);
    EXPECT_EQ(after.paper_orientation, u"l"_qs);
    // The whole row read before opening must equal the row after saving, so any drift from turning
    // millimetres into pixels and back would fail here.
    EXPECT_EQ(after, before);
}

TEST_F(DesignerTest, DraggingMovesAndResizesAnItemInWholePixels)
{
    ChequeDesigner *window = openDesigner();
    DesignerItem *payee = window->item(ChequeItemKind::Payee);
    const QRect loaded = payee->geometry();
    // The centre drag moves the payee by exactly (38, 19) and selects it; SelectedItem reports it
    // by its designer name "Vajh".
    drag(payee, payee->rect().center(), QPoint(38, 19));
    EXPECT_EQ(window->SelectedItem(), u"Vajh"_qs);
    EXPECT_TRUE(payee->isSelected());
    EXPECT_EQ(payee->geometry(), loaded.translated(38, 19));

    // The bottom-right corner widens and heightens the box; its corner stays.
    DesignerItem *amount = window->item(ChequeItemKind::AmountDigits);
    const QRect before = amount->geometry();
    // Pressing the box's last pixel grabs its bottom-right corner. 19 px is 5.03 mm, so the width
    // spin box now shows the earlier width plus about 5, which is 65.
    drag(amount, QPoint(amount->width() - 1, amount->height() - 1), QPoint(19, 8));
    EXPECT_EQ(amount->geometry(), QRect(before.topLeft(), before.size() + QSize(19, 8)));
    // Selecting a second item deselects the first; only one item is selected at a time.
    EXPECT_FALSE(payee->isSelected());
    EXPECT_EQ(window->SelectedItem(), u"AmtNum"_qs);
    EXPECT_EQ(window->findChild<QSpinBox *>(u"itemWidth"_qs)->value(), 65);

    // The left edge narrows the box from the left; its right edge stays.
    DesignerItem *date = window->item(ChequeItemKind::Date);
    const QRect dateBox = date->geometry();
    // A press at x = 0, halfway down the left edge, moves that edge by 19 px and leaves the right
    // edge in place.
    drag(date, QPoint(0, date->height() / 2), QPoint(19, 0));
    EXPECT_EQ(date->geometry(), dateBox.adjusted(19, 0, 0, 0));

    // Saving rounds each pixel position to whole millimetres. The payee's left of 10 mm is 38 px,
    // and 38 + 38 = 76 px is 20.1 mm, stored as 20. Its top of 23 mm is 87 px, and 87 + 19 = 106
    // px is 28.05 mm, stored as 28. The date gains about 5 mm on its left and loses the same from
    // its width.
    window->SaveLayout();
    EXPECT_EQ(stored(ChequeItemKind::Payee).left, 20);   // 10 mm + 38 px
    EXPECT_EQ(stored(ChequeItemKind::Payee).top, 28);    // 23 mm + 19 px
    EXPECT_EQ(stored(ChequeItemKind::Payee).width, 130); // unchanged
    EXPECT_EQ(stored(ChequeItemKind::AmountDigits).width, 65);
    EXPECT_EQ(stored(ChequeItemKind::AmountDigits).height, 7);
    EXPECT_EQ(stored(ChequeItemKind::Date).left, 15);
    EXPECT_EQ(stored(ChequeItemKind::Date).width, 20);
}

TEST_F(DesignerTest, AnItemDraggedLeftOfTheOriginSavesANegativeLeft)
{
    ChequeDesigner *window = openDesigner();
    DesignerItem *date = window->item(ChequeItemKind::Date);
    // The date starts at (38, 19) px; the move gives (−22, −11) px, which is −5.8 and −2.9 mm and
    // is stored rounded. The canvas origin does not clamp positions.
    drag(date, date->rect().center(), QPoint(-60, -30));
    window->SaveLayout();
    EXPECT_EQ(stored(ChequeItemKind::Date).left, -6); // 38 px − 60 px
    EXPECT_EQ(stored(ChequeItemKind::Date).top, -3);  // 19 px − 30 px
}

TEST_F(DesignerTest, CtrlArrowsMoveAndShiftArrowsResizeAsKeysAndAsForwardedNames)
{
    ChequeDesigner *window = openDesigner();
    DesignerItem *payee = window->item(ChequeItemKind::Payee);
    const QRect loaded = payee->geometry();

    // Without a selected item the strokes are taken and nothing moves.
    EXPECT_TRUE(SendKeyCommand(window, u"ctrl_right"_qs));
    QTest::keyClick(window->findChild<QLineEdit *>(u"descr"_qs), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(payee->geometry(), loaded);

    click(payee);
    // The keys go to whatever has focus after the click, or to the window when nothing has.
    QWidget *focused = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(focused, Qt::Key_Right, Qt::ControlModifier);
    QTest::keyClick(focused, Qt::Key_Left, Qt::ControlModifier);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(focused, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(focused, Qt::Key_Left, Qt::ShiftModifier);
    // Each stroke is one pixel: three Ctrl+Right and one Ctrl+Left move 2 px right, four
    // Shift+Down add 4 px of height, and one Shift+Left takes 1 px of width.
    EXPECT_EQ(payee->geometry(), QRect(loaded.topLeft() + QPoint(2, 0), loaded.size() + QSize(-1, 4)));

    // The same commands by name: three ctrl_down and one ctrl_up move 2 px down, ctrl_left brings
    // x back to +1, two shift_right leave the width at +1, and shift_up leaves the height at +3.
    // escape and f2 are taken but do not touch the geometry.
    for (const QString &name : {u"ctrl_down"_qs, u"ctrl_down"_qs, u"ctrl_down"_qs, u"ctrl_up"_qs, u"ctrl_left"_qs,
                                u"shift_right"_qs, u"shift_right"_qs, u"shift_up"_qs, u"escape"_qs, u"f2"_qs})
        EXPECT_TRUE(SendKeyCommand(window, name)) << name.toStdString();
    EXPECT_EQ(payee->geometry(), QRect(loaded.topLeft() + QPoint(1, 2), loaded.size() + QSize(1, 3)));
    // 19 + 3 = 22 px is 5.8 mm, and the height spin box shows it rounded to 6.
    EXPECT_EQ(window->findChild<QSpinBox *>(u"itemHeight"_qs)->value(), 6);

    // A plain arrow stays with the focused control.
    QTest::keyClick(focused, Qt::Key_Right);
    EXPECT_EQ(payee->geometry(), QRect(loaded.topLeft() + QPoint(1, 2), loaded.size() + QSize(1, 3)));

    window->SaveLayout();
    const ChequeItem saved = stored(ChequeItemKind::Payee);
    EXPECT_EQ(saved.left, 10);   // one pixel: the same millimetre
    EXPECT_EQ(saved.top, 24);    // 87 + 2 px = 89 px
    EXPECT_EQ(saved.width, 130); // 491 + 1 px
    EXPECT_EQ(saved.height, 6);  // 19 + 3 px = 22 px
}

TEST_F(DesignerTest, OptionBoxesFollowTheRowAndAreSaved)
{
    ChequeDesigner *window = openDesigner();
    auto *perforation = window->findChild<QCheckBox *>(u"perfrajBox"_qs);
    auto *slashes = window->findChild<QCheckBox *>(u"havaleBox"_qs);
    // The boxes start from the row: perfraj_visible was set in SetUp, and the toman and
    // date2_summary columns were left unset.
    EXPECT_TRUE(perforation->isChecked());
    EXPECT_FALSE(window->findChild<QCheckBox *>(u"tomanBox"_qs)->isChecked());
    EXPECT_FALSE(window->findChild<QCheckBox *>(u"summaryBox"_qs)->isChecked());
    // The tick stands at the box's right end, as the window reads right to left.
    auto tick = [](QCheckBox *box) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 8, box->height() / 2));
    };
    // Unticking perforation hides its item on the canvas at once, before any save.
    tick(perforation);
    EXPECT_FALSE(window->item(ChequeItemKind::PerforationAmount)->isVisible());
    // Ticking monthBox also ticks havaleBox; saving stores both, as date2_mah and havale_visible,
    // and leaves ghalam_visible as SetUp wrote it.
    tick(window->findChild<QCheckBox *>(u"monthBox"_qs));
    EXPECT_TRUE(slashes->isChecked());
    window->SaveLayout();
    const ChequeDef saved = *ChequeDefTable::ReadById(DM->Connection(), kLayoutId);
    EXPECT_FALSE(saved.perfraj_visible);
    EXPECT_TRUE(saved.date2_mah);
    EXPECT_TRUE(saved.havale_visible);
    EXPECT_TRUE(saved.ghalam_visible);
}

TEST_F(DesignerTest, TheExitButtonClosesAndDestroysTheWindowAndTellsTheHost)
{
    ChequeDesigner *window = openDesigner();
    // formClosed is the window's signal that it has closed; the spy counts how often it is
    // emitted.
    QSignalSpy closed(window, &ChequeDesigner::formClosed);
    QTest::mouseClick(window->findChild<QPushButton *>(u"exitButton"_qs), Qt::LeftButton);
    EXPECT_EQ(closed.count(), 1);
    // The window's deletion is deferred. Delivering the posted DeferredDelete events runs it now,
    // and the guarded pointer turning null shows the window is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_window.isNull());
}

TEST_F(DesignerTest, RulersAndTheStatusPaneFollowThePointerAndTheSelectedItem)
{
    ChequeDesigner *window = openDesigner();
    auto *status = window->findChild<QLabel *>(u"StatusPane"_qs);
    // Before the pointer moves, the status pane reads zero for both axes.
    EXPECT_EQ(status->text(), u"0.0 , 0.0"_qs);
    const DesignerRuler *across = window->horizontalRuler();
    const DesignerRuler *down = window->verticalRuler();
    // Both zero marks lie on the canvas origin.
    EXPECT_EQ(across->mapTo(window, QPoint(across->zero(), 0)).x(), 24);
    EXPECT_EQ(down->mapTo(window, QPoint(0, down->zero())).y(), 106);
    EXPECT_EQ(across->height(), 22);
    EXPECT_EQ(down->width(), 22);

    // 38 pixels right of and 19 below the paper's corner.
    QTest::mouseMove(window, QPoint(24 + 38, 106 + 19));
    // The pane shows the vertical distance first: 19 px is 5.03 mm and 38 px is 10.05 mm, with one
    // decimal. The rulers' markers are in centimetres, at 37.7953 px per cm.
    EXPECT_EQ(status->text(), u"5.0 , 10.1"_qs);
    EXPECT_NEAR(*across->marker(), 38 / 37.7953, 1e-9);
    EXPECT_NEAR(*down->marker(), 19 / 37.7953, 1e-9);

    // Over an item: the item's corner, wherever the pointer is on it.
    DesignerItem *payee = window->item(ChequeItemKind::Payee);
    // Over an item the pane shows the item's top-left corner, not the pointer's position: 87 px
    // down is 23.0 mm.
    QTest::mouseMove(payee, payee->rect().center());
    EXPECT_EQ(status->text(), u"23.0 , 10.1"_qs); // 87 px and 38 px

    // A Ctrl move sets the marker of its own direction to the item's edge.
    click(payee);
    // ctrl_down moves the payee from 87 to 88 px, and only the vertical marker follows its top
    // edge; ctrl_left then moves it from 38 to 37 px, and the horizontal marker follows.
    EXPECT_TRUE(SendKeyCommand(window, u"ctrl_down"_qs));
    EXPECT_NEAR(*down->marker(), 88 / 37.7953, 1e-9);
    EXPECT_NEAR(*across->marker(), 38 / 37.7953, 1e-9);
    EXPECT_TRUE(SendKeyCommand(window, u"ctrl_left"_qs));
    EXPECT_NEAR(*across->marker(), 37 / 37.7953, 1e-9);
}

TEST_F(DesignerTest, ANewPaperSizeResizesHostAndWindowAndReloadsTheStoredLayout)
{
    // The designer sits in a host widget inside a 1001 × 700 outer widget, so the test can watch
    // the host being resized and re-centred.
    QWidget outer;
    outer.resize(1001, 700);
    auto *host = new QWidget(&outer);
    m_window = new ChequeDesigner(host);
    m_window->OpenDefinition(kLayoutId);
    m_window->PrepareCanvas(false);
    m_window->show();
    outer.show();
    DesignerItem *payee = m_window->item(ChequeItemKind::Payee);
    const QRect stored = payee->geometry();
    drag(payee, payee->rect().center(), QPoint(40, 20));
    auto *toman = m_window->findChild<QCheckBox *>(u"tomanBox"_qs);
    toman->setChecked(true);

    auto *width = m_window->findChild<QSpinBox *>(u"paperWidth"_qs);
    // Entering 150, the width already stored, changes nothing: the unsaved drag and the ticked
    // Toman box survive.
    width->selectAll();
    QTest::keyClicks(width, u"150"_qs);
    QTest::keyClick(width, Qt::Key_Return);
    EXPECT_EQ(payee->geometry(), stored.translated(40, 20)); // the same size: nothing happens
    EXPECT_TRUE(toman->isChecked());

    width->selectAll();
    // 160 mm is 604.7 px, so the canvas is 605 px. The window and host grow around it (host 738 ×
    // 435), and the stored layout is reloaded. That reload drops the drag and the tick, while the
    // row keeps 150 until SaveLayout.
    QTest::keyClicks(width, u"160"_qs);
    QTest::keyClick(width, Qt::Key_Return);
    EXPECT_EQ(m_window->size(), QSize(605 + 127, 429));
    EXPECT_EQ(host->size(), QSize(605 + 24 + 101 + 8, 302 + 106 + 19 + 8));
    EXPECT_EQ(host->x(), 134); // (1001 − 605 − 24 − 101 − 2) / 2 = 134.5, to the even neighbour
    EXPECT_EQ(payee->geometry(), stored);
    EXPECT_FALSE(toman->isChecked());
    EXPECT_EQ(ChequeDefTable::ReadById(DM->Connection(), kLayoutId)->width, 150);

    m_window->SaveLayout();
    EXPECT_EQ(ChequeDefTable::ReadById(DM->Connection(), kLayoutId)->width, 160);
}

TEST_F(DesignerTest, SelectingAnItemShowsItsPropertiesAndAddsColoursNotInTheLists)
{
    ChequeDesigner *window = openDesigner();
    auto *back = window->findChild<QComboBox *>(u"backColor"_qs);
    auto *text = window->findChild<QComboBox *>(u"textColor"_qs);
    auto *endText = window->findChild<QLineEdit *>(u"endText"_qs);
    // Before any selection the back colour list has five entries and the text colour list has two.
    const int backEntries = back->count();
    ASSERT_EQ(backEntries, 5);
    ASSERT_EQ(text->count(), 2);

    // The amount in words: grey 5987163 is no entry of the back colours.
    click(window->item(ChequeItemKind::AmountWords));
    // A colour that matches no entry adds one entry holding it as data, and that entry becomes
    // current; the text colour 16777215 matches a listed entry.
    EXPECT_EQ(back->count(), backEntries + 1);
    EXPECT_EQ(back->currentText(), u"دلخواه"_qs);
    EXPECT_EQ(back->currentData().toLongLong(), 5987163);
    EXPECT_EQ(text->currentText(), u"سفيد"_qs);
    EXPECT_EQ(window->findChild<QComboBox *>(u"fontSize"_qs)->currentText(), u"8"_qs);
    EXPECT_TRUE(window->findChild<QToolButton *>(u"boldButton"_qs)->isChecked());
    EXPECT_TRUE(window->findChild<QToolButton *>(u"alignRight"_qs)->isChecked());
    EXPECT_TRUE(endText->isVisible());
    EXPECT_EQ(endText->text(), ChequeDefTable::ReadById(DM->Connection(), kLayoutId)->mablag_end);

    // The amount in digits has the same grey: the entry is there now.
    click(window->item(ChequeItemKind::AmountDigits));
    // Another item with the same colour reuses the added entry, so the count stays at six.
    EXPECT_EQ(back->count(), backEntries + 1);
    EXPECT_EQ(back->currentData().toLongLong(), 5987163);
    EXPECT_TRUE(window->findChild<QToolButton *>(u"alignLeft"_qs)->isChecked());

    // The date has no end text; "no colour" is an entry of the back colours.
    click(window->item(ChequeItemKind::Date));
    EXPECT_FALSE(endText->isVisible());
    EXPECT_EQ(back->currentText(), u"بي رنگ"_qs);
    // The added entry remains after an item with a listed colour is selected.
    EXPECT_EQ(back->count(), backEntries + 1);
}

// The item page: both colour lists have their label at their right and show
// «دلخواه» whole; the font list offers only fonts that write Persian.
TEST_F(DesignerTest, TheItemPageNamesItsColoursShowsThemWholeAndOffersPersianFonts)
{
    ChequeDesigner *window = openDesigner();
    click(window->item(ChequeItemKind::AmountWords));
    const struct
    {
        const char16_t *list;
        QString label;
    } colours[] = {{u"textColor", u"رنگ قلم :"_qs}, {u"backColor", u"رنگ زمينه :"_qs}};
    // Each colour list's label is found by its text among its parent's labels; it must share the
    // list's row and stand to its right.
    for (const auto &c : colours) {
        auto *list = window->findChild<QComboBox *>(QString::fromUtf16(c.list));
        ASSERT_NE(list, nullptr);
        const QLabel *label = nullptr;
        for (const QLabel *candidate : list->parentWidget()->findChildren<QLabel *>()) {
            if (candidate->text() == c.label)
                label = candidate;
        }
        ASSERT_NE(label, nullptr) << c.label.toStdString();
        EXPECT_EQ(label->y(), list->y());
        EXPECT_GT(label->x(), list->geometry().right());
        // As wide as Qt lays out its entries and «دلخواه».
        QComboBox probe;
        probe.setFont(list->font());
        // The probe copies icons as well as texts, since both count in its size hint; the real
        // list must be at least that wide so no entry is cut.
        for (int i = 0; i < list->count(); ++i)
            probe.addItem(list->itemIcon(i), list->itemText(i));
        probe.addItem(u"دلخواه"_qs);
        EXPECT_GE(list->width(), probe.sizeHint().width()) << c.label.toStdString();
    }

    // Every offered family supports the Arabic writing system, and no installed family without it
    // is offered, so the filter is checked in both directions.
    auto *fonts = window->findChild<QFontComboBox *>(u"fontName"_qs);
    ASSERT_NE(fonts, nullptr);
    ASSERT_GT(fonts->count(), 0);
    QStringList offered;
    for (int i = 0; i < fonts->count(); ++i) {
        offered.append(fonts->itemText(i));
        EXPECT_TRUE(QFontDatabase::writingSystems(fonts->itemText(i)).contains(QFontDatabase::Arabic))
            << fonts->itemText(i).toStdString();
    }
    for (const QString &family : QFontDatabase::families()) {
        if (!QFontDatabase::writingSystems(family).contains(QFontDatabase::Arabic)) {
            EXPECT_FALSE(offered.contains(family)) << family.toStdString();
        }
    }
}

// A change made on the item page to the selected item, and the font text
// saved for it.
TEST_F(DesignerTest, ChangesOnTheItemPageAreSavedInTheFontText)
{
    struct Case
    {
        const char *what;
        ChequeItemKind kind;
        std::function<void(ChequeDesigner *)> change;
        QString font;
    };
    // button and typeSize return actions bound to a widget name or a size, so each case carries
    // its change as one std::function.
    auto button = [](const char16_t *name) {
        return [name](ChequeDesigner *window) {
            QTest::mouseClick(window->findChild<QToolButton *>(QString::fromUtf16(name)), Qt::LeftButton);
        };
    };
    auto typeSize = [](const QString &size) {
        return [size](ChequeDesigner *window) {
            QLineEdit *edit = window->findChild<QComboBox *>(u"fontSize"_qs)->lineEdit();
            edit->selectAll();
            QTest::keyClicks(edit, size);
            QTest::keyClick(edit, Qt::Key_Return);
        };
    };
    // The saved font text is family, size, bold y or n, alignment L, C or R, and colour, as the
    // cases show. For example, releasing bold turns the date's y into n, and the black text colour
    // turns the amount in digits' colour into 0.
    const Case cases[] = {
        {"size typed, not in the list", ChequeItemKind::AmountWords, typeSize(u"13"_qs), u"Tahoma,13,y,R,16777215"_qs},
        {"size picked from the list", ChequeItemKind::Payee,
         [](ChequeDesigner *window) { QTest::keyClick(window->findChild<QComboBox *>(u"fontSize"_qs), Qt::Key_Down); },
         u"Tahoma,9,y,R,536870911"_qs},
        {"size that is no whole number", ChequeItemKind::Payee,
         [&](ChequeDesigner *window) {
             // 9.5 is refused with an error and the size box goes back to 8, so the saved text
             // keeps size 8. A failing ASSERT here returns only from the lambda.
             MsgDlgTesting::setNextAnswer(mrOk);
             typeSize(u"9.5"_qs)(window);
             const auto shown = MsgDlgTesting::takeShownMessages();
             ASSERT_EQ(shown.size(), 1);
             EXPECT_EQ(shown[0].kind, mtError);
             EXPECT_EQ(window->findChild<QComboBox *>(u"fontSize"_qs)->currentText(), u"8"_qs);
         },
         u"Tahoma,8,y,R,536870911"_qs},
        {"bold released", ChequeItemKind::Date, button(u"boldButton"), u"Tahoma,8,n,R,536870911"_qs},
        {"left", ChequeItemKind::AmountWords, button(u"alignLeft"), u"Tahoma,8,y,L,16777215"_qs},
        {"centre", ChequeItemKind::PerforationAmount, button(u"alignCenter"), u"Tahoma,8,y,C,16777215"_qs},
        {"right", ChequeItemKind::AmountDigits, button(u"alignRight"), u"Tahoma,8,y,R,16777215"_qs},
        {"text colour black", ChequeItemKind::AmountDigits,
         [](ChequeDesigner *window) { QTest::keyClick(window->findChild<QComboBox *>(u"textColor"_qs), Qt::Key_Up); },
         u"Tahoma,8,y,L,0"_qs},
    };
    // Each case opens a new window, changes one item and saves. The window is then deleted and the
    // row's items reset through ApplyDefaultItemLayout, so every case starts from the same stored
    // items.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ChequeDesigner *window = openDesigner();
        DesignerItem *item = window->item(c.kind);
        click(item);
        c.change(window);
        window->SaveLayout();
        EXPECT_EQ(stored(c.kind).font, c.font);
        delete m_window.data();
        ChequeDef row = *ChequeDefTable::ReadById(DM->Connection(), kLayoutId);
        row.ApplyDefaultItemLayout();
        ChequeDefTable::UpdateLayout(DM->Connection(), row);
    }
}

TEST_F(DesignerTest, TheAlignmentButtonsPlaceTheTextOnTheSideSeenOnTheScreen)
{
    ChequeDesigner *window = openDesigner();
    DesignerItem *digits = window->item(ChequeItemKind::AmountDigits); // right to left, its text is not
    click(digits);
    const struct
    {
        const char16_t *button;
        Qt::Alignment side;
    } sides[] = {{u"alignLeft", Qt::AlignLeft | Qt::AlignAbsolute},
                 {u"alignRight", Qt::AlignRight | Qt::AlignAbsolute},
                 {u"alignCenter", Qt::AlignHCenter}};
    for (const auto &side : sides) {
        QTest::mouseClick(window->findChild<QToolButton *>(QString::fromUtf16(side.button)), Qt::LeftButton);
        EXPECT_EQ(digits->alignment() & (Qt::AlignHorizontal_Mask | Qt::AlignAbsolute), side.side);
    }
    // The buttons stand on the screen in the order of their sides.
    const int left = window->findChild<QToolButton *>(u"alignLeft"_qs)->mapToGlobal(QPoint()).x();
    const int centre = window->findChild<QToolButton *>(u"alignCenter"_qs)->mapToGlobal(QPoint()).x();
    const int right = window->findChild<QToolButton *>(u"alignRight"_qs)->mapToGlobal(QPoint()).x();
    EXPECT_LT(left, centre);
    EXPECT_LT(centre, right);
}

TEST_F(DesignerTest, ColoursFromTheListsAndTheColourDialogReachTheItem)
{
    ChequeDesigner *window = openDesigner();
    QList<QColor> offered;
    QColor answer = QColor(10, 20, 30);
    // The colour dialog is replaced by a function that records the colour it was opened on and
    // returns answer; an invalid QColor stands for a cancelled dialog.
    window->setColorPicker([&](const QColor &current) {
        offered.append(current);
        return answer;
    });
    auto *back = window->findChild<QComboBox *>(u"backColor"_qs);
    DesignerItem *payee = window->item(ChequeItemKind::Payee);
    click(payee);

    QTest::mouseClick(window->findChild<QToolButton *>(u"backColorCustom"_qs), Qt::LeftButton);
    ASSERT_EQ(offered.size(), 1);
    EXPECT_FALSE(offered[0].isValid()); // the payee has no back colour
    EXPECT_EQ(back->currentText(), u"دلخواه"_qs);
    // Colours are stored as red + green × 256 + blue × 65536: 10 + 5120 + 1966080 = 1971210.
    const qint64 chosen = 10 + 20 * 256 + 30 * 65536;
    EXPECT_EQ(payee->backColor(), chosen);

    // Cancelled: nothing changes.
    answer = QColor();
    // The cancelled dialog returns an invalid colour, and the text colour stays kNoColor.
    QTest::mouseClick(window->findChild<QToolButton *>(u"textColorCustom"_qs), Qt::LeftButton);
    EXPECT_EQ(payee->itemFont().color, ChequeColor::kNoColor);

    // "No colour" picked from the list: no fill.
    back->setCurrentIndex(back->findText(u"سياه 2"_qs));
    // Key_Up moves the list one entry up; the item's back colour becomes that entry's data, and
    // SaveLayout stores it.
    QTest::keyClick(back, Qt::Key_Up); // the entry above, "خاکستري"
    EXPECT_EQ(payee->backColor(), 8421504);
    window->SaveLayout();
    EXPECT_EQ(stored(ChequeItemKind::Payee).backcolor, 8421504);
}

TEST_F(DesignerTest, TypingAnEndTextWritesItsColumnAtOnce)
{
    ChequeDesigner *window = openDesigner();
    // A test payee is set first so the payee preview has text for the end text to follow.
    window->SetTestPayee(u"علي"_qs);
    const QString before = ChequeDefTable::ReadById(DM->Connection(), kLayoutId)->vajh_end;
    const QString amountEnd = ChequeDefTable::ReadById(DM->Connection(), kLayoutId)->mablag_end;
    DesignerItem *payee = window->item(ChequeItemKind::Payee);
    click(payee);
    // Every keystroke in endText writes vajh_end to the row at once, without SaveLayout, and
    // leaves the other end-text column, mablag_end, alone.
    auto *endText = window->findChild<QLineEdit *>(u"endText"_qs);
    endText->setFocus();
    endText->end(false);
    QTest::keyClick(endText, Qt::Key_X);
    EXPECT_EQ(ChequeDefTable::ReadById(DM->Connection(), kLayoutId)->vajh_end, before + u"x"_qs);
    QTest::keyClick(endText, Qt::Key_Y);
    EXPECT_EQ(ChequeDefTable::ReadById(DM->Connection(), kLayoutId)->vajh_end, before + u"xy"_qs);
    EXPECT_EQ(ChequeDefTable::ReadById(DM->Connection(), kLayoutId)->mablag_end, amountEnd);

    // Leaving the box shows the payee with its end text.
    QTest::keyClick(endText, Qt::Key_Return);
    // After Return the payee preview is the test payee followed by the end text as stored.
    EXPECT_EQ(payee->text(), u"علي"_qs + before + u"xy"_qs);

    // A move saved afterwards keeps the end text; the end text alone asks nothing.
    EXPECT_FALSE(window->HasUnsavedLayout());
    // Ctrl+Right sent to the window moves the selected payee and makes the layout unsaved; the
    // save that follows writes the row again and keeps vajh_end as typed.
    QTest::keyClick(window, Qt::Key_Right, Qt::ControlModifier);
    window->SaveLayout();
    EXPECT_EQ(ChequeDefTable::ReadById(DM->Connection(), kLayoutId)->vajh_end, before + u"xy"_qs);
}

TEST_F(DesignerTest, LeavingWithUnsavedChangesAsksInLayoutModeOnly)
{
    // Both the question's exact text and its Yes, No and Cancel buttons are checked.
    const QString question = u"سند تغيير کرده و ذخيره نشده است ، ايا ذخيره شود؟"_qs;
    const double storedLeft = stored(ChequeItemKind::Payee).left;
    const struct
    {
        const char *what;
        bool printMode;
        std::optional<ModalResult> answer;
        bool closed;
        double savedLeft;
    } cases[] = {
        {"yes: saves and leaves", false, mrYes, true, storedLeft + 11},
        {"no: leaves without saving", false, mrNo, true, storedLeft},
        {"cancel: stays", false, mrCancel, false, storedLeft},
        {"print mode: leaves without asking", true, std::nullopt, true, storedLeft},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ChequeDesigner *window = openDesigner(c.printMode);
        DesignerItem *payee = window->item(ChequeItemKind::Payee);
        // A drag of pixelsOf(11) makes the layout unsaved in both modes; after a save it shows up
        // as storedLeft + 11.
        drag(payee, payee->rect().center(), QPoint(pixelsOf(11), 0));
        ASSERT_TRUE(window->HasUnsavedLayout());
        QSignalSpy closedSpy(window, &ChequeDesigner::formClosed);
        if (c.answer)
            MsgDlgTesting::setNextAnswer(*c.answer);
        QTest::mouseClick(window->findChild<QPushButton *>(u"exitButton"_qs), Qt::LeftButton);
        const auto shown = MsgDlgTesting::takeShownMessages();
        if (c.answer) {
            ASSERT_EQ(shown.size(), 1);
            EXPECT_EQ(shown[0].text, question);
            EXPECT_EQ(shown[0].buttons, (MsgDlgButtons{mbYes, mbNo, mbCancel}));
        } else {
            EXPECT_TRUE(shown.isEmpty());
        }
        EXPECT_EQ(closedSpy.count(), c.closed ? 1 : 0);
        EXPECT_EQ(window->isVisible(), !c.closed);
        EXPECT_EQ(stored(ChequeItemKind::Payee).left, c.savedLeft);
        // After posted deletions run, the window is gone only if it closed. The explicit delete
        // then removes a window that Cancel left open, and the payee's left is written back so the
        // next case starts from storedLeft.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(m_window.isNull(), c.closed);
        delete m_window.data();
        ChequeDef row = *ChequeDefTable::ReadById(DM->Connection(), kLayoutId);
        row.item(ChequeItemKind::Payee).left = storedLeft;
        ChequeDefTable::UpdateLayout(DM->Connection(), row);
    }
}

TEST_F(DesignerTest, AnUnsavedPaperSizeAsksAndASavedLayoutDoesNot)
{
    // Changing the paper width alone makes the layout unsaved. Once SaveLayout runs, the exit
    // button hides the window without asking.
    ChequeDesigner *window = openDesigner();
    auto *width = window->findChild<QSpinBox *>(u"paperWidth"_qs);
    width->selectAll();
    QTest::keyClicks(width, u"160"_qs);
    QTest::keyClick(width, Qt::Key_Return);
    EXPECT_TRUE(window->HasUnsavedLayout());
    window->SaveLayout();
    EXPECT_FALSE(window->HasUnsavedLayout());
    QTest::mouseClick(window->findChild<QPushButton *>(u"exitButton"_qs), Qt::LeftButton);
    EXPECT_TRUE(MsgDlgTesting::takeShownMessages().isEmpty());
    EXPECT_FALSE(window->isVisible());
}

} // namespace

TEST_F(DesignerTest, TheTestDataPageDrivesThePreviewsAndIsHiddenInPrintMode)
{
    {
        // In print mode the test-data tab is hidden. That window is deleted at once, so the
        // layout-mode window opened next replaces it in m_window.
        ChequeDesigner *window = openDesigner(true);
        EXPECT_FALSE(window->findChild<QTabWidget *>(u"PageControl"_qs)->isTabVisible(2));
        delete window;
    }
    ChequeDesigner *window = openDesigner();
    auto *pages = window->findChild<QTabWidget *>(u"PageControl"_qs);
    EXPECT_TRUE(pages->isTabVisible(2));
    EXPECT_EQ(pages->tabText(2), u"اطلاعات تستي"_qs);
    const ChequeDef row = *ChequeDefTable::ReadById(DM->Connection(), kLayoutId);

    typeTestData(u"testAmount"_qs, u"2500000"_qs);
    // After Return the amount box shows thousands separators and TestAmount holds the number. The
    // digits and perforation previews append their own end-text columns to that text.
    EXPECT_EQ(window->findChild<QLineEdit *>(u"testAmount"_qs)->text(), u"2,500,000"_qs);
    EXPECT_EQ(window->TestAmount(), 2500000);
    const QString words = PersianWords::AmountToWords(u"2500000").trimmed();
    EXPECT_EQ(window->AmountWords(), words);
    EXPECT_EQ(window->item(ChequeItemKind::AmountDigits)->text(), u"2,500,000"_qs + row.mablag2_end);
    EXPECT_EQ(window->item(ChequeItemKind::PerforationAmount)->text(), u"2,500,000"_qs + row.perfraj_end);
    const DesignerItem *amountWords = window->item(ChequeItemKind::AmountWords);
    // The words preview joins the words, a fixed currency word and the trimmed mablag_end, wrapped
    // to the item's width and font by WrapToWidth.
    EXPECT_EQ(
        amountWords->text(),
        WrapToWidth(words + u" ريال "_qs + row.mablag_end.trimmed(), amountWords->width(), amountWords->font()).text);

    // The date box shows its slashes; the words follow the date options.
    typeTestData(u"testDate"_qs, u"14030512"_qs);
    // The date is kept as the typed digits and shown in the Date item with slashes. Date2 shows
    // what DesignerDateWords builds from the date and the row's four date2 options.
    EXPECT_EQ(window->TestDate(), u"14030512"_qs);
    EXPECT_EQ(window->item(ChequeItemKind::Date)->text(), u"1403/05/12"_qs);
    const auto dateWords = [&](bool summary) {
        return ChequeTexts::DesignerDateWords(u"14030512"_qs, summary, row.date2_roz, row.date2_mah, row.date2_sal);
    };
    EXPECT_EQ(window->DateWords(), dateWords(row.date2_summary));
    EXPECT_EQ(window->item(ChequeItemKind::Date2)->text(), dateWords(row.date2_summary));
    auto *summary = window->findChild<QCheckBox *>(u"summaryBox"_qs);
    // Ticking summaryBox flips the summary flag; Date2 is rebuilt with it. The EXPECT_NE shows the
    // two word forms differ, so the check can fail.
    QTest::mouseClick(summary, Qt::LeftButton, {}, QPoint(summary->width() - 8, summary->height() / 2));
    ASSERT_NE(summary->isChecked(), row.date2_summary);
    EXPECT_NE(dateWords(true), dateWords(false));
    EXPECT_EQ(window->item(ChequeItemKind::Date2)->text(), dateWords(!row.date2_summary));

    // An impossible date is refused and the date kept; the box keeps what
    // was typed, chosen, with the cursor in it.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    MsgDlgTesting::setNextAnswer(mrOk);
    // Month 13 and day 90 are refused with one message; the previous date stays, and the box keeps
    // "1403/13/90" selected with focus.
    typeTestData(u"testDate"_qs, u"14031390"_qs);
    EXPECT_EQ(MsgDlgTesting::takeShownMessages().size(), 1);
    EXPECT_EQ(window->TestDate(), u"14030512"_qs);
    EXPECT_EQ(window->item(ChequeItemKind::Date)->text(), u"1403/05/12"_qs);
    auto *dateBox = window->findChild<QLineEdit *>(u"testDate"_qs);
    EXPECT_EQ(QApplication::focusWidget(), dateBox);
    EXPECT_EQ(dateBox->selectedText(), u"1403/13/90"_qs);
    // The valid date is typed again so the page is in a known state before the payee checks.
    typeTestData(u"testDate"_qs, u"14030512"_qs);

    // The payee follows every keystroke.
    auto *payee = window->findChild<QPlainTextEdit *>(u"testPayee"_qs);
    // The payee preview updates on each keystroke with no Return, and shows no message.
    payee->setFocus();
    QTest::keyClicks(payee, u"Ali"_qs);
    EXPECT_EQ(window->TestPayee(), u"Ali"_qs);
    EXPECT_EQ(window->item(ChequeItemKind::Payee)->text(), u"Ali"_qs + row.vajh_end);
    EXPECT_TRUE(MsgDlgTesting::takeShownMessages().isEmpty());
}

// The test amount takes at most the fifteen digits the words spell.
TEST_F(DesignerTest, TheTestAmountRefusesASixteenthDigit)
{
    ChequeDesigner *window = openDesigner();
    // An answer ready, should a message come.
    MsgDlgTesting::setNextAnswer(mrOk);
    // Sixteen nines are typed, and the sixteenth digit is silently refused.
    typeTestData(u"testAmount"_qs, u"9999999999999999"_qs);
    EXPECT_TRUE(MsgDlgTesting::takeShownMessages().isEmpty());
    // Drops the queued answer, which no message used.
    MsgDlgTesting::reset();
    // Fifteen nines show grouped in threes; TestAmount compares equal to the double
    // 999999999999999.
    EXPECT_EQ(window->findChild<QLineEdit *>(u"testAmount"_qs)->text(), u"999,999,999,999,999"_qs);
    EXPECT_EQ(window->TestAmount(), 999999999999999.0);
    EXPECT_EQ(window->AmountWords(), PersianWords::AmountToWords(u"999999999999999").trimmed());
}

TEST_F(DesignerTest, TheTomanBoxRefusesAnAmountNotInTensAndAThreeLineText)
{
    ChequeDesigner *window = openDesigner();
    // The trimmed mablag_end closes every amount-words text below.
    const QString end = ChequeDefTable::ReadById(DM->Connection(), kLayoutId)->mablag_end.trimmed();
    auto *toman = window->findChild<QCheckBox *>(u"tomanBox"_qs);
    ASSERT_FALSE(toman->isChecked());
    DesignerItem *amountWords = window->item(ChequeItemKind::AmountWords);
    const auto tick = [&] {
        QTest::mouseClick(toman, Qt::LeftButton, {}, QPoint(toman->width() - 8, toman->height() / 2));
    };
    const auto wrapped = [&](const QString &text) {
        return WrapToWidth(text, amountWords->width(), amountWords->font()).text;
    };

    // 1000000005 ends in 5, so ticking Toman shows one message, the box stays unticked and the
    // preview keeps the rial-only text.
    typeTestData(u"testAmount"_qs, u"1000000005"_qs);
    MsgDlgTesting::setNextAnswer(mrOk);
    tick();
    auto shown = MsgDlgTesting::takeShownMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text, u"معادل تومان براي مبلغ زماني عمل ميکند که آخرين رقم مبلغ صفر باشد"_qs);
    EXPECT_FALSE(toman->isChecked());
    EXPECT_EQ(amountWords->text(), wrapped(PersianWords::AmountToWords(u"1000000005").trimmed() + u" ريال "_qs + end));

    // 1000000000 ends in 0, so ticking is accepted with no message. The text then adds the words
    // of 100000000, the amount divided by ten, after the rial words; a second tick unticks it
    // again.
    typeTestData(u"testAmount"_qs, u"1000000000"_qs);
    tick();
    EXPECT_TRUE(MsgDlgTesting::takeShownMessages().isEmpty());
    EXPECT_TRUE(toman->isChecked());
    const QString tomanText = PersianWords::AmountToWords(u"1000000000").trimmed() + u" ريال معادل "_qs
        + PersianWords::AmountToWords(u"100000000").trimmed() + u" تومان "_qs + end;
    EXPECT_EQ(amountWords->text(), wrapped(tomanText));
    tick();
    EXPECT_FALSE(toman->isChecked());

    // In a narrow box the same Toman text needs three lines and is refused.
    amountWords->resize(140, amountWords->height());
    ASSERT_GT(WrapToWidth(tomanText, amountWords->width(), amountWords->font()).lines, 2);
    MsgDlgTesting::setNextAnswer(mrOk);
    tick();
    shown = MsgDlgTesting::takeShownMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text, u"عدد بزرگ بوده و با تبديل به تومان فضاي سه خطي نياز دارد ، تبديل به تومان ممکن نيست"_qs);
    EXPECT_FALSE(toman->isChecked());
    EXPECT_EQ(amountWords->text(), wrapped(PersianWords::AmountToWords(u"1000000000").trimmed() + u" ريال "_qs + end));
}

TEST_F(DesignerTest, ShowingWidensTheAmountInDigitsToItsTextOnce)
{
    SqlQuery query(DM->Connection());
    // A 10 mm amount-in-digits box is too narrow for "1,000,000,000" plus its end text.
    query.prepare(u"update cheque_def set mablag2_width = 10 where id = :id"_qs);
    query.bindValue(u":id"_qs, kLayoutId);
    query.exec();
    MsgDlgTesting::setNextAnswer(mrOk);
    // Showing the window with this data widens the box once and shows one message. The new width
    // is the ceiling of the displayed text's width in the item's font, and x keeps the stored
    // position, so the box grows to the right.
    ChequeDesigner *window = openWithTestData(1000000000, u"Ali"_qs, u"14030512"_qs);
    const auto shown = MsgDlgTesting::takeShownMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text, u"طول محل پيش بيني شده براي مبلغ به عدد کم بود ، نرم افزار بصورت هوشمند افزايش داد"_qs);
    const DesignerItem *digits = window->item(ChequeItemKind::AmountDigits);
    const double text = DesignerMetrics::textWidth(digits->font(), digits->text());
    EXPECT_EQ(digits->width(), int(std::ceil(text)));
    EXPECT_EQ(digits->x(), ScreenRect(stored(ChequeItemKind::AmountDigits)).x());
    // The previews show the host's data.
    EXPECT_EQ(window->findChild<QLineEdit *>(u"testAmount"_qs)->text(), u"1,000,000,000"_qs);
    EXPECT_EQ(window->findChild<QPlainTextEdit *>(u"testPayee"_qs)->toPlainText(), u"Ali"_qs);
    EXPECT_EQ(window->item(ChequeItemKind::Date)->text(), u"1403/05/12"_qs);
    EXPECT_EQ(window->item(ChequeItemKind::Date2)->text(), window->DateWords());
    // The date given before the window showed is in words as the layout's
    // options say, not as the option boxes stood before they were placed.
    const ChequeDef layout = *ChequeDefTable::ReadById(DM->Connection(), kLayoutId);
    EXPECT_EQ(window->DateWords(),
              ChequeTexts::DesignerDateWords(u"14030512"_qs, layout.date2_summary, layout.date2_roz, layout.date2_mah,
                                             layout.date2_sal));
    // PrintInput carries the same date words the window shows.
    EXPECT_EQ(window->PrintInput().dateWords, window->DateWords());

    window->SaveLayout();
    // Saving stores the widened width, which is more than the 10 mm written above.
    EXPECT_GT(stored(ChequeItemKind::AmountDigits).width, 10);
}

TEST_F(DesignerTest, APrinterChosenForALayoutIsRememberedForItAndForgottenWhenItGoes)
{
    QTemporaryDir config;
    // Settings written in INI format at user scope land in a temporary folder for this test.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
    ChequeDesigner *window = openWithTestData(2500000, u"Ali"_qs, u"14030512"_qs);
    QList<ChequeOutput> printed;
    // The first hook is left null; the second receives the output of each printed cheque, which is
    // collected in printed.
    window->setPrintHooks(nullptr,
                          [&](const ChequePrintInput &, const ChequeOutput &output) { printed.append(output); });
    QStringList asked;
    std::optional<ChequeDesigner::ChosenOutput> answer;
    // The chooser stub records the printer the dialog was opened on and returns answer; nullopt
    // stands for a cancelled dialog.
    window->setPrinterChooser([&](const QString &current) {
        asked.append(current);
        return answer;
    });
    auto *choose = window->findChild<QPushButton *>(u"choosePrinterButton"_qs);
    ASSERT_NE(choose, nullptr);

    // The dialog cancelled prints nothing and changes nothing; the dialog
    // opens on the default printer.
    QTest::mouseClick(choose, Qt::LeftButton);
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_EQ(asked, QStringList{QString()});
    EXPECT_EQ(RememberedPrinter(kLayoutId), QString());

    // A printer chosen prints there and stays the layout's, for the next
    // print and for the next dialog, but not another layout's.
    // (The test machine has no such printer: the status line's naming of it
    // is refused once the host's hook has taken the cheque.)
    const auto chooseAnsweringErrors = [&] {
        // Queues one OK for a possible error and drops it afterwards if it was not used.
        MsgDlgTesting::setNextAnswer(mrOk);
        QTest::mouseClick(choose, Qt::LeftButton);
        MsgDlgTesting::reset();
    };
    // With the flag true the chosen printer prints once and is remembered for kLayoutId only; the
    // next dialog opens on it.
    answer = ChequeDesigner::ChosenOutput{ChequeOutput::toPrinter(u"Office_Laser"_qs), true};
    chooseAnsweringErrors();
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].kind, ChequeOutput::Kind::Printer);
    EXPECT_EQ(printed[0].target, u"Office_Laser"_qs);
    EXPECT_EQ(RememberedPrinter(kLayoutId), u"Office_Laser"_qs);
    EXPECT_EQ(RememberedPrinter(kLayoutId + 1), QString());
    chooseAnsweringErrors();
    EXPECT_EQ(asked.last(), u"Office_Laser"_qs);

    // A file chosen in the dialog takes that printing only.
    answer = ChequeDesigner::ChosenOutput{ChequeOutput::toPdf(config.filePath(u"once.pdf"_qs)), false};
    QTest::mouseClick(choose, Qt::LeftButton);
    EXPECT_EQ(printed.last().kind, ChequeOutput::Kind::Pdf);
    EXPECT_EQ(RememberedPrinter(kLayoutId), u"Office_Laser"_qs);

    // The print button goes to the remembered printer while the system has
    // it, and to the default one once it is gone.
    EXPECT_EQ(LayoutOutput(kLayoutId, {u"Other"_qs, u"Office_Laser"_qs}).target, u"Office_Laser"_qs);
    EXPECT_EQ(LayoutOutput(kLayoutId, {u"Other"_qs}).target, QString());
    RememberPrinter(kLayoutId, QString());
    EXPECT_EQ(RememberedPrinter(kLayoutId), QString());
}

TEST_F(DesignerTest, ThePrintButtonPrintsWhereTheDesignerShowsWithTheEditedDate)
{
    // The cheque's own paper; the date in digits filled, so that its box
    // shows on the page.
    ChequeDef row = *ChequeDefTable::ReadById(DM->Connection(), kLayoutId);
    // Custom paper in landscape; the Date item gets the fill kDateFill so its box can be found by
    // colour in the rendered PDF.
    row.paper_type = u"Custom"_qs;
    row.paper_orientation = u"l"_qs;
    constexpr qint64 kDateFill = 0xC0E0FF;
    row.item(ChequeItemKind::Date).backcolor = kDateFill;
    ChequeDefTable::UpdateLayout(DM->Connection(), row);
    ChequeDesigner *window = openWithTestData(2500000, u"Ali"_qs, u"14030512"_qs);
    // The date moved and saved, the test date edited.
    DesignerItem *date = window->item(ChequeItemKind::Date);
    // The date is moved by (37, −7) and saved, then the test date is edited without saving. The
    // print must use both the saved position and the edited date.
    drag(date, date->rect().center(), QPoint(37, -7));
    window->SaveLayout();
    typeTestData(u"testDate"_qs, u"14030620"_qs);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"cheque.pdf"_qs);
    // Printing goes to a PDF file, and the notice label stays empty until something has been
    // printed.
    window->setPrintOutput(ChequeOutput::toPdf(pdf));
    auto *notice = window->findChild<QLabel *>(u"PrintNotice"_qs);
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->text().isEmpty());
    QTest::mouseClick(window->findChild<QPushButton *>(u"printButton"_qs), Qt::LeftButton);
    EXPECT_TRUE(MsgDlgTesting::takeShownMessages().isEmpty());
    // The status line says where the cheque went.
    EXPECT_TRUE(notice->text().contains(pdf) && notice->text().contains(u"نوشته شد"_qs))
        << notice->text().toStdString();
    EXPECT_TRUE(notice->isVisible());

    // Converts an item's window geometry to millimetres from kCanvasOrigin at 3.77953 px per mm.
    // The box found at 300 dpi must match the on-screen box to within 0.3 mm on each side and in
    // size.
    const auto millimetres = [](const QWidget *item) {
        const double mmPerPixel = 1 / 3.77953;
        return QRectF((item->x() - kCanvasOrigin.x()) * mmPerPixel, (item->y() - kCanvasOrigin.y()) * mmPerPixel,
                      item->width() * mmPerPixel, item->height() * mmPerPixel);
    };
    const QRectF shown = millimetres(date);
    constexpr int kDpi = 300;
    const std::optional<QRectF> printed =
        PdfReadBack::colorBox(PdfReadBack::render(pdf, kDpi), ChequeColor::toQColor(kDateFill), kDpi);
    ASSERT_TRUE(printed);
    EXPECT_NEAR(printed->left(), shown.left(), 0.3);
    EXPECT_NEAR(printed->top(), shown.top(), 0.3);
    EXPECT_NEAR(printed->width(), shown.width(), 0.3);
    EXPECT_NEAR(printed->height(), shown.height(), 0.3);

    const PdfReadBack::Page page = PdfReadBack::readText(pdf);
    // The text inside the on-screen date rectangle is the edited date with slashes. The edited
    // date's words, built with the row's options, appear as a line of the PDF.
    EXPECT_EQ(PdfReadBack::textIn(page, shown), u"1403/06/20"_qs);
    // The words of the edited date, on the line of the date in words.
    EXPECT_TRUE(PdfReadBack::lines(pdf).contains(window->DateWords()))
        << PdfReadBack::lines(pdf).join(u'|').toStdString();
    EXPECT_EQ(
        window->DateWords(),
        ChequeTexts::DesignerDateWords(u"14030620"_qs, row.date2_summary, row.date2_roz, row.date2_mah, row.date2_sal));
}

TEST_F(DesignerTest, TheTestPayeeSwitchesTheKeyboardToPersian)
{
    ChequeDesigner *window = openDesigner();
    // The keyboard is switched away from Persian first. Focusing testPayee on the test-data page
    // must switch it back within 2000 ms, while qWaitFor keeps processing events.
    Lang().setFarsiLang(false);
    auto *payee = window->findChild<QPlainTextEdit *>(u"testPayee"_qs);
    ASSERT_NE(payee, nullptr);
    window->findChild<QTabWidget *>(u"PageControl"_qs)->setCurrentIndex(2);
    payee->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([] { return Lang().FarsiLang(); }, 2000));
    // The window is deleted here, so TearDown later finds a null pointer.
    delete window;
}

// The pages read from the right: a label stands at the right of its box, and
// the alignment buttons keep the sides they stand for.
TEST_F(DesignerTest, ThePagesAboveTheCanvasReadFromTheRight)
{
    ChequeDesigner *window = openDesigner();
    auto *descr = window->findChild<QLineEdit *>(u"descr"_qs);
    ASSERT_NE(descr, nullptr);
    const QLabel *descrLabel = nullptr;
    // The description label is found by how its text starts. It must stand right of its box, and
    // the box must reach into the right half of the page.
    for (const QLabel *label : descr->parentWidget()->findChildren<QLabel *>()) {
        if (label->text().startsWith(u"شرح چک"_qs))
            descrLabel = label;
    }
    ASSERT_NE(descrLabel, nullptr);
    EXPECT_GT(descrLabel->geometry().left(), descr->geometry().right());
    EXPECT_GT(descr->geometry().right(), descr->parentWidget()->width() / 2) << "the first field stands at the right";

    const auto *left = window->findChild<QWidget *>(u"alignLeft"_qs);
    const auto *center = window->findChild<QWidget *>(u"alignCenter"_qs);
    const auto *right = window->findChild<QWidget *>(u"alignRight"_qs);
    ASSERT_TRUE(left && center && right);
    // Compared by x(), the alignment buttons stand in the order left, centre, right.
    EXPECT_LT(left->x(), center->x());
    EXPECT_LT(center->x(), right->x());
}

// Labels wider than their drawn places (a wide Persian font) push what
// follows them along the row: no label covers a box, and every box is whole
// inside its page.
TEST_F(DesignerTest, LabelsInAWideFontOverlapNothing)
{
    const QFont previous = QApplication::font();
    QFont wide = previous;
    // The window is built while the application font is 1.4 times its usual size, and the font is
    // restored at once so later tests use the usual size. The checks then read the geometry the
    // pages were given.
    wide.setPointSizeF(previous.pointSizeF() * 1.4);
    QApplication::setFont(wide);
    ChequeDesigner *window = openDesigner();
    QApplication::setFont(previous);
    auto *pages = window->findChild<QTabWidget *>(u"PageControl"_qs);
    // Each page is checked over its direct children only. Every label must be at least as wide as
    // its size hint, and no two shown children may intersect; hidden children take no place and
    // are left out.
    for (int index = 0; index < pages->count(); ++index) {
        const QWidget *page = pages->widget(index);
        const QList<QWidget *> children = page->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        for (const QWidget *child : children) {
            if (const auto *label = qobject_cast<const QLabel *>(child)) {
                EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
            }
            for (const QWidget *other : children) {
                if (other != child && !other->isHidden() && !child->isHidden()) {
                    EXPECT_FALSE(child->geometry().intersects(other->geometry()))
                        << index << " " << child->objectName().toStdString() << " / "
                        << other->objectName().toStdString();
                }
            }
        }
    }
}
