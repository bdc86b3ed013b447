// The issued-cheque register as a person uses it: cheques typed and saved,
// the checks and questions before saving, the bearer and undated boxes, a
// recorded cheque printed through the designer in print mode, cheques drawn
// from a cheque book with their Sayad identifiers, and their status.

#include "PdfReadBack.h"
#include "RegisterWindowTest.h"

#include "accounts/ChequeLeaves.h"
#include "accounts/ChequeStatus.h"
#include "cheque/ChequeDef.h"
#include "cheque/ChequeDefTable.h"
#include "cheque/SayadCard.h"
#include "data/DataModule.h"
#include "desktop/KeyCommandEvent.h"
#include "issuing/IssuedChequeRules.h"
#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"
#include "platform/notify/PlainMessage.h"
#include "printing/ChequeBatch.h"
#include "printing/PrintLog.h"
#include "texts/AmountDigits.h"
#include "texts/Clock.h"
#include "texts/PersianWords.h"
#include "texts/SolarHijri.h"
#include "ui/designer/ChequeDesigner.h"
#include "ui/issuing/IssuedChequesWindow.h"
#include "ui/kit/dialogs/MessDlgs.h"
#include "ui/kit/grid/DataGrid.h"
#include "ui/printing/BatchPrintDialog.h"
#include "ui/printing/InstalmentDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// Drives IssuedChequesWindow through the fixture's open() and command() helpers, typing into its
// editors with real key events and answering its message boxes through MsgDlgTesting. Each test
// then reads cheque_book, the status and print histories and the grid to see what the window wrote
// and showed. An answer must be queued before the command that raises its box; shownTexts() and
// m_plainMessages hold what was shown. Tests that print send the designer's or the batch's output
// to a PDF in m_folder and read it back with PdfReadBack.
class PayChequeFormTest : public RegisterWindowTest<IssuedChequesWindow>
{
protected:
    // The base SetUp comes first; then banks 1 and 2 are added as active, for the bank box, its
    // name label and the bank checks to look up.
    void SetUp() override
    {
        RegisterWindowTest::SetUp();
        exec(u"insert into bank (bank_code, bank_name, active) values (1, 'ملي', 1), (2, 'ملت', 1)"_qs);
    }

    // The condition is pasted into the SQL as written. An empty map means no row matched, which
    // tests use to show that nothing was saved.
    QVariantMap cheque(const QString &condition)
    {
        SqlQuery query(DM->Connection());
        query.prepare(u"select * from cheque_book where "_qs + condition);
        return query.next() ? query.record() : QVariantMap();
    }
    // The active layout of bank 1, 175 by 80 mm, with its items where a new
    // definition puts them.
    static void insertLayoutOfBank1()
    {
        ChequeDef layout = ChequeDef::NewRow(u"x"_qs, u"14030101"_qs);
        // A fixed id of 5, so that print-log checks can name layout_id 5.
        layout.id = 5;
        layout.bank_code = 1;
        layout.descr = u"چک ملي"_qs;
        layout.width = 175;
        layout.height = 80;
        layout.paper_type = u"Custom"_qs;
        layout.ApplyDefaultItemLayout();
        ChequeDefTable::Insert(DM->Connection(), layout);
    }
    int chequeCount()
    {
        SqlQuery query(DM->Connection());
        query.prepare(u"select count(*) from cheque_book"_qs);
        return query.next() ? query.value(0).toInt() : -1;
    }

    // Types over what a box holds, as a keyboard does (Persian letters too).
    static void type(QWidget *box, const QString &text)
    {
        // Ctrl+A then Backspace clears what the box held before the letters go in.
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Backspace);
        if (auto *line = qobject_cast<QLineEdit *>(box))
            line->home(false);
        for (const QChar letter : text)
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(letter), Qt::NoModifier);
    }
    // A cheque entered as a person would, on the edit page of a new row.
    void enter(IssuedChequesWindow &window, const QString &bank, const QString &number, const QString &amount,
               const QString &payee)
    {
        type(window.bankEditor(), bank);
        // Tab leaves the bank box as a person would, so the window acts on the bank code and fills
        // the bank name label before the number is typed.
        QTest::keyClick(window.bankEditor(), Qt::Key_Tab);
        type(window.chequeNumberEditor(), number);
        type(window.amountEditor(), amount);
        type(window.payeeEditor(), payee);
    }
};

// Register numbers run on from 140300001 in save order, and the date boxes show the fixture's
// today. A saved row records its user in add_user while chg_user stays null.
TEST_F(PayChequeFormTest, ANewChequeIsDatedTodayNumberedAndCountedInTheFooter)
{
    IssuedChequesWindow &window = open();
    EXPECT_EQ(window.NumberingMode(), u"system"_qs);
    command(u"insert"_qs);
    // 'i' is the insert mode; after a save the window goes back to 'g', the list.
    EXPECT_EQ(window.mode(), u'i');
    EXPECT_EQ(QApplication::focusWidget(), window.bankEditor());
    EXPECT_EQ(window.chequeDateEditor()->text(), u"1403/05/12"_qs);
    EXPECT_EQ(window.issueDateEditor()->text(), u"1403/05/12"_qs);
    EXPECT_FALSE(window.undatedBox()->isChecked());
    EXPECT_FALSE(window.bearerBox()->isChecked());

    enter(window, u"1"_qs, u"123456"_qs, u"1500000"_qs, u"علي رضايي"_qs);
    EXPECT_EQ(window.bankNameLabel()->text(), u"ملي"_qs);
    command(u"ctrl_s"_qs);
    EXPECT_TRUE(shownTexts().isEmpty());
    EXPECT_EQ(window.mode(), u'g');
    const QVariantMap saved = cheque(u"chq_no = '123456'"_qs);
    EXPECT_EQ(saved.value(u"id"_qs).toString(), u"140300001"_qs);
    EXPECT_EQ(saved.value(u"amount"_qs).toDouble(), 1500000);
    EXPECT_EQ(saved.value(u"vajh"_qs).toString(), u"علي رضايي"_qs);
    EXPECT_EQ(saved.value(u"chq_date"_qs).toString(), u"14030512"_qs);
    // An empty prefix is stored as an empty string, not as null.
    EXPECT_EQ(saved.value(u"perfix"_qs).toString(), u""_qs);
    EXPECT_FALSE(saved.value(u"perfix"_qs).isNull());
    EXPECT_EQ(saved.value(u"bank_id"_qs).toInt(), 1);
    EXPECT_EQ(saved.value(u"with_date"_qs).toInt(), 1);
    EXPECT_EQ(saved.value(u"hamel"_qs).toInt(), 0);
    EXPECT_EQ(saved.value(u"add_user"_qs).toString(), u"admin"_qs);
    EXPECT_TRUE(saved.value(u"chg_user"_qs).isNull());

    command(u"insert"_qs);
    // The amount typed with its grouping commas is taken as 2500000.
    enter(window, u"2"_qs, u"777"_qs, u"2,500,000"_qs, u"شرکت نمونه"_qs);
    command(u"ctrl_s"_qs);
    EXPECT_EQ(cheque(u"chq_no = '777'"_qs).value(u"id"_qs).toString(), u"140300002"_qs);
    // Newest first; the footer counts and sums every row.
    EXPECT_EQ(window.grid()->gridModel()->keyAt(0).toString(), u"140300002"_qs);
    EXPECT_TRUE(window.grid()->footerText().contains(u"تعداد: 2"_qs)) << window.grid()->footerText().toStdString();
    // The sum is 1,500,000 + 2,500,000 = 4,000,000.
    EXPECT_TRUE(window.grid()->footerText().contains(u"4,000,000"_qs)) << window.grid()->footerText().toStdString();
    EXPECT_TRUE(m_plainMessages.isEmpty());
}

// Each refusal: its message, the box that gets the focus, nothing written.
TEST_F(PayChequeFormTest, TheChecksRefuseAMissingBankAnUnknownBankAndAZeroAmount)
{
    IssuedChequesWindow &window = open();
    command(u"insert"_qs);
    const struct
    {
        QString bank, amount, message;
        QWidget *focus;
    } cases[] = {
        {u""_qs, u"100"_qs, u"بانک را وارد کنيد"_qs, window.bankEditor()},
        {u"9"_qs, u"100"_qs, u"بانک وجود ندارد"_qs, window.bankEditor()},
        {u"1"_qs, u"0"_qs, u"مبلغ نميتواند صفر يا منفي باشد"_qs, window.amountEditor()},
    };
    // enter retypes every box each round, so what the previous case typed does not linger. After
    // each refusal the window must still be in insert mode on its edit page, page 1.
    for (const auto &c : cases) {
        enter(window, c.bank, u"55"_qs, c.amount, u"x"_qs);
        // The queued Ok closes the refusal box.
        MsgDlgTesting::setNextAnswer(mrOk);
        command(u"ctrl_s"_qs);
        EXPECT_EQ(shownTexts(), QStringList{c.message});
        EXPECT_EQ(QApplication::focusWidget(), c.focus) << c.message.toStdString();
        EXPECT_EQ(window.mode(), u'i');
        EXPECT_EQ(window.currentPage(), 1);
    }
    EXPECT_EQ(chequeCount(), 0);
}

