// The bank register as a person uses it: keys and clicks, the questions
// answered, the rows read back from the database.

#include "RegisterWindowTest.h"

#include "data/DataModule.h"
#include "desktop/HelpTopics.h"
#include "desktop/KeyCommandEvent.h"
#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"
#include "platform/notify/PlainMessage.h"
#include "texts/Clock.h"
#include "ui/banks/BanksWindow.h"
#include "ui/kit/dialogs/MessDlgs.h"
#include "ui/kit/grid/DataGrid.h"
#include "ui/kit/grid/GridOperations.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <optional>

// Drives BanksWindow through the RegisterWindowTest base, whose open(), command(), exec(),
// shownTexts() and m_plainMessages the tests use. The helpers below read the bank table back over
// the same connection.
class BankFormTest : public RegisterWindowTest<BanksWindow>
{
protected:
    // Returns the first bank row matching the SQL condition as a map from column name to value, or
    // an empty map when none matches. The condition is pasted into the SQL, so callers quote their
    // own literals.
    QVariantMap row(const QString &condition)
    {
        SqlQuery query(DM->Connection());
        query.prepare(u"select * from bank where "_qs + condition);
        return query.next() ? query.record() : QVariantMap();
    }
    // Returns -1 when the connection is closed, so a count taken on a closed database never equals
    // a real count.
    int bankCount() { return DM->Connection().isOpen() ? rowCount(u"bank"_qs) : -1; }
    // The table name is pasted into the SQL; the function returns -1 when the query gives no row.
    int rowCount(const QString &table)
    {
        SqlQuery query(DM->Connection());
        query.prepare(u"select count(*) from "_qs + table);
        return query.next() ? query.value(0).toInt() : -1;
    }

    // Types as a Persian keyboard does: key events carrying the letters.
    void typeName(BanksWindow &window, const QString &name)
    {
        // Selecting everything first makes the typed letters replace the current name instead of
        // being added to it.
        window.nameEditor()->selectAll();
        for (const QChar letter : name)
            QTest::sendKeyEvent(QTest::Click, window.nameEditor(), Qt::Key_unknown, QString(letter), Qt::NoModifier);
    }
};

TEST_F(BankFormTest, NewBanksGetTheNextCodeTheirDefaultsAndTheAuditColumns)
{
    // Emptying the table makes the first new code 1.
    exec(u"delete from bank"_qs);
    BanksWindow &window = open();
    EXPECT_EQ(window.mode(), u'g');
    EXPECT_EQ(window.currentPage(), 0);
    // The footer line shows inside the grid, under its rows.
    const QRect footer = window.grid()->footer()->geometry();
    EXPECT_TRUE(window.grid()->rect().contains(footer)) << footer.y() << " " << footer.height();
    // The footer's top is at or below the viewport's bottom, so the footer does not cover a row.
    EXPECT_GE(footer.top(), window.grid()->viewport()->geometry().bottom());

    // Insert switches to mode 'i' and page 1, with the name box focused and Active checked. The
    // code box is disabled because the code is given on save.
    command(u"insert"_qs);
    EXPECT_EQ(window.mode(), u'i');
    EXPECT_EQ(window.currentPage(), 1);
    EXPECT_EQ(QApplication::focusWidget(), window.nameEditor());
    EXPECT_TRUE(window.activeBox()->isChecked());
    EXPECT_FALSE(window.codeEditor()->isEnabled());
    typeName(window, u"ملت"_qs);
    command(u"ctrl_s"_qs);
    EXPECT_EQ(window.mode(), u'g');
    // The saved row carries the default Active value, plus add_user and add_date from the
    // logged-in user and the test clock. chg_user stays null for a new row.
    const QVariantMap first = row(u"bank_name = 'ملت'"_qs);
    EXPECT_EQ(first.value(u"bank_code"_qs).toInt(), 1);
    EXPECT_EQ(first.value(u"active"_qs).toInt(), 1);
    EXPECT_EQ(first.value(u"add_user"_qs).toString(), u"admin"_qs);
    EXPECT_EQ(first.value(u"add_date"_qs).toString(), u"14030512"_qs);
    EXPECT_TRUE(first.value(u"chg_user"_qs).isNull());
    EXPECT_EQ(window.grid()->currentKey().toInt(), 1);

    // With codes 1, 2 and 7 the next is 8.
    exec(u"insert into bank (bank_code, bank_name, active) values (2, 'b', 1), (7, 'c', 1)"_qs);
    // The toolbar's New and Save buttons act like the insert and ctrl_s commands.
    QTest::mouseClick(window.button(RegisterCommand::New), Qt::LeftButton);
    typeName(window, u"تجارت"_qs);
    QTest::mouseClick(window.button(RegisterCommand::Save), Qt::LeftButton);
    // The code is the largest existing code plus one, so the gaps 3 to 6 are not filled.
    EXPECT_EQ(row(u"bank_name = 'تجارت'"_qs).value(u"bank_code"_qs).toInt(), 8);
    EXPECT_TRUE(shownTexts().isEmpty());
    EXPECT_TRUE(m_plainMessages.isEmpty());
}

