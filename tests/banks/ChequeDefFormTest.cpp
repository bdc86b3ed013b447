// The cheque definitions as a person uses them: a definition entered with
// keys, the checks before saving, deleting, the list report, the picture
// chooser, the designer opened on its page, used and closed again, and a
// layout exported to a file and imported again.

#include "PdfReadBack.h"
#include "RegisterWindowTest.h"

#include "cheque/ChequeDefTable.h"
#include "data/DataModule.h"
#include "desktop/HelpTopics.h"
#include "desktop/KeyCommandEvent.h"
#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"
#include "platform/notify/PlainMessage.h"
#include "texts/Clock.h"
#include "ui/banks/ChequeLayoutImportDialog.h"
#include "ui/banks/ChequeLayoutsWindow.h"
#include "ui/cheque/ChequePictureChooser.h"
#include "ui/designer/ChequeDesigner.h"
#include "ui/kit/dialogs/MessDlgs.h"
#include "ui/kit/grid/DataGrid.h"
#include "ui/kit/grid/GridOperations.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// Answers the modal windows a click opens, one step for each in turn; each
// step closes the window it is given (else it is closed after the step).
class ModalAnswers
{
public:
    // Polls every 20 ms for the active modal widget and hands it to the next step. A click that
    // opens a modal dialog does not return until that dialog closes, and timers still fire inside
    // the dialog's event loop. A tick does nothing when no modal is up or no steps are left.
    explicit ModalAnswers(QList<std::function<void(QWidget *)>> steps)
        : m_steps(std::move(steps))
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QPointer<QWidget> modal = QApplication::activeModalWidget();
            if (!modal || m_steps.isEmpty())
                return;
            // The step is removed before it runs, so a step that fails early still counts as
            // answered. The QPointer becomes null if the step destroyed the widget, so the check
            // below never touches a deleted dialog.
            m_steps.takeFirst()(modal);
            // A step that failed must not leave the test waiting.
            if (modal && modal->isVisible())
                modal->close();
        });
        m_timer.start();
    }
    // The number of steps still waiting; tests expect 0 after the click, meaning each expected
    // dialog appeared.
    int unanswered() const { return int(m_steps.size()); }

private:
    QList<std::function<void(QWidget *)>> m_steps;
    // The timer is a member, so polling ends when the ModalAnswers object goes out of scope.
    QTimer m_timer;
};

// A file dialog's answer: the file chosen.
std::function<void(QWidget *)> chooseFile(const QString &path)
{
    // The step fails if the modal is not a file dialog, or if no box named fileNameEdit is found
    // in it.
    return [path](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        // Typed, as a person would: an open dialog selects a file it has
        // listed only once its folder has been read.
        auto *name = dialog->findChild<QLineEdit *>(u"fileNameEdit"_qs);
        ASSERT_NE(name, nullptr);
        name->setText(path);
        static_cast<QDialog *>(dialog)->accept();
    };
}

// Seeds banks 1, 2 and 3. The picture chooser's test state is reset before and after each test, so
// a choice queued by one test does not reach another.
class ChequeDefFormTest : public RegisterWindowTest<ChequeLayoutsWindow>
{
protected:
    void SetUp() override
    {
        RegisterWindowTest::SetUp();
        ChequePictureChooserTesting::reset();
        exec(u"insert into bank (bank_code, bank_name, active) values (1, 'ملي', 1), (2, 'ملت', 1), (3, 'سپه', 1)"_qs);
    }

    void TearDown() override
    {
        RegisterWindowTest::TearDown();
        ChequePictureChooserTesting::reset();
    }

    // A stored definition with the default layout.
    void addDefinition(int id, int bankCode, const QString &descr, double width = 175, double height = 80)
    {
        // Builds the row as the program does for a new one, stamped with user x and a fixed day.
        // It applies the default item layout for the given size and inserts the row directly,
        // without going through the window's checks.
        ChequeDef row = ChequeDef::NewRow(u"x"_qs, u"14000101"_qs);
        row.id = id;
        row.bank_code = bankCode;
        row.descr = descr;
        row.width = width;
        row.height = height;
        row.ApplyDefaultItemLayout();
        ChequeDefTable::Insert(DM->Connection(), row);
    }
    int definitionCount()
    {
        SqlQuery query(DM->Connection());
        query.prepare(u"select count(*) from cheque_def"_qs);
        return query.next() ? query.value(0).toInt() : -1;
    }