TEST_F(PayChequeFormTest, APastDateAsksAndAnUndatedChequeSavesNoDateAndAsksNothing)
{
    IssuedChequesWindow &window = open();
    command(u"insert"_qs);
    enter(window, u"1"_qs, u"10"_qs, u"1000"_qs, u"x"_qs);
    // Typed without slashes, one day before the fixture's today. The No answer keeps the window in
    // insert mode with the focus on the date box.
    type(window.chequeDateEditor(), u"14030511"_qs);
    MsgDlgTesting::setNextAnswer(mrNo);
    command(u"ctrl_s"_qs);
    EXPECT_EQ(shownTexts(), QStringList{u"تاريخ چک مربوط به گذشته است ، مطمئن هستيد؟"_qs});
    EXPECT_EQ(window.mode(), u'i');
    EXPECT_EQ(QApplication::focusWidget(), window.chequeDateEditor());
    EXPECT_EQ(chequeCount(), 0);

    // Undated: the date box goes, nothing is asked, the date is stored empty.
    QTest::mouseClick(window.undatedBox(), Qt::LeftButton);
    ASSERT_FALSE(window.chequeDateEditor()->isVisible());
    command(u"ctrl_s"_qs);
    EXPECT_TRUE(shownTexts().isEmpty());
    const QVariantMap saved = cheque(u"chq_no = '10'"_qs);
    EXPECT_EQ(saved.value(u"chq_date"_qs).toString(), u""_qs);
    EXPECT_EQ(saved.value(u"with_date"_qs).toInt(), 0);
}

TEST_F(PayChequeFormTest, ARepeatedChequeNumberNamesTheOtherRegisterNumber)
{
    // An existing cheque, 140300007, already numbered 900 on bank 1.
    exec(u"insert into cheque_book (id, perfix, chq_no, tran_date, chq_date, amount, vajh, bank_id)"
         " values ('140300007', '', '900', '14030512', '14030512', 10, 'a', 1)"_qs);
    IssuedChequesWindow &window = open();
    command(u"insert"_qs);
    enter(window, u"1"_qs, u"900"_qs, u"1000"_qs, u"x"_qs);
    // No stops the save with the focus on the number and nothing written. Yes lets it save as
    // 140300008, and the only message shown is the question.
    MsgDlgTesting::setNextAnswer(mrNo);
    command(u"ctrl_s"_qs);
    EXPECT_EQ(shownTexts(),
              QStringList{u"شماره چک تکراري است \nاين چک در شماره 140300007 ثبت شده است ، آيا ادامه ميدهيد؟"_qs});
    EXPECT_EQ(QApplication::focusWidget(), window.chequeNumberEditor());
    EXPECT_EQ(chequeCount(), 1);
    MsgDlgTesting::setNextAnswer(mrYes);
    command(u"ctrl_s"_qs);
    EXPECT_EQ(shownTexts().size(), 1);
    EXPECT_EQ(chequeCount(), 2);
    EXPECT_EQ(cheque(u"id = '140300008'"_qs).value(u"chq_no"_qs).toString(), u"900"_qs);

    // Editing a row compares its number with the other rows only: 900 is
    // now the new row's too, and the question names that row.
    ASSERT_TRUE(window.grid()->setCurrentKey(u"140300007"_qs));
    command(u"f2"_qs);
    type(window.payeeEditor(), u"b"_qs);
    MsgDlgTesting::setNextAnswer(mrYes);
    command(u"ctrl_s"_qs);
    EXPECT_EQ(shownTexts(),
              QStringList{u"شماره چک تکراري است \nاين چک در شماره 140300008 ثبت شده است ، آيا ادامه ميدهيد؟"_qs});
    EXPECT_EQ(cheque(u"id = '140300007'"_qs).value(u"vajh"_qs).toString(), u"b"_qs);
    // An edit records its user in chg_user.
    EXPECT_EQ(cheque(u"id = '140300007'"_qs).value(u"chg_user"_qs).toString(), u"admin"_qs);

    // A number no other row has: nothing is asked.
    exec(u"insert into cheque_book (id, perfix, chq_no, tran_date, chq_date, amount, vajh, bank_id)"
         " values ('140300020', '', '950', '14030512', '14030512', 10, 'a', 1)"_qs);
    // f5 reloads the list, so the row inserted behind the window's back can be made current.
    command(u"f5"_qs);
    ASSERT_TRUE(window.grid()->setCurrentKey(u"140300020"_qs));
    command(u"f2"_qs);
    type(window.payeeEditor(), u"c"_qs);
    command(u"ctrl_s"_qs);
    EXPECT_TRUE(shownTexts().isEmpty());
    EXPECT_EQ(cheque(u"id = '140300020'"_qs).value(u"vajh"_qs).toString(), u"c"_qs);
}

TEST_F(PayChequeFormTest, TheBearerBoxRemembersThePayeeAndATypedBearerWarnsAndSaves)
{
    IssuedChequesWindow &window = open();
    command(u"insert"_qs);
    enter(window, u"1"_qs, u"31"_qs, u"1000"_qs, u"محمد"_qs);
    // Ticking replaces the typed payee with the bearer word; unticking brings back the name typed
    // before.
    QTest::mouseClick(window.bearerBox(), Qt::LeftButton);
    EXPECT_EQ(window.payeeEditor()->toPlainText(), u"حامل"_qs);
    QTest::mouseClick(window.bearerBox(), Qt::LeftButton);
    EXPECT_EQ(window.payeeEditor()->toPlainText(), u"محمد"_qs);

    // With the box unticked, the bearer word typed with spaces around it is still recognised. The
    // warning needs only Ok, and the cheque is saved with hamel 0.
    type(window.payeeEditor(), u" حامل "_qs);
    MsgDlgTesting::setNextAnswer(mrOk);
    command(u"ctrl_s"_qs);
    EXPECT_EQ(shownTexts(), QStringList{u"حامل تيک نخورده است در حاليکه در قسمت وجه حامل پر شده است"_qs});
    EXPECT_EQ(window.mode(), u'g');
    EXPECT_EQ(cheque(u"chq_no = '31'"_qs).value(u"hamel"_qs).toInt(), 0);
}