// The tips of the day tell how an edit is left as the registers behave:
// Esc leaves it as it is, «انصراف» abandons it.
TEST_F(BankFormTest, TheTipsOfTheDayTellHowAnEditIsAbandoned)
{
    BanksWindow &window = open();
    const int before = bankCount();
    command(u"insert"_qs);
    typeName(window, u"ملت"_qs);
    // Esc on the edit page keeps the mode, the page and the typed name. Only the Cancel button
    // abandons the insert, and it leaves the bank count unchanged.
    command(u"escape"_qs);
    EXPECT_EQ(window.mode(), u'i');
    EXPECT_EQ(window.currentPage(), 1);
    EXPECT_EQ(window.nameEditor()->text(), u"ملت"_qs);
    QTest::mouseClick(window.button(RegisterCommand::Cancel), Qt::LeftButton);
    EXPECT_EQ(window.mode(), u'g');
    EXPECT_EQ(bankCount(), before);

    // Every clause of a delivered tip that speaks of leaving unfinished work
    // names the button, and none has Esc do it.
    static const QRegularExpression clauseEnd(u"[.؛،]"_qs);
    SqlQuery tips(DM->Connection());
    tips.prepare(u"select tip from tip order by id"_qs);
    int abandoning = 0;
    while (tips.next()) {
        for (const QString &clause : tips.value(0).toString().split(clauseEnd)) {
            if (!clause.contains(u"رها"_qs))
                continue;
            ++abandoning;
            EXPECT_TRUE(clause.contains(u"«انصراف»"_qs)) << clause.toStdString();
            EXPECT_FALSE(clause.contains(u"Esc"_qs)) << clause.toStdString();
        }
    }
    // At least one such clause must exist, so an empty or reworded tip table cannot pass without
    // checking anything.
    EXPECT_GE(abandoning, 1);
}

TEST_F(BankFormTest, AnEmptyNameIsRefusedOnceAndTheEditPageStays)
{
    BanksWindow &window = open();
    const int before = bankCount();
    command(u"insert"_qs);
    // The refusal is answered OK in advance. Exactly one message is shown, the window stays
    // inserting on page 1 with the focus back on the name box, and nothing is written.
    MsgDlgTesting::setNextAnswer(mrOk);
    command(u"ctrl_s"_qs);
    EXPECT_EQ(shownTexts(), QStringList{u"نام بانک را وارد کنيد"_qs});
    EXPECT_EQ(window.mode(), u'i');
    EXPECT_EQ(window.currentPage(), 1);
    EXPECT_EQ(QApplication::focusWidget(), window.nameEditor());
    EXPECT_EQ(bankCount(), before);
}

TEST_F(BankFormTest, EditingSetsTheChangeColumnsAndAnUnchangedEditWritesNothing)
{
    exec(u"delete from bank"_qs);
    exec(
        u"insert into bank (bank_code, bank_name, active, add_user, add_date) values (3, 'ملي', 1, 'x', '14000101')"_qs);
    BanksWindow &window = open();
    window.grid()->setFocus();

    // Left unchanged: back to the list, nothing written.
    command(u"f2"_qs);
    EXPECT_EQ(window.mode(), u'e');
    EXPECT_EQ(window.nameEditor()->text(), u"ملي"_qs);
    // Saving an edit that changed nothing returns to the list without writing, which is why
    // chg_user is still null below.
    command(u"ctrl_s"_qs);
    EXPECT_EQ(window.mode(), u'g');
    EXPECT_TRUE(row(u"bank_code = 3"_qs).value(u"chg_user"_qs).isNull());

    command(u"f2"_qs);
    typeName(window, u"ملي ايران"_qs);
    // Clicking the check box clears Active. The save then writes 0, sets chg_user and chg_date,
    // and keeps the seeded add_user and add_date.
    QTest::mouseClick(window.activeBox(), Qt::LeftButton);
    EXPECT_FALSE(window.activeBox()->isChecked());
    command(u"ctrl_s"_qs);
    const QVariantMap changed = row(u"bank_code = 3"_qs);
    EXPECT_EQ(changed.value(u"bank_name"_qs).toString(), u"ملي ايران"_qs);
    EXPECT_EQ(changed.value(u"active"_qs).toInt(), 0);
    EXPECT_EQ(changed.value(u"chg_user"_qs).toString(), u"admin"_qs);
    EXPECT_EQ(changed.value(u"chg_date"_qs).toString(), u"14030512"_qs);
    EXPECT_EQ(changed.value(u"add_user"_qs).toString(), u"x"_qs);
    EXPECT_EQ(changed.value(u"add_date"_qs).toString(), u"14000101"_qs);
}