    // Types into a box as a keyboard does, over what it holds.
    static void type(QLineEdit *box, const QString &text)
    {
        // Focus, select all and Delete empty the box. Each letter is then sent as a key event that
        // carries only text.
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        for (const QChar letter : text)
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(letter), Qt::NoModifier);
    }
    // Enters a definition's boxes in the order of the page, leaving each with
    // Enter as a user does.
    void enter(ChequeLayoutsWindow &window, const QString &code, const QString &width, const QString &height)
    {
        // The boxes are visited in page order and each one is left with Return, so the window's
        // handling on leaving a box runs as it would for a user. For example, leaving the bank
        // code box rewrites the description.
        for (const auto &[box, text] : {std::pair{window.bankCodeEditor(), code},
                                        {window.widthEditor(), width},
                                        {window.heightEditor(), height}}) {
            type(box, text);
            QTest::keyClick(box, Qt::Key_Return);
        }
    }
};

TEST_F(ChequeDefFormTest, ANewDefinitionIsEnteredWithTheNextIdAndTheDefaultLayout)
{
    // Ids 3 and 7 are stored and then 7 is deleted, so the largest id present is 3 and the deleted
    // 7 is not counted.
    addDefinition(3, 3, u"چک سپه"_qs);
    addDefinition(7, 2, u"چک ملت"_qs);
    exec(u"delete from cheque_def where id = 7"_qs);
    ChequeLayoutsWindow &window = open();
    EXPECT_EQ(window.currentPage(), 0);
    EXPECT_EQ(window.grid()->currentIndex().column(), 0); // the "شماره" column

    command(u"insert"_qs);
    EXPECT_EQ(window.mode(), u'i');
    EXPECT_EQ(window.currentPage(), 1);
    // Insert opens page 1 with the focus on the picture box, which holds the empty-picture file
    // name. The bank label shows its placeholder until a code is entered.
    EXPECT_EQ(QApplication::focusWidget(), window.pictureEditor());
    EXPECT_EQ(window.pictureEditor()->text(), u"خالي.jpg"_qs);
    EXPECT_EQ(window.bankNameLabel()->text(), u"نام بانک"_qs);
    // While inserting, New is disabled and Save and Design are enabled.
    EXPECT_FALSE(window.button(RegisterCommand::New)->isEnabled());
    EXPECT_TRUE(window.button(RegisterCommand::Save)->isEnabled());
    EXPECT_TRUE(window.button(RegisterCommand::Design)->isEnabled());

    // A description typed first is replaced at each change of bank.
    type(window.descriptionEditor(), u"چک من"_qs);
    // Entering bank 1 replaces the description typed before it with one built from the bank name.
    // Changing to bank 2 and leaving with Tab replaces it again.
    enter(window, u"1"_qs, u"180"_qs, u"81"_qs);
    EXPECT_EQ(window.bankNameLabel()->text(), u"ملي"_qs);
    EXPECT_EQ(window.descriptionEditor()->text(), u"چک ملي"_qs);
    type(window.bankCodeEditor(), u"2"_qs);
    QTest::keyClick(window.bankCodeEditor(), Qt::Key_Tab);
    EXPECT_EQ(window.descriptionEditor()->text(), u"چک ملت"_qs);

    command(u"ctrl_s"_qs);
    EXPECT_TRUE(shownTexts().isEmpty());
    EXPECT_EQ(window.mode(), u'g');
    // The largest id + 1, although 4 to 6 are free.
    const std::optional<ChequeDef> saved = ChequeDefTable::ReadById(DM->Connection(), 4);
    // The saved row must equal a fresh row made for the logged-in user and the test day, with the
    // entered values and the default layout, so no other column was changed.
    ASSERT_TRUE(saved);
    ChequeDef expected = ChequeDef::NewRow(u"admin"_qs, u"14030512"_qs);
    expected.id = 4;
    expected.bank_code = 2;
    expected.descr = u"چک ملت"_qs;
    expected.width = 180;
    expected.height = 81;
    expected.ApplyDefaultItemLayout();
    EXPECT_EQ(*saved, expected);
    EXPECT_EQ(window.grid()->currentKey().toInt(), 4);
    EXPECT_TRUE(m_plainMessages.isEmpty());
}