// While "حامل" is ticked the payee is «حامل» and typing does not change it;
// a cheque stored with the box ticked and a name (as an older version let it
// be saved) is refused until the two agree.
TEST_F(PayChequeFormTest, ABearerChequesPayeeIsNotTypedOverAndAMismatchIsRefused)
{
    IssuedChequesWindow &window = open();
    command(u"insert"_qs);
    enter(window, u"1"_qs, u"32"_qs, u"1000"_qs, u""_qs);
    QTest::mouseClick(window.bearerBox(), Qt::LeftButton);
    ASSERT_EQ(window.payeeEditor()->toPlainText(), u"حامل"_qs);
    window.payeeEditor()->setFocus();
    // Ctrl+End, letters and a Backspace all try to change the payee while the box is ticked, and
    // it stays the bearer word.
    QTest::keyClick(window.payeeEditor(), Qt::Key_End, Qt::ControlModifier);
    for (const QChar letter : u" علي"_qs)
        QTest::sendKeyEvent(QTest::Click, window.payeeEditor(), Qt::Key_unknown, QString(letter), Qt::NoModifier);
    QTest::keyClick(window.payeeEditor(), Qt::Key_Backspace);
    EXPECT_EQ(window.payeeEditor()->toPlainText(), u"حامل"_qs);
    command(u"ctrl_s"_qs);
    EXPECT_TRUE(shownTexts().isEmpty());
    QVariantMap saved = cheque(u"chq_no = '32'"_qs);
    EXPECT_EQ(saved.value(u"vajh"_qs).toString(), u"حامل"_qs);
    EXPECT_EQ(saved.value(u"hamel"_qs).toInt(), 1);

    // Unticked, the payee is typed again and the cheque is a named one.
    command(u"f2"_qs);
    QTest::mouseClick(window.bearerBox(), Qt::LeftButton);
    EXPECT_FALSE(window.payeeEditor()->isReadOnly());
    type(window.payeeEditor(), u"علي رضايي"_qs);
    command(u"ctrl_s"_qs);
    saved = cheque(u"chq_no = '32'"_qs);
    EXPECT_EQ(saved.value(u"vajh"_qs).toString(), u"علي رضايي"_qs);
    EXPECT_EQ(saved.value(u"hamel"_qs).toInt(), 0);

    // A row stored with hamel 1 and a real name. Its save is refused, the focus goes to the bearer
    // box, the window stays in edit mode 'e' and the stored amount is untouched.
    exec(u"insert into cheque_book (id, perfix, chq_no, tran_date, chq_date, amount, vajh, bank_id, hamel)"
         " values ('140300050', '', '33', '14030512', '14030520', 10, 'محمد', 1, 1)"_qs);
    command(u"f5"_qs);
    ASSERT_TRUE(window.grid()->setCurrentKey(u"140300050"_qs));
    command(u"f2"_qs);
    type(window.amountEditor(), u"20"_qs);
    MsgDlgTesting::setNextAnswer(mrOk);
    command(u"ctrl_s"_qs);
    EXPECT_EQ(shownTexts(), QStringList{BearerPayeeRefusal(true, u"محمد"_qs)});
    EXPECT_EQ(QApplication::focusWidget(), window.bearerBox());
    EXPECT_EQ(window.mode(), u'e');
    EXPECT_EQ(cheque(u"id = '140300050'"_qs).value(u"amount"_qs).toInt(), 10);
    // Unticking keeps the name that was there.
    QTest::keyClick(window.bearerBox(), Qt::Key_Space);
    EXPECT_EQ(window.payeeEditor()->toPlainText(), u"محمد"_qs);
    // Once the box and the name agree, the save goes through with both the cleared flag and the
    // new amount.
    command(u"ctrl_s"_qs);
    EXPECT_TRUE(shownTexts().isEmpty());
    EXPECT_EQ(cheque(u"id = '140300050'"_qs).value(u"hamel"_qs).toInt(), 0);
    EXPECT_EQ(cheque(u"id = '140300050'"_qs).value(u"amount"_qs).toInt(), 20);
}

// The largest amount the words spell has fifteen digits: a sixteenth is
// refused as it is typed, and fifteen are stored as typed, to the Rial. An
// amount of more digits written around the program is not saved again, nor
// printed.
TEST_F(PayChequeFormTest, TheAmountBoxRefusesASixteenthDigitAndStoresFifteenExactly)
{
    // A seventeen-digit amount written outside the window, for the print and edit checks at the
    // end.
    exec(u"insert into cheque_book (id, perfix, chq_no, tran_date, chq_date, amount, vajh, bank_id, with_date)"
         " values ('140300070', '', '36', '14030512', '14030512', 12345678901234567, 'علي', 1, 1)"_qs);
    IssuedChequesWindow &window = open();
    command(u"insert"_qs);
    // Nineteen digits are typed; only the first fifteen are kept, shown with grouping.
    enter(window, u"1"_qs, u"34"_qs, u"9876543210987654321"_qs, u"x"_qs);
    EXPECT_EQ(window.amountEditor()->text(), u"987,654,321,098,765"_qs);
    // With the grouping typed, and in Persian digits.
    type(window.amountEditor(), u"999,999,999,999,999,9"_qs);
    EXPECT_EQ(window.amountEditor()->text(), u"999,999,999,999,999,"_qs);
    // Persian digits are kept as typed in the box, again cut at fifteen, and stored as the ASCII
    // number 123456789012345.
    type(window.amountEditor(), u"۱۲۳۴۵۶۷۸۹۰۱۲۳۴۵۶"_qs);
    EXPECT_EQ(window.amountEditor()->text(), u"۱۲۳۴۵۶۷۸۹۰۱۲۳۴۵"_qs);
    command(u"ctrl_s"_qs);
    EXPECT_TRUE(shownTexts().isEmpty());
    SqlQuery query(DM->Connection());
    // The cast makes the stored amount come back as exact digits.
    query.prepare(u"select cast(amount as integer) from cheque_book where chq_no = '34'"_qs);
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toString(), u"123456789012345"_qs);
    command(u"f2"_qs);
    EXPECT_EQ(window.amountEditor()->text(), u"123,456,789,012,345"_qs);
    QTest::mouseClick(window.button(RegisterCommand::Cancel), Qt::LeftButton);

    ASSERT_TRUE(window.grid()->setCurrentKey(u"140300070"_qs));
    // The seventeen-digit row opens no designer, and exactly one plain message names the cheque.
    command(u"ctrl_p"_qs);
    EXPECT_EQ(window.designer(), nullptr);
    ASSERT_EQ(m_plainMessages.size(), 1);
    EXPECT_TRUE(m_plainMessages[0].contains(u"چک 140300070"_qs)) << m_plainMessages[0].toStdString();
    // Saving an edit of another box of that row is refused on the amount with the focus there, and
    // the stored payee stays as it was.
    command(u"f2"_qs);
    type(window.payeeEditor(), u"رضا"_qs);
    MsgDlgTesting::setNextAnswer(mrOk);
    command(u"ctrl_s"_qs);
    EXPECT_EQ(
        shownTexts(),
        QStringList{u"مبلغ بيش از 15 رقم است ؛ بزرگترين مبلغي که با حروف نوشته ميشود 999,999,999,999,999 ريال است"_qs});
    EXPECT_EQ(QApplication::focusWidget(), window.amountEditor());
    EXPECT_EQ(cheque(u"id = '140300070'"_qs).value(u"vajh"_qs).toString(), u"علي"_qs);
}

// A cheque dated in the past is asked about once, when it is written; a
// later edit (voiding it) asks again only when its date changes.
TEST_F(PayChequeFormTest, APastDateIsAskedAboutAgainOnlyWhenTheDateChanges)
{
    // Both dates of the row lie before the fixture's today.
    exec(u"insert into cheque_book (id, perfix, chq_no, tran_date, chq_date, amount, vajh, bank_id, with_date)"
         " values ('140300060', '', '35', '14030401', '14030410', 10, 'علي', 1, 1)"_qs);
    IssuedChequesWindow &window = open();
    ASSERT_TRUE(window.grid()->setCurrentKey(u"140300060"_qs));
    command(u"f2"_qs);
    window.statusBox()->setFocus();
    // Steps the status box down by keyboard until voided is current.
    while (window.statusBox()->currentData() != u"voided"_qs)
        QTest::keyClick(window.statusBox(), Qt::Key_Down);
    // An answer ready, should the question come.
    MsgDlgTesting::setNextAnswer(mrYes);
    command(u"ctrl_s"_qs);
    EXPECT_TRUE(shownTexts().isEmpty());
    // The queued Yes is still waiting, which shows that no question was asked; reset drops it
    // before the next step.
    EXPECT_EQ(MsgDlgTesting::pendingAnswers(), 1);
    MsgDlgTesting::reset();
    EXPECT_EQ(cheque(u"id = '140300060'"_qs).value(u"status"_qs).toString(), u"voided"_qs);

    command(u"f2"_qs);
    // A changed date that is still past brings the question back, and No leaves the stored date
    // unchanged.
    type(window.chequeDateEditor(), u"14030411"_qs);
    MsgDlgTesting::setNextAnswer(mrNo);
    command(u"ctrl_s"_qs);
    EXPECT_EQ(shownTexts(), QStringList{u"تاريخ چک مربوط به گذشته است ، مطمئن هستيد؟"_qs});
    EXPECT_EQ(cheque(u"id = '140300060'"_qs).value(u"chq_date"_qs).toString(), u"14030410"_qs);
}

TEST_F(PayChequeFormTest, ClosingWithAnUnsavedChequeAsks)
{
    IssuedChequesWindow &window = open();
    command(u"insert"_qs);
    enter(window, u"1"_qs, u"44"_qs, u"1000"_qs, u"x"_qs);
    // Cancel on the unsaved-changes question keeps the window open; Yes then saves the cheque and
    // lets the window close.
    MsgDlgTesting::setNextAnswer(mrCancel);
    EXPECT_FALSE(window.close());
    EXPECT_EQ(shownTexts(), QStringList{u"سند تغيير کرده و ذخيره نشده است ، ايا ذخيره شود؟"_qs});
    MsgDlgTesting::setNextAnswer(mrYes);
    EXPECT_TRUE(window.close());
    EXPECT_EQ(chequeCount(), 1);
}