TEST_F(BankFormTest, ABankInUseIsNotDeletedAndAnUnusedOneIsAfterTheQuestion)
{
    exec(u"delete from bank"_qs);
    exec(u"insert into bank (bank_code, bank_name, active) values (1, 'a', 1), (2, 'b', 1)"_qs);
    // Definition 90 refers to bank 1, so deleting bank 1 is refused with a message that counts one
    // cheque type.
    exec(u"insert into cheque_def (id, bank_code, descr, width, height) values (90, 1, 'layout', 180, 80)"_qs);
    BanksWindow &window = open();
    ASSERT_TRUE(window.grid()->setCurrentKey(1));
    MsgDlgTesting::setNextAnswer(mrOk);
    command(u"ctrl_delete"_qs);
    const QStringList refused = shownTexts();
    ASSERT_EQ(refused.size(), 1);
    EXPECT_TRUE(refused[0].contains(u"1 نوع چک"_qs)) << refused[0].toStdString();
    EXPECT_EQ(bankCount(), 2);

    // On the edit page Ctrl+Delete deletes nothing.
    ASSERT_TRUE(window.grid()->setCurrentKey(2));
    // On the edit page ctrl_delete does nothing. ctrl_s then returns to the list, so the next
    // ctrl_delete applies to bank 2.
    command(u"f2"_qs);
    command(u"ctrl_delete"_qs);
    EXPECT_EQ(bankCount(), 2);
    command(u"ctrl_s"_qs);

    // Answering No to the question, which names the bank and its code, keeps the bank; answering
    // Yes deletes it.
    MsgDlgTesting::setNextAnswer(mrNo);
    command(u"ctrl_delete"_qs);
    EXPECT_EQ(shownTexts(), QStringList{u"بانک b با کد 2 حذف خواهد شد ، آيا مطمئن هستيد؟ "_qs});
    EXPECT_EQ(bankCount(), 2);
    MsgDlgTesting::setNextAnswer(mrYes);
    command(u"ctrl_delete"_qs);
    EXPECT_EQ(bankCount(), 1);
    EXPECT_TRUE(m_plainMessages.isEmpty());
}

// Another user on the same database: on the server the list reads itself
// again when the window comes back to the front; on either engine a bank
// another user deleted meanwhile is not "deleted" again without a word.
TEST_F(BankFormTest, AnotherUsersNewBankIsListedOnReturnAndOneHeDeletedIsToldNotDeleted)
{
    exec(u"delete from bank"_qs);
    exec(u"insert into bank (bank_code, bank_name, active) values (1, 'a', 1), (2, 'b', 1)"_qs);
    BanksWindow &window = open();
    // The new row is added behind the open window's back. Hiding and showing the window reloads
    // the list only on the server engine, so the expected row count depends on the engine.
    exec(u"insert into bank (bank_code, bank_name, active) values (3, 'c', 1)"_qs);
    window.hide();
    window.show();
    EXPECT_EQ(window.grid()->model()->rowCount(), TestDatabaseFolder::OnServer() ? 3 : 2);

    ASSERT_TRUE(window.grid()->setCurrentKey(2));
    // Bank 2 is removed by another connection while it is still selected. The delete then reports
    // it as already deleted and drops the row from the list.
    exec(u"delete from bank where bank_code = 2"_qs);
    command(u"ctrl_delete"_qs);
    // The two message channels are merged because the test accepts the notice from either one.
    const QStringList told = shownTexts() + m_plainMessages;
    m_plainMessages.clear();
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(u"پيش از شما حذف"_qs)) << told[0].toStdString();
    EXPECT_FALSE(window.grid()->setCurrentKey(2));
    // Banks 1 and 3 remain.
    EXPECT_EQ(bankCount(), 2);
}

TEST_F(BankFormTest, TheInUseMessageNamesWhatUsesTheBank)
{
    // BankInUseMessage takes the numbers of accounts, issued cheques and cheque definitions that
    // use the bank. All zero gives an empty message. Any accounts give the account message alone,
    // even when cheques and definitions are also counted. With no accounts, the cheques message is
    // used, and it names the definitions too when there are some.
    const struct
    {
        int accounts, cheques, definitions;
        QString message;
    } cases[] = {
        {0, 0, 0, QString()},
        {2, 5, 1, u"از اين کد در 2حساب بانکي استفاده شده است ، قابل حذف نمي باشد "_qs},
        {0, 5, 0, u"اين بانک در 5 چک صادر شده به کار رفته است ، قابل حذف نمي باشد"_qs},
        {0, 5, 2, u"اين بانک در 5 چک صادر شده و 2 نوع چک به کار رفته است ، قابل حذف نمي باشد"_qs},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BanksWindow::BankInUseMessage(c.accounts, c.cheques, c.definitions), c.message);
}