TEST_F(ChequeDefFormTest, NewOnAnEmptyTableGivesIdOne)
{
    ChequeLayoutsWindow &window = open();
    QTest::mouseClick(window.button(RegisterCommand::New), Qt::LeftButton);
    enter(window, u"3"_qs, u"175"_qs, u"80"_qs);
    QTest::mouseClick(window.button(RegisterCommand::Save), Qt::LeftButton);
    // With no rows, the first id is 1, and the description is built from bank 3's name.
    ASSERT_TRUE(ChequeDefTable::ReadById(DM->Connection(), 1));
    EXPECT_EQ(ChequeDefTable::ReadById(DM->Connection(), 1)->descr, u"چک سپه"_qs);
}

// Each check in its order: its message, the box that gets the focus, and the
// window still inserting with what was typed.
TEST_F(ChequeDefFormTest, TheChecksBeforeSavingRefuseInTheirOrder)
{
    addDefinition(5, 1, u"چک ملي"_qs);
    ChequeLayoutsWindow &window = open();
    // Each case gives the code, width, height and description, the one message expected, and the
    // box that must get the focus. A code of spaces counts as missing, and so does an empty width,
    // which is treated as under 60. A bank that already has a definition is refused with a message
    // naming that definition's id (5).
    const struct
    {
        QString code, width, height, descr;
        QString message;
        QLineEdit *(ChequeLayoutsWindow::*focus)() const;
    } cases[] = {
        {u"   "_qs, u"175"_qs, u"80"_qs, u"چک"_qs, u"کد بانک بايد وارد شود"_qs, &ChequeLayoutsWindow::bankCodeEditor},
        {u"2"_qs, u"175"_qs, u"80"_qs, u"  "_qs, u"شرح را وارد کنيد مثلا : چک ملي"_qs,
         &ChequeLayoutsWindow::descriptionEditor},
        {u"99"_qs, u"175"_qs, u"80"_qs, u"چک"_qs, u"کد بانک وجود ندارد"_qs, &ChequeLayoutsWindow::bankCodeEditor},
        {u"1"_qs, u"175"_qs, u"80"_qs, u"چک"_qs, u"براي بانک مورد نظر قبلا چک تعريف شده است\nشماره : 5"_qs,
         &ChequeLayoutsWindow::bankCodeEditor},
        {u"2"_qs, u"59"_qs, u"80"_qs, u"چک"_qs, u"طول چک نميتواند کمتر از 60 ميليمتر باشد"_qs,
         &ChequeLayoutsWindow::widthEditor},
        {u"2"_qs, u""_qs, u"80"_qs, u"چک"_qs, u"طول چک نميتواند کمتر از 60 ميليمتر باشد"_qs,
         &ChequeLayoutsWindow::widthEditor},
        {u"2"_qs, u"60"_qs, u"49"_qs, u"چک"_qs, u"عرض چک نميتواند کمتر از 50 ميليمتر باشد"_qs,
         &ChequeLayoutsWindow::heightEditor},
    };
    command(u"insert"_qs);
    for (const auto &c : cases) {
        enter(window, c.code, c.width, c.height);
        // The description is typed after enter(), because leaving the bank code box rewrites the
        // description.
        type(window.descriptionEditor(), c.descr);
        MsgDlgTesting::setNextAnswer(mrOk);
        command(u"ctrl_s"_qs);
        EXPECT_EQ(shownTexts(), QStringList{c.message});
        // Calls the member-function pointer to get the box that should now hold the focus.
        EXPECT_EQ(QApplication::focusWidget(), (window.*c.focus)()) << c.message.toStdString();
        EXPECT_EQ(window.mode(), u'i');
        EXPECT_EQ(window.currentPage(), 1);
        // The typed width survives the refusal, showing that the boxes keep what was entered.
        EXPECT_EQ(window.widthEditor()->text(), c.width);
    }
    // Only the seeded definition 5 is stored, so none of the refused saves wrote a row.
    EXPECT_EQ(definitionCount(), 1);

    // 60 by 50 is the smallest cheque.
    enter(window, u"2"_qs, u"60"_qs, u"50"_qs);
    // 60 by 50 passes. With 5 as the largest id, the new row gets id 6.
    command(u"ctrl_s"_qs);
    EXPECT_TRUE(shownTexts().isEmpty());
    ASSERT_TRUE(ChequeDefTable::ReadById(DM->Connection(), 6));
    EXPECT_EQ(ChequeDefTable::ReadById(DM->Connection(), 6)->width, 60);
    EXPECT_EQ(ChequeDefTable::ReadById(DM->Connection(), 6)->height, 50);
}