// A recorded cheque printed from the register: the designer in print mode
// on the bank's active layout, its texts from the row, printed to PDF.
TEST_F(PayChequeFormTest, ARecordedChequePrintsThroughTheDesignerInPrintMode)
{
    insertLayoutOfBank1();
    // Two cheques on bank 1, which has a layout, one named and one bearer, and one cheque on bank
    // 2, which has none.
    exec(u"insert into cheque_book (id, perfix, chq_no, tran_date, chq_date, amount, vajh, bank_id, hamel)"
         " values ('140300001', '', '12', '14030512', '14030520', 2500000, 'علي', 1, 0),"
         " ('140300002', '', '13', '14030512', '14030521', 3000000, 'حامل', 1, 1),"
         " ('140300003', '', '14', '14030512', '14030521', 3000000, 'x', 2, 0)"_qs);
    IssuedChequesWindow &window = open();

    // A bank without an active layout has nothing to print on.
    ASSERT_TRUE(window.grid()->setCurrentKey(u"140300003"_qs));
    command(u"ctrl_p"_qs);
    EXPECT_EQ(m_plainMessages, QStringList{u"اين نوع چک وجود ندارد"_qs});
    EXPECT_EQ(window.designer(), nullptr);

    // Each printable cheque opens the designer in print mode on the print page. The toolbar is
    // hidden, and the print host sits 20 px from the top, centred to within 1 px and never off the
    // left edge.
    for (const QString &id : {u"140300001"_qs, u"140300002"_qs}) {
        ASSERT_TRUE(window.grid()->setCurrentKey(id));
        QTest::mouseClick(window.button(RegisterCommand::PrintCheque), Qt::LeftButton);
        ChequeDesigner *designer = window.designer();
        ASSERT_NE(designer, nullptr);
        EXPECT_TRUE(designer->PrintMode());
        EXPECT_EQ(window.currentPage(), IssuedChequesWindow::PrintPage);
        EXPECT_FALSE(window.toolbar()->isVisible());
        EXPECT_EQ(window.printHost()->y(), 20);
        const QWidget *page = window.printHost()->parentWidget();
        EXPECT_LE(qAbs(window.printHost()->x() - (page->width() - window.printHost()->width()) / 2), 1);
        EXPECT_GE(window.printHost()->x(), 0);
        const QString pdf = m_folder.path(id + u".pdf"_qs);
        // Sends the print to a PDF in the test folder so that the printed texts can be read back.
        designer->setPrintOutput(ChequeOutput::toPdf(pdf));
        QTest::mouseClick(designer->findChild<QPushButton *>(u"printButton"_qs), Qt::LeftButton);
        const QStringList lines = PdfReadBack::lines(pdf);
        const QString text = lines.join(u'|');
        const QVariantMap row = cheque(u"id = '"_qs + id + u"'"_qs);
        const QString amountWords =
            PersianWords::AmountToWords(QString::number(row.value(u"amount"_qs).toLongLong())).trimmed();
        EXPECT_TRUE(lines.contains(SolarHijri::SlashDate(row.value(u"chq_date"_qs).toString()))) << text.toStdString();
        EXPECT_TRUE(lines.contains(row.value(u"vajh"_qs).toString() + u"***/"_qs)) << text.toStdString();
        EXPECT_TRUE(lines.contains(GroupedAmount(row.value(u"amount"_qs).toDouble()) + u"***/"_qs))
            << text.toStdString();
        EXPECT_TRUE(text.contains(amountWords)) << text.toStdString();
        // The keys go to the designer; its exit brings the list back.
        command(u"ctrl_p"_qs);
        QTest::mouseClick(designer->findChild<QPushButton *>(u"exitButton"_qs), Qt::LeftButton);
        // The designer is removed by deferred deletion, so posted deletes are flushed before
        // checking that it is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(window.designer(), nullptr);
        EXPECT_EQ(window.currentPage(), 0);
        EXPECT_TRUE(window.toolbar()->isVisible());
    }
    // Printing does not count as an edit, so chg_user stays null.
    EXPECT_EQ(cheque(u"id = '140300001'"_qs).value(u"chg_user"_qs), QVariant());
}

// The register hands the designer the cheque's own print input, the one a
// batch prints: both papers carry the same words at the same places, and the
// designer's test data, given after it opened and all different, reach
// neither.
TEST_F(PayChequeFormTest, TheRegisterPrintsAChequeAsABatchDoesWithoutTheDesignersTestData)
{
    insertLayoutOfBank1();
    exec(u"insert into cheque_book (id, perfix, chq_no, tran_date, chq_date, amount, vajh, bank_id, hamel)"
         " values ('140300001', '', '12', '14030512', '14030520', 2500000, 'علي', 1, 0)"_qs);
    IssuedChequesWindow &window = open();
    ASSERT_TRUE(window.grid()->setCurrentKey(u"140300001"_qs));
    QTest::mouseClick(window.button(RegisterCommand::PrintCheque), Qt::LeftButton);
    ChequeDesigner *designer = window.designer();
    ASSERT_NE(designer, nullptr);
    // A test amount, payee and date are set after the designer opened, each unlike the row's own,
    // and none of them may reach the paper.
    designer->SetTestAmount(7000);
    designer->SetTestPayee(u"رضا"_qs);
    designer->SetTestDate(u"14030101"_qs);
    const QString fromRegister = m_folder.path(u"register.pdf"_qs);
    designer->setPrintOutput(ChequeOutput::toPdf(fromRegister));
    QTest::mouseClick(designer->findChild<QPushButton *>(u"printButton"_qs), Qt::LeftButton);
    ASSERT_TRUE(shownTexts().isEmpty()) << shownTexts().join(u'|').toStdString();

    const QString fromBatch = m_folder.path(u"batch.pdf"_qs);
    BatchRequest request;
    request.output = ChequeOutput::toPdf(fromBatch);
    // The same cheque printed through the batch path as an administrator must print exactly once.
    ASSERT_EQ(PrintBatch(DM->Connection(),
                         PlanRegisterBatch(DM->Connection(), {u"140300001"_qs}, UserRole::Administrator), request)
                  .printed,
              1);

    const QList<PdfReadBack::Word> registerWords = PdfReadBack::readText(fromRegister).words;
    const QList<PdfReadBack::Word> batchWords = PdfReadBack::readText(fromBatch).words;
    // Word by word, the two PDFs must match in text, and in left, top and width to within 0.01 mm.
    ASSERT_EQ(registerWords.size(), batchWords.size());
    for (qsizetype i = 0; i < registerWords.size(); ++i) {
        SCOPED_TRACE(registerWords[i].text.toStdString());
        EXPECT_EQ(registerWords[i].text, batchWords[i].text);
        EXPECT_NEAR(registerWords[i].mm.left(), batchWords[i].mm.left(), 0.01);
        EXPECT_NEAR(registerWords[i].mm.top(), batchWords[i].mm.top(), 0.01);
        EXPECT_NEAR(registerWords[i].mm.width(), batchWords[i].mm.width(), 0.01);
    }
    const QStringList lines = PdfReadBack::lines(fromRegister);
    EXPECT_TRUE(lines.contains(u"2,500,000***/"_qs)) << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines.contains(u"1403/05/20"_qs)) << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines.contains(u"علي***/"_qs)) << lines.join(u'|').toStdString();
    const QString text = lines.join(u'|');
    // None of the designer's test values appear.
    for (const QString &test : {u"7,000"_qs, u"1403/01/01"_qs, u"رضا"_qs})
        EXPECT_FALSE(text.contains(test)) << test.toStdString();
}

TEST_F(PayChequeFormTest, TheReceiptButtonPreviewsTheReceiptOfTheCurrentCheque)
{
    exec(u"insert into cheque_book (id, perfix, chq_no, tran_date, chq_date, amount, vajh, bank_id)"
         " values ('140300001', '', '12', '14030512', '14030520', 2500000, 'علي', 1)"_qs);
    IssuedChequesWindow &window = open();
    // opensPreview reports whether the click opened a preview; no plain message may be shown.
    EXPECT_TRUE(opensPreview([&] { QTest::mouseClick(window.button(RegisterCommand::Receipt), Qt::LeftButton); }));
    EXPECT_TRUE(m_plainMessages.isEmpty());
}