TEST_F(BankFormTest, ClosingWithUnsavedChangesAsksAndCancelKeepsTheChange)
{
    BanksWindow &window = open();
    command(u"insert"_qs);
    typeName(window, u"سپه"_qs);

    // Cancel to the save question makes close() return false and keeps the window, its typed name
    // and the insert mode. Yes saves the row and lets the window close.
    MsgDlgTesting::setNextAnswer(mrCancel);
    EXPECT_FALSE(window.close());
    EXPECT_EQ(shownTexts(), QStringList{u"سند تغيير کرده و ذخيره نشده است ، ايا ذخيره شود؟"_qs});
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.nameEditor()->text(), u"سپه"_qs);
    EXPECT_EQ(window.mode(), u'i');

    MsgDlgTesting::setNextAnswer(mrYes);
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(row(u"bank_name = 'سپه'"_qs).isEmpty());
}

TEST_F(BankFormTest, CtrlPOpensTheBankListAlthoughNoPrintButtonShows)
{
    BanksWindow &window = open();
    // The Print button is hidden, yet ctrl_p still opens a print preview of the list.
    EXPECT_FALSE(window.button(RegisterCommand::Print)->isVisible());
    EXPECT_TRUE(opensPreview([&] { command(u"ctrl_p"_qs); }));
    EXPECT_TRUE(m_plainMessages.isEmpty());
}

TEST_F(BankFormTest, ExcelExportsTheListUnderTheTitleBank)
{
    BanksWindow &window = open();
    QString exported;
    // The opener is replaced so the export does not launch a spreadsheet program. The path it is
    // given is captured, and the previous opener is put back.
    const SpreadsheetOpener previous = setSpreadsheetOpener([&](const QString &path) {
        exported = path;
        return true;
    });
    QTest::mouseClick(window.button(RegisterCommand::Excel), Qt::LeftButton);
    setSpreadsheetOpener(previous);
    EXPECT_EQ(QFileInfo(exported).fileName(), u"بانک.xlsx"_qs);
    EXPECT_TRUE(QFileInfo(exported).size() > 0);
    EXPECT_TRUE(shownTexts().isEmpty());
}

// Typing in the list finds the first bank whose name starts with what was
// typed, Persian letters and keheh included.
TEST_F(BankFormTest, TypingInTheListFindsABankByTheStartOfItsName)
{
    exec(u"delete from bank"_qs);
    exec(u"insert into bank (bank_code, bank_name, active) values (1, 'سپه', 1), (2, 'مسکن', 1), (3, 'ملت', 1),"
         " (4, 'کشاورزي', 1)"_qs);
    BanksWindow &window = open();
    // Column 1 holds the name. Each case starts its search from the first row.
    const int nameColumn = 1;
    const struct
    {
        QString typed;
        int code;
    } cases[] = {{u"مس"_qs, 2}, {u"مل"_qs, 3}, {u"مسک"_qs, 2}, {u"ک"_qs, 4}, {u"کش"_qs, 4}};
    // Two names share a first letter, so the second typed letter decides between codes 2 and 3.
    // The whole typed prefix is matched, not just its first letter.
    for (const auto &c : cases) {
        window.grid()->setCurrentIndex(window.grid()->model()->index(0, nameColumn));
        window.grid()->setFocus();
        QTest::keyClick(window.grid(), Qt::Key_Down); // a fresh search
        for (const QChar letter : c.typed)
            QTest::sendKeyEvent(QTest::Click, window.grid(), Qt::Key_unknown, QString(letter), Qt::NoModifier);
        EXPECT_EQ(window.grid()->currentKey().toInt(), c.code) << c.typed.toStdString();
    }
}

TEST_F(BankFormTest, HelpOpensTheTopicBank)
{
    BanksWindow &window = open();
    QStringList topics;
    // The handler records the topic instead of opening help, and is cleared afterwards.
    setHelpTopicHandler([&](const QString &topic) { topics.append(topic); });
    QTest::mouseClick(window.button(RegisterCommand::Help), Qt::LeftButton);
    setHelpTopicHandler({});
    EXPECT_EQ(topics, QStringList{u"bank"_qs});
    EXPECT_EQ(window.helpTopic(), u"bank"_qs);
}