TEST_F(ChequeDefFormTest, ADefinitionABankAccountUsesIsNotDeletedAndNoKeepsTheRest)
{
    addDefinition(1, 1, u"چک ملي"_qs);
    addDefinition(2, 2, u"چک ملت"_qs);
    // Account 12 refers to definition 1 through chq_id, so deleting definition 1 is refused with a
    // message naming the account. Definition 2 is unused, so deleting it only asks for
    // confirmation.
    exec(u"insert into bank_acc (bank_acc, descr, acc_no, bank_code, chq_id) values (12, 'جاري', '0101-55', 1, 1)"_qs);
    ChequeLayoutsWindow &window = open();
    ASSERT_TRUE(window.grid()->setCurrentKey(1));
    MsgDlgTesting::setNextAnswer(mrOk);
    command(u"ctrl_delete"_qs);
    EXPECT_EQ(shownTexts(),
              QStringList{u"اين نوع چک در حساب بانکي استفاده شده ، قابل حذف نمي باشد\nشماره : 12\n"
                          u"شماره حساب : 0101-55\nشرح : جاري"_qs});
    EXPECT_EQ(definitionCount(), 2);

    ASSERT_TRUE(window.grid()->setCurrentKey(2));
    MsgDlgTesting::setNextAnswer(mrNo);
    QTest::mouseClick(window.button(RegisterCommand::Delete), Qt::LeftButton);
    EXPECT_EQ(shownTexts(), QStringList{u"آيا مطمئن هستيد؟"_qs});
    EXPECT_EQ(definitionCount(), 2);
    MsgDlgTesting::setNextAnswer(mrYes);
    command(u"ctrl_delete"_qs);
    EXPECT_EQ(definitionCount(), 1);
    EXPECT_FALSE(ChequeDefTable::ReadById(DM->Connection(), 2));
}

TEST_F(ChequeDefFormTest, TheListLeavesOutADefinitionWhoseBankIsGoneAndShowsTheBankName)
{
    addDefinition(1, 1, u"چک ملي"_qs);
    addDefinition(2, 2, u"چک ملت"_qs);
    // The bank is deleted without going through the window's checks. The list then drops
    // definition 1, whose bank is gone, while cheque_def still holds both rows.
    ExecuteUnchecked(DM->Connection(), u"delete from bank where bank_code = 1"_qs);
    ChequeLayoutsWindow &window = open();
    EXPECT_EQ(window.grid()->model()->rowCount(), 1);
    EXPECT_EQ(window.grid()->currentKey().toInt(), 2);
    EXPECT_EQ(window.grid()->currentValue(u"bank_name"_qs).toString(), u"ملت"_qs);
    EXPECT_EQ(window.bankNameLabel()->text(), u"ملت"_qs);
    EXPECT_EQ(definitionCount(), 2);
}