// The card button beside it previews the Sayad registration card of the
// current cheque; a cheque without a Sayad identifier is refused with the
// reason and no preview.
TEST_F(PayChequeFormTest, TheCardButtonPreviewsTheCardOfASayadChequeAndRefusesOthers)
{
    // Cheque 140300001 has no Sayad identifier, and 140300002 has one.
    exec(u"insert into cheque_book (id, perfix, chq_no, tran_date, chq_date, amount, vajh, bank_id, sayad_id)"
         " values ('140300001', '', '12', '14030512', '14030520', 2500000, 'علي', 1, null),"
         " ('140300002', '', '13', '14030512', '14030520', 2500000, 'علي', 1, '1234567890123456')"_qs);
    IssuedChequesWindow &window = open();
    // The button is fetched once and acts on whichever row is current.
    QAbstractButton *card = window.button(RegisterCommand::SayadCard);
    ASSERT_TRUE(window.grid()->setCurrentKey(u"140300002"_qs));
    EXPECT_TRUE(opensPreview([&] { QTest::mouseClick(card, Qt::LeftButton); }));
    EXPECT_TRUE(m_plainMessages.isEmpty());

    ASSERT_TRUE(window.grid()->setCurrentKey(u"140300001"_qs));
    EXPECT_FALSE(opensPreview([&] { QTest::mouseClick(card, Qt::LeftButton); }));
    EXPECT_EQ(m_plainMessages, QStringList{SayadCardWithoutSayadIdMessage(u"140300001"_qs)});
}

// An account with one book of three leaves, the first spoiled: the account
// chosen as a person chooses it offers the next blank leaf, the save ties the
// cheque to it, and the identifiers are checked and stored as digits.
TEST_F(PayChequeFormTest, AChequeFromAnAccountTakesTheNextLeafOfItsBookWithItsSayadIdentifiers)
{
    // Account 10 on bank 1 with book 1, leaves 101 to 103, leaf 101 spoiled.
    exec(u"insert into bank_acc (bank_acc, descr, acc_no, bank_code) values (10, 'جاري', '111', 1);"
         u"insert into leaf_book (book_id, bank_acc, perfix, first_no, last_no) values (1, 10, 'الف', 101, 103);"
         u"insert into leaf_mark (book_id, leaf_no, mark, mark_date) values (1, 101, 'spoiled', '14030501')"_qs);
    IssuedChequesWindow &window = open();
    // Down on the focused account box picks the first account, as a person would.
    const auto chooseAccount = [&] {
        window.accountBox()->setFocus();
        QTest::keyClick(window.accountBox(), Qt::Key_Down);
    };

    command(u"insert"_qs);
    chooseAccount();
    // The account fills in the bank, its name, the book's prefix and the next blank leaf, 102,
    // because 101 is spoiled.
    EXPECT_EQ(window.bankEditor()->text(), u"1"_qs);
    EXPECT_EQ(window.bankNameLabel()->text(), u"ملي"_qs);
    EXPECT_EQ(window.prefixEditor()->text(), u"الف"_qs);
    EXPECT_EQ(window.chequeNumberEditor()->text(), u"102"_qs);
    EXPECT_EQ(window.leafNote()->text(), u"برگ 102 از دسته چک 1"_qs);
    type(window.amountEditor(), u"5000000"_qs);
    type(window.payeeEditor(), u"علي رضايي"_qs);
    // Persian digits with spaces between the groups, stored as sixteen ASCII digits.
    type(window.sayadIdEditor(), u"۱۲۳۴ ۵۶۷۸ ۹۰۱۲ ۳۴۵۶"_qs);
    // Ticking registered fills the Sayad date with today.
    QTest::mouseClick(window.sayadRegisteredBox(), Qt::LeftButton);
    EXPECT_EQ(window.sayadDateEditor()->text(), u"1403/05/12"_qs);

    // Registered in the Sayad system: the payee's ID must be there, and valid.
    const struct
    {
        QString payeeId;
        QString told;
    } refused[] = {{u""_qs, u"براي ثبت در سامانه صياد شناسه ملي گيرنده را وارد کنيد"_qs},
                   {u"0499370898"_qs, u"رقم کنترل"_qs}};
    // An empty payee ID is refused as missing, and a ten-digit one whose check digit is wrong is
    // refused with a message about that digit. Both refusals keep the focus on the payee ID box
    // and write nothing.
    for (const auto &c : refused) {
        type(window.payeeIdEditor(), c.payeeId);
        MsgDlgTesting::setNextAnswer(mrOk);
        command(u"ctrl_s"_qs);
        const QStringList shown = shownTexts();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown.first().contains(c.told)) << shown.first().toStdString();
        EXPECT_EQ(QApplication::focusWidget(), window.payeeIdEditor());
        EXPECT_EQ(chequeCount(), 0);
    }
    // The same ID with a different last digit, typed in Persian digits, passes; it is stored in
    // ASCII digits with payee_id_type natural.
    type(window.payeeIdEditor(), u"۰۴۹۹۳۷۰۸۹۹"_qs);
    // And the reason for payment, picked from the Sayad reasons.
    MsgDlgTesting::setNextAnswer(mrOk);
    command(u"ctrl_s"_qs);
    EXPECT_EQ(shownTexts(), QStringList{u"براي ثبت در سامانه صياد بابت چک را از فهرست بابت هاي صياد انتخاب کنيد"_qs});
    EXPECT_EQ(QApplication::focusWidget(), window.reasonBox());
    // Picks GPPC by its item data rather than by typing.
    window.reasonBox()->setCurrentIndex(window.reasonBox()->findData(u"GPPC"_qs));
    command(u"ctrl_s"_qs);
    EXPECT_TRUE(shownTexts().isEmpty());
    const QVariantMap first = cheque(u"chq_no = '102'"_qs);
    EXPECT_EQ(first.value(u"bank_acc"_qs).toInt(), 10);
    EXPECT_EQ(first.value(u"book_id"_qs).toInt(), 1);
    EXPECT_EQ(first.value(u"leaf_no"_qs).toInt(), 102);
    EXPECT_EQ(first.value(u"perfix"_qs).toString(), u"الف"_qs);
    EXPECT_EQ(first.value(u"sayad_id"_qs).toString(), u"1234567890123456"_qs);
    EXPECT_EQ(first.value(u"payee_id"_qs).toString(), u"0499370899"_qs);
    EXPECT_EQ(first.value(u"payee_id_type"_qs).toString(), u"natural"_qs);
    EXPECT_EQ(first.value(u"reason_code"_qs).toString(), u"GPPC"_qs);
    // reg_amount carries the cheque's own amount.
    EXPECT_EQ(first.value(u"reg_amount"_qs).toLongLong(), 5000000);
    EXPECT_EQ(first.value(u"sayad_registered"_qs).toInt(), 1);
    EXPECT_EQ(first.value(u"sayad_date"_qs).toString(), u"14030512"_qs);
    EXPECT_EQ(first.value(u"status"_qs).toString(), u"issued"_qs);
    const QList<StatusChange> history = ReadStatusHistory(DM->Connection(), first.value(u"id"_qs).toString());
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history.first().status, ChequeStatus::Issued);
    EXPECT_EQ(history.first().user, u"admin"_qs);
    // Leaf 102 now counts as used in book 1.
    EXPECT_EQ(CountLeaves(DM->Connection(), 1).used, 1);
    // Opened again, the cheque shows its account and its leaf.
    command(u"f2"_qs);
    EXPECT_EQ(window.accountBox()->currentData().toInt(), 10);
    EXPECT_EQ(window.leafNote()->text(), u"برگ 102 از دسته چک 1"_qs);
    QTest::mouseClick(window.button(RegisterCommand::Cancel), Qt::LeftButton);
    EXPECT_TRUE(shownTexts().isEmpty()) << "nothing changed, nothing asked";
    EXPECT_EQ(window.mode(), u'g');

    // The next cheque is offered leaf 103. A bearer cheque cannot carry a
    // Sayad identifier; the identifier of the first is refused.
    command(u"insert"_qs);
    chooseAccount();
    EXPECT_EQ(window.chequeNumberEditor()->text(), u"103"_qs);
    type(window.amountEditor(), u"1000"_qs);
    // A ticked bearer box with a Sayad identifier is refused with the focus on the bearer box.
    // Unticking it and naming the payee then meets the duplicate check, because 140300001 holds
    // that identifier.
    QTest::mouseClick(window.bearerBox(), Qt::LeftButton);
    type(window.sayadIdEditor(), u"1234567890123456"_qs);
    MsgDlgTesting::setNextAnswer(mrOk);
    command(u"ctrl_s"_qs);
    ASSERT_EQ(shownTexts().size(), 1);
    EXPECT_EQ(QApplication::focusWidget(), window.bearerBox());
    QTest::mouseClick(window.bearerBox(), Qt::LeftButton);
    type(window.payeeEditor(), u"شرکت نمونه"_qs);
    MsgDlgTesting::setNextAnswer(mrOk);
    command(u"ctrl_s"_qs);
    EXPECT_EQ(shownTexts(), QStringList{u"اين شناسه صياد براي چک شماره 140300001 ثبت شده است"_qs});
    EXPECT_EQ(QApplication::focusWidget(), window.sayadIdEditor());
    // A new identifier saves on leaf 103. No payee ID was typed and the cheque is not registered,
    // so payee_id stays null.
    type(window.sayadIdEditor(), u"1234567890123457"_qs);
    command(u"ctrl_s"_qs);
    EXPECT_TRUE(shownTexts().isEmpty());
    EXPECT_EQ(cheque(u"chq_no = '103'"_qs).value(u"leaf_no"_qs).toInt(), 103);
    EXPECT_TRUE(cheque(u"chq_no = '103'"_qs).value(u"payee_id"_qs).isNull());
    // Typing in the list's Sayad column finds the cheque by its identifier.
    const int sayadColumn = 9;
    ASSERT_EQ(window.grid()->gridModel()->headerData(sayadColumn, Qt::Horizontal).toString(), u"شناسه صياد"_qs);
    window.grid()->setFocus();
    window.grid()->setCurrentIndex(window.grid()->gridModel()->index(0, sayadColumn));
    // Typing into the grid with the current cell in that column moves to the row whose value
    // matches.
    QTest::keyClicks(window.grid(), u"1234567890123456"_qs);
    EXPECT_EQ(window.grid()->currentKey().toString(), u"140300001"_qs);

    // The book is finished: the window says so and offers nothing; the
    // spoiled leaf typed by hand is refused.
    command(u"insert"_qs);
    chooseAccount();
    // Leaf 101 is spoiled and 102 and 103 are used, so nothing is offered. A hand-typed 101 is
    // refused as spoiled with the focus on the number, leaving two cheques.
    EXPECT_EQ(window.chequeNumberEditor()->text(), u""_qs);
    EXPECT_TRUE(window.leafNote()->text().contains(u"تمام شده"_qs)) << window.leafNote()->text().toStdString();
    type(window.chequeNumberEditor(), u"101"_qs);
    type(window.prefixEditor(), u"الف"_qs);
    type(window.amountEditor(), u"1000"_qs);
    type(window.payeeEditor(), u"x"_qs);
    MsgDlgTesting::setNextAnswer(mrOk);
    command(u"ctrl_s"_qs);
    const QStringList shown = shownTexts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().contains(u"خراب"_qs)) << shown.first().toStdString();
    EXPECT_EQ(QApplication::focusWidget(), window.chequeNumberEditor());
    EXPECT_EQ(chequeCount(), 2);
}