TEST_F(ChequeDefFormTest, KeyNamesActAsTheWindowsOwnKeys)
{
    addDefinition(1, 1, u"چک ملي"_qs);
    ChequeLayoutsWindow &window = open();
    // On the list page, these named commands leave the window in grid mode on page 0.
    for (const QString &name : {u"escape"_qs, u"f2"_qs, u"return"_qs, u"shift_left"_qs}) {
        command(name);
        EXPECT_EQ(window.mode(), u'g') << name.toStdString();
        EXPECT_EQ(window.currentPage(), 0) << name.toStdString();
    }
    // A real F2 key press on the grid does not start editing either.
    QTest::keyClick(window.grid(), Qt::Key_F2);
    EXPECT_EQ(window.mode(), u'g');

    // Ctrl+P prints the list of definitions with no print button showing.
    EXPECT_FALSE(window.button(RegisterCommand::Print)->isVisible());
    EXPECT_TRUE(opensPreview([&] { command(u"ctrl_p"_qs); }));

    // "AddNew" is New on any page, but never over a row being entered.
    command(u"AddNew"_qs);
    EXPECT_EQ(window.mode(), u'i');
    type(window.descriptionEditor(), u"چک نو"_qs);
    // A second AddNew during the insert keeps the description already typed.
    command(u"AddNew"_qs);
    EXPECT_EQ(window.descriptionEditor()->text(), u"چک نو"_qs);

    // Closing with the row unsaved asks; Cancel keeps it, No drops it.
    MsgDlgTesting::setNextAnswer(mrCancel);
    EXPECT_FALSE(window.close());
    EXPECT_EQ(shownTexts(), QStringList{u"سند تغيير کرده و ذخيره نشده است ، ايا ذخيره شود؟"_qs});
    EXPECT_EQ(window.descriptionEditor()->text(), u"چک نو"_qs);
    // No discards the unsaved row and closes the window, leaving only the seeded definition.
    MsgDlgTesting::setNextAnswer(mrNo);
    EXPECT_TRUE(window.close());
    EXPECT_EQ(definitionCount(), 1);
    EXPECT_TRUE(m_plainMessages.isEmpty());
}

TEST_F(ChequeDefFormTest, ToolbarCaptionsTooltipsExcelAndHelp)
{
    ChequeLayoutsWindow &window = open();
    const struct
    {
        RegisterCommand command;
        QString caption, tooltip;
    } buttons[] = {
        {RegisterCommand::New, u"جديد"_qs, u"Insert"_qs},     {RegisterCommand::Design, u"تنظيم چک"_qs, u"Ctrl+C"_qs},
        {RegisterCommand::Delete, u"حذف"_qs, u"Ctrl+Del"_qs}, {RegisterCommand::Save, u"ذخيره"_qs, u"Ctrl+S"_qs},
        {RegisterCommand::Cancel, u"انصراف"_qs, u"Esc"_qs},   {RegisterCommand::Excel, u"Excel"_qs, u"Ctrl+E"_qs},
        {RegisterCommand::Help, u"راهنما"_qs, QString()},     {RegisterCommand::Exit, u"خروج"_qs, u"Ctrl+F4"_qs},
    };
    // Starts just past the window's width so the first button passes. Each button's right edge,
    // mapped into window coordinates, must lie left of the previous one, so the buttons run right
    // to left in table order.
    int previousRight = window.width() + 1;
    for (const auto &b : buttons) {
        QToolButton *button = window.button(b.command);
        EXPECT_EQ(button->text(), b.caption);
        EXPECT_EQ(button->toolTip(), b.tooltip);
        // From the right edge in the order of the table.
        const int right = button->mapTo(&window, QPoint(button->width(), 0)).x();
        EXPECT_LT(right, previousRight) << b.caption.toStdString();
        previousRight = right;
    }

    QString exported;
    const SpreadsheetOpener previous = setSpreadsheetOpener([&](const QString &path) {
        exported = path;
        return true;
    });
    QTest::mouseClick(window.button(RegisterCommand::Excel), Qt::LeftButton);
    setSpreadsheetOpener(previous);
    // The exported file is named after the window's title.
    EXPECT_EQ(QFileInfo(exported).fileName(), u"نوع چک.xlsx"_qs);

    QStringList topics;
    setHelpTopicHandler([&](const QString &topic) { topics.append(topic); });
    QTest::mouseClick(window.button(RegisterCommand::Help), Qt::LeftButton);
    setHelpTopicHandler({});
    // Help opens the topic chq_design.
    EXPECT_EQ(topics, QStringList{u"chq_design"_qs});
}

TEST_F(ChequeDefFormTest, ThePictureChooserFillsThePictureBoxWithTheStoredName)
{
    // The picture is saved as a BMP outside the program folder. The chooser stores it in ChequePic
    // as a JPEG named after the source's base name, so scan.BMP becomes scan.jpg, and the box
    // shows that name.
    QTemporaryDir elsewhere;
    QImage scan(120, 60, QImage::Format_RGB32);
    scan.fill(Qt::yellow);
    ASSERT_TRUE(scan.save(elsewhere.filePath(u"scan.BMP"_qs), "BMP"));
    ChequeLayoutsWindow &window = open();
    command(u"insert"_qs);

    ChequePictureChooserTesting::setNextChoice(elsewhere.filePath(u"scan.BMP"_qs));
    window.PictureClick();
    EXPECT_EQ(window.pictureEditor()->text(), u"scan.jpg"_qs);
    EXPECT_EQ(QImageReader(m_folder.path(u"ChequePic/scan.jpg"_qs)).format(), "jpeg");

    // A cancelled chooser keeps the name.
    ChequePictureChooserTesting::setNextChoice(QString());
    window.PictureClick();
    EXPECT_EQ(window.pictureEditor()->text(), u"scan.jpg"_qs);
    // The row held by the window carries the same name in image_file.
    EXPECT_EQ(window.row().value(u"image_file"_qs).toString(), u"scan.jpg"_qs);
}

TEST_F(ChequeDefFormTest, ADefinitionNotYetSavedOpensNoDesigner)
{
    ChequeLayoutsWindow &window = open();
    command(u"insert"_qs);
    QTest::mouseClick(window.button(RegisterCommand::Design), Qt::LeftButton);
    // Design on an unsaved insert gives a plain message, opens no designer, and leaves page 1 and
    // the toolbar as they were.
    EXPECT_EQ(m_plainMessages, QStringList{u"اين نوع چک وجود ندارد"_qs});
    EXPECT_EQ(window.designer(), nullptr);
    EXPECT_EQ(window.currentPage(), 1);
    EXPECT_TRUE(window.toolbar()->isVisible());
}