// A change of status is kept with its note; the list shows and filters the
// status, prints as it is filtered, and a voided cheque does not print.
TEST_F(PayChequeFormTest, AStatusChangeIsKeptTheListFiltersByItAndAVoidedChequeDoesNotPrint)
{
    // A null status is shown as issued.
    exec(u"insert into cheque_book (id, perfix, chq_no, tran_date, chq_date, amount, vajh, bank_id, status)"
         " values ('140300001', '', '12', '14030512', '14030520', 2500000, 'علي', 1, null),"
         " ('140300002', '', '13', '14030512', '14030521', 3000000, 'رضا', 1, 'delivered')"_qs);
    insertLayoutOfBank1();
    IssuedChequesWindow &window = open();

    ASSERT_TRUE(window.grid()->setCurrentKey(u"140300001"_qs));
    command(u"f2"_qs);
    EXPECT_EQ(window.statusBox()->currentText(), u"صادر شده"_qs);
    window.statusBox()->setFocus();
    while (window.statusBox()->currentData() != u"voided"_qs)
        QTest::keyClick(window.statusBox(), Qt::Key_Down);
    // The note goes into the history with the status change, dated today and recorded under admin.
    type(window.statusNoteEditor(), u"اشتباه در مبلغ"_qs);
    command(u"ctrl_s"_qs);
    EXPECT_TRUE(shownTexts().isEmpty());
    EXPECT_EQ(cheque(u"id = '140300001'"_qs).value(u"status"_qs).toString(), u"voided"_qs);
    const QList<StatusChange> history = ReadStatusHistory(DM->Connection(), u"140300001"_qs);
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history.first().status, ChequeStatus::Voided);
    EXPECT_EQ(history.first().note, u"اشتباه در مبلغ"_qs);
    EXPECT_EQ(history.first().date, u"14030512"_qs);
    EXPECT_EQ(history.first().user, u"admin"_qs);
    EXPECT_EQ(window.grid()->currentValue(u"status_name"_qs).toString(), u"باطل شده"_qs);

    // Saved again without a change of status: no new history line.
    command(u"f2"_qs);
    type(window.payeeEditor(), u"علي"_qs);
    command(u"ctrl_s"_qs);
    EXPECT_EQ(ReadStatusHistory(DM->Connection(), u"140300001"_qs).size(), 1);

    // Printing the voided cheque shows one plain message and stays on the list, page 0.
    command(u"ctrl_p"_qs);
    EXPECT_EQ(m_plainMessages, QStringList{u"اين چک باطل شده است و چاپ نمي شود."_qs});
    EXPECT_EQ(window.designer(), nullptr);
    EXPECT_EQ(window.currentPage(), 0);

    // Filtering by delivered leaves only 140300002, whose 3,000,000 the footer sums; index 0 of
    // the filter shows every row again.
    window.statusFilterBox()->setCurrentIndex(window.statusFilterBox()->findData(u"delivered"_qs));
    ASSERT_EQ(window.grid()->gridModel()->rowCount(), 1);
    EXPECT_EQ(window.grid()->gridModel()->keyAt(0).toString(), u"140300002"_qs);
    EXPECT_TRUE(window.grid()->footerText().contains(u"3,000,000"_qs)) << window.grid()->footerText().toStdString();
    EXPECT_TRUE(opensPreview([&] { QTest::mouseClick(window.printListButton(), Qt::LeftButton); }));
    window.statusFilterBox()->setCurrentIndex(0);
    EXPECT_EQ(window.grid()->gridModel()->rowCount(), 2);
}

// Runs `action`; when a modal window of type T opens meanwhile, `handle` is
// called with it once, and the window is expected to close itself.
template <typename T>
bool whileModal(const std::function<void()> &action, const std::function<void(T &)> &handle)
{
    bool seen = false;
    // The timer fires inside whatever event loop the modal window runs, so handle is called while
    // action is still blocked in that loop.
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // seen limits handle to one call even if the window stays open for several ticks.
        if (auto *window = qobject_cast<T *>(QApplication::activeModalWidget()); window && !seen) {
            seen = true;
            handle(*window);
        }
    });
    poll.start();
    action();
    poll.stop();
    // False when no modal window of type T appeared while action ran.
    return seen;
}

// The default condition matches every row; -1 means the count returned no row.
int printLogRows(const QString &condition = u"1 = 1"_qs)
{
    SqlQuery query(DM->Connection());
    query.prepare(u"select count(*) from print_log where "_qs + condition);
    return query.next() ? query.value(0).toInt() : -1;
}

TEST_F(PayChequeFormTest, PrintingAChequeTwiceAsksTheSecondTimeAndTheLogHoldsEachPrint)
{
    insertLayoutOfBank1();
    exec(u"insert into cheque_book (id, perfix, chq_no, tran_date, chq_date, amount, vajh, bank_id)"
         " values ('140300001', '', '12', '14030512', '14030520', 2500000, 'علي', 1)"_qs);
    IssuedChequesWindow &window = open();
    // ctrl_p prints the current cheque, here the only one.
    command(u"ctrl_p"_qs);
    ChequeDesigner *designer = window.designer();
    ASSERT_NE(designer, nullptr);
    designer->setPrintOutput(ChequeOutput::toPdf(m_folder.path(u"once.pdf"_qs)));
    auto *print = designer->findChild<QPushButton *>(u"printButton"_qs);

    QTest::mouseClick(print, Qt::LeftButton);
    EXPECT_TRUE(shownTexts().isEmpty()) << "the first print asks nothing";
    // The first print logs one row with source designer and layout 5, and the grid's print count
    // reads 1.
    EXPECT_EQ(printLogRows(u"cheque_id = '140300001' and source = 'designer' and layout_id = 5"_qs), 1);
    EXPECT_EQ(window.grid()->currentValue(u"print_count"_qs).toInt(), 1);

    MsgDlgTesting::setNextAnswer(mrNo);
    QTest::mouseClick(print, Qt::LeftButton);
    const auto asked = MsgDlgTesting::takeShownMessages();
    ASSERT_EQ(asked.size(), 1);
    // The second print asks first, naming the earlier count, date and user. No is the default
    // button, and answering No logs nothing.
    EXPECT_TRUE(asked.first().text.contains(u"1 بار"_qs) && asked.first().text.contains(u"1403/05/12"_qs)
                && asked.first().text.contains(u"admin"_qs))
        << asked.first().text.toStdString();
    EXPECT_EQ(asked.first().defaultButton, mbNo) << "Enter does not print it again";
    EXPECT_EQ(printLogRows(), 1) << "No prints nothing";

    MsgDlgTesting::setNextAnswer(mrYes);
    QTest::mouseClick(print, Qt::LeftButton);
    // Yes prints: the one message shown was the question, and both the log and the print history
    // now count 2.
    EXPECT_EQ(shownTexts().size(), 1);
    EXPECT_EQ(printLogRows(u"cheque_id = '140300001'"_qs), 2);
    EXPECT_EQ(ReadPrintHistory(DM->Connection(), u"140300001"_qs).count, 2);
    EXPECT_EQ(window.grid()->currentValue(u"print_count"_qs).toInt(), 2);
}

// A clerk's print of a cheque above its account's ceiling is refused, the
// signer approves it in the list, and the clerk's print then goes through;
// a clerk has no approve button.
TEST_F(PayChequeFormTest, AClerkPrintsAChequeAboveTheCeilingOnlyOnceASignerHasApprovedIt)
{
    insertLayoutOfBank1();
    // Account 10's ceiling of 2,000,000 is below the cheque's 2,500,000; a clerk user and a signer
    // user are added.
    exec(u"insert into bank_acc (bank_acc, descr, acc_no, bank_code, approval_ceiling) values "
         u"(10, 'جاري', '111', 1, 2000000);"
         u"insert into users (userid, pass, role, disabled) values "
         u"('clerk', '------------------------------------------------', 'clerk', 0), "
         u"('signer', '------------------------------------------------', 'signer', 0);"
         u"insert into cheque_book (id, perfix, chq_no, tran_date, chq_date, amount, vajh, bank_id, bank_acc)"
         u" values ('140300001', '', '12', '14030512', '14030520', 2500000, 'علي', 1, 10)"_qs);
    DM->setCurrentUser(u"clerk"_qs);
    {
        IssuedChequesWindow &window = open();
        // As clerk there is no approve button, ctrl_p opens no designer, and its message gives the
        // ceiling.
        EXPECT_FALSE(window.approveButton()->isVisible());
        command(u"ctrl_p"_qs);
        EXPECT_EQ(window.designer(), nullptr);
        ASSERT_EQ(m_plainMessages.size(), 1);
        EXPECT_TRUE(m_plainMessages.first().contains(u"(2,000,000 ريال)"_qs)) << m_plainMessages.first().toStdString();
        m_plainMessages.clear();
        // The batch dialog lists the cheque as skipped for the same reason; rejecting the dialog
        // prints nothing.
        window.grid()->selectAll();
        QStringList skipped;
        const bool opened =
            whileModal<BatchPrintDialog>([&] { QTest::mouseClick(window.batchPrintButton(), Qt::LeftButton); },
                                         [&](BatchPrintDialog &dialog) {
                                             for (int i = 0; i < dialog.skippedList()->count(); ++i)
                                                 skipped.append(dialog.skippedList()->item(i)->text());
                                             dialog.reject();
                                         });
        ASSERT_TRUE(opened);
        ASSERT_EQ(skipped.size(), 1);
        EXPECT_TRUE(skipped.first().contains(u"(2,000,000 ريال)"_qs)) << skipped.first().toStdString();
        EXPECT_EQ(printLogRows(), 0);
        // Destroying the window lets the next open build a new one for the next user; the queued
        // answers and the messages are cleared as well.
        m_window.reset();
        MsgDlgTesting::reset();
        m_plainMessages.clear();
    }

    DM->setCurrentUser(u"signer"_qs);
    {
        IssuedChequesWindow &window = open();
        // A signer sees approve and print but not New.
        ASSERT_TRUE(window.approveButton()->isVisible());
        EXPECT_FALSE(window.button(RegisterCommand::New)->isVisible());
        EXPECT_TRUE(window.button(RegisterCommand::PrintCheque)->isVisible());
        window.grid()->selectAll();
        // Approving the selected rows records the signer and today on the cheque and in the grid.
        QTest::mouseClick(window.approveButton(), Qt::LeftButton);
        EXPECT_TRUE(m_plainMessages.isEmpty()) << m_plainMessages.join(u'\n').toStdString();
        EXPECT_EQ(cheque(u"id = '140300001'"_qs).value(u"approved_user"_qs).toString(), u"signer"_qs);
        EXPECT_EQ(cheque(u"id = '140300001'"_qs).value(u"approved_date"_qs).toString(), u"14030512"_qs);
        EXPECT_EQ(window.grid()->currentValue(u"approved_user"_qs).toString(), u"signer"_qs);
        // A signer approves and prints; he neither changes nor deletes.
        MsgDlgTesting::setNextAnswer(mrOk);
        command(u"ctrl_delete"_qs);
        EXPECT_EQ(shownTexts(), QStringList{RecordingRefusal()});
        EXPECT_EQ(chequeCount(), 1);
        command(u"f2"_qs);
        type(window.amountEditor(), u"2600000"_qs);
        MsgDlgTesting::setNextAnswer(mrOk);
        command(u"ctrl_s"_qs);
        // The refused edit is told once, as either a plain message or a box, and the amount stays
        // 2,500,000.
        EXPECT_EQ(m_plainMessages.size() + shownTexts().size(), 1);
        EXPECT_EQ(cheque(u"id = '140300001'"_qs).value(u"amount"_qs).toLongLong(), 2500000);
        m_plainMessages.clear();
        m_window.reset();
        MsgDlgTesting::reset();
    }

    DM->setCurrentUser(u"clerk"_qs);
    IssuedChequesWindow &window = open();
    // Once the cheque is approved, the clerk's ctrl_p opens the designer and the print is logged
    // under clerk.
    command(u"ctrl_p"_qs);
    ChequeDesigner *designer = window.designer();
    ASSERT_NE(designer, nullptr);
    designer->setPrintOutput(ChequeOutput::toPdf(m_folder.path(u"approved.pdf"_qs)));
    QTest::mouseClick(designer->findChild<QPushButton *>(u"printButton"_qs), Qt::LeftButton);
    EXPECT_EQ(printLogRows(u"cheque_id = '140300001' and print_user = 'clerk'"_qs), 1);
    // The print page's designer saves no layout for him.
    MsgDlgTesting::setNextAnswer(mrOk);
    QTest::mouseClick(designer->findChild<QPushButton *>(u"saveButton"_qs), Qt::LeftButton);
    EXPECT_EQ(shownTexts(),
              QStringList{u"نوع چک را فقط مدير نرم افزار تغيير مي دهد؛ براي چاپ به ذخيره آن نيازي نيست."_qs});
}

TEST_F(PayChequeFormTest, TheChosenRowsShowTheirAverageDueDateUnderTheList)
{
    // Ten million due 1405/01/10 and thirty million due 1405/02/10 fall on
    // day 33.25 of 1405, 1405/02/02; an undated cheque chosen with them does
    // not count. The list shows the newest register number first.
    exec(u"insert into cheque_book (id, chq_no, chq_date, with_date, amount, vajh, bank_id) values"
         " ('140300001', '1', '14050110', 1, 10000000, 'علي', 1),"
         " ('140300002', '2', '14050210', 1, 30000000, 'رضا', 1),"
         " ('140300003', '3', '', 0, 70000000, 'حسن', 1)"_qs);
    IssuedChequesWindow &window = open();
    DataGrid *grid = window.grid();
    // Clicks the centre of column 1 in a row with the given modifiers, as a mouse selection would.
    const auto click = [grid](int row, Qt::KeyboardModifiers modifiers) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers,
                          grid->visualRect(grid->gridModel()->index(row, 1)).center());
    };
    // The list shows newest first, so row 0 is the undated 140300003, row 1 is 140300002 and row 2
    // is 140300001.
    click(1, Qt::NoModifier);
    EXPECT_TRUE(window.averageLabel()->text().isEmpty()) << "one cheque has no average of its own";
    // Weighted by amount, the day is (10 × 10 + 30 × 41) / 40 = 33.25, the second due day being 31
    // + 10 = 41.
    click(2, Qt::ControlModifier);
    EXPECT_EQ(window.averageLabel()->text(), u"راس : 1405/02/02"_qs);
    // Shift extends the choice to row 0 and so adds the undated cheque, which leaves the average
    // unchanged.
    click(0, Qt::ShiftModifier);
    EXPECT_EQ(window.averageLabel()->text(), u"راس : 1405/02/02"_qs);
    EXPECT_TRUE(window.averageLabel()->isVisible());
}