// The designer on its page: the sample data, the keys handed on, a move
// saved, the list read again, and cheque-cli printing the item at its new
// place.
TEST_F(ChequeDefFormTest, TheDesignerOnItsPageSavesAMoveThatCheckCliThenPrints)
{
    addDefinition(1, 1, u"چک ملي"_qs, 175, 80);
    // Runs cheque-cli with definition 1, an amount and a date, and reads the PDF it writes back.
    // Returns the left edge in mm of the date as printed with slashes. Returns nothing if the
    // program fails, runs past 60 seconds, or the word is not found.
    const auto printedDateLeft = [&](const QString &pdf) -> std::optional<double> {
        QProcess cli;
        cli.start(QStringLiteral(CHEQUE_CLI),
                  QStringList{u"print-cheque"_qs, u"--program-dir"_qs, m_folder.folder(), u"--layout"_qs, u"1"_qs,
                              u"--amount"_qs, u"1000"_qs, u"--date"_qs, u"14030512"_qs, u"--pdf"_qs, pdf}
                      + m_folder.cliArguments());
        if (!cli.waitForFinished(60000) || cli.exitCode() != 0)
            return std::nullopt;
        for (const PdfReadBack::Word &word : PdfReadBack::readText(pdf).words) {
            if (word.text == u"1403/05/12")
                return word.mm.left();
        }
        return std::nullopt;
    };
    // Printed before any change, so the move can be measured as a difference rather than against
    // an absolute position.
    const std::optional<double> before = printedDateLeft(m_folder.path(u"before.pdf"_qs));
    ASSERT_TRUE(before);

    ChequeLayoutsWindow &window = open();
    QTest::mouseClick(window.button(RegisterCommand::Design), Qt::LeftButton);
    ChequeDesigner *designer = window.designer();
    ASSERT_NE(designer, nullptr);
    EXPECT_EQ(window.currentPage(), ChequeLayoutsWindow::DesignPage);
    EXPECT_FALSE(window.toolbar()->isVisible());
    EXPECT_TRUE(designer->isVisible());
    EXPECT_FALSE(designer->PrintMode());
    // The designer shows sample data: an amount of 1,000,000,000, the window's 111-character
    // sample payee, and the test day.
    EXPECT_EQ(designer->TestAmount(), 1'000'000'000);
    EXPECT_EQ(designer->TestPayee(), ChequeLayoutsWindow::SamplePayee);
    EXPECT_EQ(ChequeLayoutsWindow::SamplePayee.size(), 111);
    EXPECT_EQ(designer->TestDate(), u"14030512"_qs);
    // The host panel: 3 pixels around the designer, centred, 5 from the top.
    QFrame *panel = window.designHost();
    EXPECT_EQ(designer->pos(), QPoint(3, 3));
    EXPECT_EQ(panel->size(), designer->size() + QSize(6, 6));
    EXPECT_EQ(panel->y(), 5);
    // Centred within one pixel, which allows for integer rounding when halving the width.
    EXPECT_LE(qAbs(panel->x() - (window.width() - designer->width()) / 2), 1);

    // The date moved 19 pixels (5 mm) right with the keys the main window sends.
    DesignerItem *date = designer->item(ChequeItemKind::Date);
    // Clicking the date item selects it; in the designer it is named DateNum.
    QTest::mouseClick(date, Qt::LeftButton, Qt::NoModifier, date->rect().center());
    ASSERT_EQ(designer->SelectedItem(), u"DateNum"_qs);
    // 19 ctrl_right commands move the selected item one pixel each.
    for (int i = 0; i < 19; ++i)
        command(u"ctrl_right"_qs);
    // Names the list would act on belong to the designer now.
    command(u"insert"_qs);
    command(u"ctrl_p"_qs);
    // Insert and ctrl_p go to the designer, so the list is still in grid mode.
    EXPECT_EQ(window.mode(), u'g');
    QTest::mouseClick(designer->findChild<QPushButton *>(u"saveButton"_qs), Qt::LeftButton);
    QTest::mouseClick(designer->findChild<QPushButton *>(u"exitButton"_qs), Qt::LeftButton);
    // The designer's removal is deferred; sending the posted DeferredDelete events finishes it, so
    // window.designer() can report null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(window.designer(), nullptr);
    EXPECT_EQ(window.currentPage(), 0);
    EXPECT_TRUE(window.toolbar()->isVisible());
    EXPECT_EQ(window.grid()->currentKey().toInt(), 1);
    // The default layout for width 175, the stored width, gives the starting left edge of the
    // date; the saved edge must be that value plus 5 mm.
    const ChequeDef defaults = [] {
        ChequeDef row;
        row.width = 175;
        row.ApplyDefaultItemLayout();
        return row;
    }();
    EXPECT_EQ(ChequeDefTable::ReadById(DM->Connection(), 1)->item(ChequeItemKind::Date).left,
              defaults.item(ChequeItemKind::Date).left + 5);

    const std::optional<double> after = printedDateLeft(m_folder.path(u"after.pdf"_qs));
    ASSERT_TRUE(after);
    // The printed date moves by the same 5 mm, to within 0.3 mm.
    EXPECT_NEAR(*after - *before, 5.0, 0.3);
    EXPECT_TRUE(m_plainMessages.isEmpty());
}

// A definition exported with the button and imported again for another
// bank: the file dialogs ask for the file, the import asks for the bank and
// the description, comes back after a refusal, and the new definition shows
// focused with a picture of its own.
TEST_F(ChequeDefFormTest, ALayoutExportedAndImportedForAnotherBank)
{
    addDefinition(1, 1, u"چک ملي"_qs);
    ChequeLayoutsWindow &window = open();
    EXPECT_TRUE(window.button(RegisterCommand::ExportLayout)->isEnabled());
    EXPECT_TRUE(window.button(RegisterCommand::ImportLayout)->isEnabled());
    const QString file = m_folder.path(u"melli.json"_qs);

    // The export ends with one message naming the file, whose OK is set in advance. These
    // ModalAnswers live only in the inner scope, answer the save dialog, and stop polling when the
    // scope ends.
    MsgDlgTesting::setNextAnswer(mrOk);
    {
        ModalAnswers answers({chooseFile(file)});
        QTest::mouseClick(window.button(RegisterCommand::ExportLayout), Qt::LeftButton);
        EXPECT_EQ(answers.unanswered(), 0);
    }
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(shownTexts().value(0).contains(u"در فايل"_qs));

    // The file's bank has its definition: the first free bank is offered.
    // A blank description is refused and the dialog comes back as it was.
    MsgDlgTesting::setNextAnswer(mrOk);
    QStringList offered;
    // Three modals come in turn: the open dialog, the import dialog refused for a blank
    // description, and the same dialog shown again.
    ModalAnswers answers({chooseFile(file),
                          [&](QWidget *modal) {
                              auto *dialog = qobject_cast<ChequeLayoutImportDialog *>(modal);
                              ASSERT_NE(dialog, nullptr);
                              // The box lists code and name for the banks that have no definition
                              // yet, so bank 1 is left out.
                              for (int i = 0; i < dialog->bankBox()->count(); ++i)
                                  offered.append(dialog->bankBox()->itemText(i));
                              EXPECT_EQ(dialog->descriptionEditor()->text(), u"چک ملي"_qs);
                              EXPECT_TRUE(dialog->bankNote()->isVisible());
                              // Index 1 picks bank 3. Clearing the description draws the refusal,
                              // and the dialog returns with bank 3 still chosen.
                              dialog->bankBox()->setCurrentIndex(1);
                              dialog->descriptionEditor()->clear();
                              QTest::mouseClick(dialog->importButton(), Qt::LeftButton);
                          },
                          [&](QWidget *modal) {
                              auto *dialog = qobject_cast<ChequeLayoutImportDialog *>(modal);
                              ASSERT_NE(dialog, nullptr);
                              EXPECT_EQ(dialog->bankBox()->currentData().toInt(), 3);
                              dialog->descriptionEditor()->setText(u"چک سپه"_qs);
                              QTest::mouseClick(dialog->importButton(), Qt::LeftButton);
                          }});
    QTest::mouseClick(window.button(RegisterCommand::ImportLayout), Qt::LeftButton);
    EXPECT_EQ(answers.unanswered(), 0);
    EXPECT_EQ(offered, (QStringList{u"2 - ملت"_qs, u"3 - سپه"_qs}));
    EXPECT_EQ(shownTexts(), QStringList{u"شرح را وارد کنيد مثلا : چک ملي"_qs});

    // The new definition takes id 2 (the largest id, 1, plus 1) and is current in the list. It
    // takes its bank and description from the dialog and copies its items unchanged from the
    // exported definition.
    EXPECT_EQ(window.grid()->currentKey().toInt(), 2);
    EXPECT_EQ(window.bankNameLabel()->text(), u"سپه"_qs);
    const std::optional<ChequeDef> imported = ChequeDefTable::ReadById(DM->Connection(), 2);
    ASSERT_TRUE(imported);
    EXPECT_EQ(imported->bank_code, 3);
    EXPECT_EQ(imported->descr, u"چک سپه"_qs);
    // The picture is named after the new id and is a byte-for-byte copy of the empty picture that
    // the seeded definition uses.
    EXPECT_EQ(imported->image_file, u"layout-2.jpg"_qs);
    EXPECT_EQ(imported->items, ChequeDefTable::ReadById(DM->Connection(), 1)->items);
    QFile original(m_folder.path(u"ChequePic/خالي.jpg"_qs)), copy(m_folder.path(u"ChequePic/layout-2.jpg"_qs));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly) && copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), original.readAll());
    EXPECT_TRUE(m_plainMessages.isEmpty());
}

} // namespace