TEST_F(PayChequeFormTest, TheChosenRowsPrintAsOneBatchAndTheVoidedOneIsListedNotPrinted)
{
    insertLayoutOfBank1();
    exec(u"insert into cheque_book (id, perfix, chq_no, tran_date, chq_date, amount, vajh, bank_id, status) values"
         " ('140300001', '', '12', '14030512', '14030520', 2500000, 'علي', 1, null),"
         " ('140300002', '', '13', '14030512', '14030521', 3000000, 'رضا', 1, 'voided'),"
         " ('140300003', '', '14', '14030512', '14030522', 4000000, 'حسن', 1, 'delivered')"_qs);
    IssuedChequesWindow &window = open();
    window.grid()->selectAll();
    const QString pdf = m_folder.path(u"batch.pdf"_qs);
    QStringList skipped;
    MsgDlgTesting::setNextAnswer(mrOk); // the outcome
    // Inside the dialog, the skipped list is read, the output set to PDF and the print started.
    // The two cheques that are not voided print one page each, logged with source batch.
    const bool opened =
        whileModal<BatchPrintDialog>([&] { QTest::mouseClick(window.batchPrintButton(), Qt::LeftButton); },
                                     [&](BatchPrintDialog &dialog) {
                                         for (int i = 0; i < dialog.skippedList()->count(); ++i)
                                             skipped.append(dialog.skippedList()->item(i)->text());
                                         dialog.outputBox()->setCurrentIndex(dialog.pdfChoice());
                                         dialog.pdfEditor()->setText(pdf);
                                         QTest::mouseClick(dialog.printButton(), Qt::LeftButton);
                                     });
    ASSERT_TRUE(opened);
    ASSERT_EQ(skipped.size(), 1);
    EXPECT_TRUE(skipped.first().startsWith(u"140300002"_qs)) << skipped.first().toStdString();
    const QStringList told = shownTexts();
    ASSERT_EQ(told.size(), 1);
    // The outcome says two cheques printed and names the skipped one.
    EXPECT_TRUE(told.first().startsWith(u"2 چک چاپ شد."_qs) && told.first().contains(u"140300002"_qs))
        << told.first().toStdString();
    EXPECT_EQ(PdfReadBack::pageCount(pdf), 2);
    EXPECT_EQ(printLogRows(u"source = 'batch'"_qs), 2);

    // Printed again: the question names them, and No prints nothing.
    window.grid()->selectAll();
    // A second batch of the same rows asks once, naming both printed cheques, with No as the
    // default; No leaves the log at two.
    MsgDlgTesting::setNextAnswer(mrNo);
    QTest::mouseClick(window.batchPrintButton(), Qt::LeftButton);
    const auto asked = MsgDlgTesting::takeShownMessages();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.first().text.contains(u"140300001"_qs) && asked.first().text.contains(u"140300003"_qs))
        << asked.first().text.toStdString();
    EXPECT_EQ(asked.first().defaultButton, mbNo) << "Enter does not print them again";
    EXPECT_EQ(printLogRows(), 2);
}

TEST_F(PayChequeFormTest, InstalmentsAreWrittenFromTheAccountsBookAndShowInTheList)
{
    // Account 10's book runs from leaf 101 to 150.
    exec(u"insert into bank_acc (bank_acc, descr, acc_no, bank_code) values (10, 'جاري', '111', 1);"
         u"insert into leaf_book (book_id, bank_acc, perfix, first_no, last_no) values (1, 10, 'الف', 101, 150)"_qs);
    IssuedChequesWindow &window = open();
    QStringList dates;
    MsgDlgTesting::setNextAnswer(mrNo); // not printed now
    const bool opened = whileModal<InstalmentDialog>(
        [&] { QTest::mouseClick(window.instalmentsButton(), Qt::LeftButton); },
        [&](InstalmentDialog &dialog) {
            // Index 1 picks the account; three instalments totalling 10,000,001 start from the
            // first date entered.
            dialog.accountBox()->setCurrentIndex(1);
            dialog.firstDateEditor()->setText(u"1403/06/31"_qs);
            dialog.countBox()->setValue(3);
            dialog.totalEditor()->setText(u"10,000,001"_qs);
            dialog.payeeEditor()->setText(u"شرکت نمونه"_qs);
            for (int row = 0; row < dialog.table()->rowCount(); ++row)
                dates.append(dialog.table()->item(row, 1)->text() + u' ' + dialog.table()->item(row, 2)->text());
            QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
        });
    ASSERT_TRUE(opened);
    // The first instalment takes the remainder: 10,000,001 = 3 × 3,333,333 + 2, so it is
    // 3,333,335, and the later instalments fall a month apart.
    EXPECT_EQ(dates, (QStringList{u"1403/06/31 3,333,335"_qs, u"1403/07/30 3,333,333"_qs, u"1403/08/30 3,333,333"_qs}));
    EXPECT_EQ(shownTexts(), QStringList{u"3 چک قسط ثبت شد. همه يکجا چاپ شوند؟"_qs});
    EXPECT_EQ(chequeCount(), 3);
    EXPECT_EQ(window.grid()->gridModel()->rowCount(), 3);
    // Leaves are taken in turn from 101, so the second instalment holds 102.
    EXPECT_EQ(cheque(u"chq_date = '14030730'"_qs).value(u"leaf_no"_qs).toInt(), 102);
}

} // namespace

namespace {

TEST_F(PayChequeFormTest, AReasonTypedIsTakenByItsCodeAndAnythingElseIsRefusedAndKept)
{
    IssuedChequesWindow &window = open();
    command(u"insert"_qs);
    enter(window, u"1"_qs, u"777"_qs, u"1000"_qs, u"علي"_qs);
    // The reason box is editable, so its line edit takes typed text.
    QLineEdit *reason = window.reasonBox()->lineEdit();
    ASSERT_NE(reason, nullptr);

    // Free text that matches no reason is refused and left in the box, and nothing is saved.
    type(reason, u"خريد چيزي"_qs);
    MsgDlgTesting::setNextAnswer(mrOk);
    command(u"ctrl_s"_qs);
    const QStringList shown = shownTexts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().contains(u"در فهرست بابت هاي صياد نيست"_qs)) << shown.first().toStdString();
    EXPECT_EQ(reason->text(), u"خريد چيزي"_qs) << "what was typed stays to be mended";
    EXPECT_EQ(cheque(u"chq_no = '777'"_qs), QVariantMap());

    // Lowercase gppc is matched to the code GPPC and saved as such.
    type(reason, u"gppc"_qs);
    command(u"ctrl_s"_qs);
    EXPECT_TRUE(shownTexts().isEmpty());
    EXPECT_EQ(cheque(u"chq_no = '777'"_qs).value(u"reason_code"_qs).toString(), u"GPPC"_qs);
}

TEST_F(PayChequeFormTest, AReasonNoLongerOfferedStaysOnTheChequeThatCarriesIt)
{
    // The cheque carries FXAP, which is then made inactive.
    exec(u"insert into cheque_book (id, chq_no, with_date, chq_date, tran_date, amount, vajh, hamel, bank_id, "
         u"reason_code) values ('140300009', '9', 1, '14030601', '14030512', 1000, 'x', 0, 1, 'FXAP');"
         u"update sayad_reason set active = 0 where code = 'FXAP'"_qs);
    IssuedChequesWindow &window = open();
    // f2 edits the only row; its inactive reason is still shown as current, and saving keeps it.
    command(u"f2"_qs);
    EXPECT_EQ(window.reasonBox()->currentData().toString(), u"FXAP"_qs);
    EXPECT_EQ(window.reasonBox()->findData(u"FXAP"_qs), window.reasonBox()->currentIndex());
    type(window.amountEditor(), u"2000"_qs);
    command(u"ctrl_s"_qs);
    EXPECT_TRUE(shownTexts().isEmpty());
    EXPECT_EQ(cheque(u"id = '140300009'"_qs).value(u"reason_code"_qs).toString(), u"FXAP"_qs);

    // A new cheque's reason list leaves the inactive reason out.
    command(u"insert"_qs);
    EXPECT_EQ(window.reasonBox()->findData(u"FXAP"_qs), -1) << "not offered for a new cheque";
    QTest::mouseClick(window.button(RegisterCommand::Cancel), Qt::LeftButton);
}

} // namespace
