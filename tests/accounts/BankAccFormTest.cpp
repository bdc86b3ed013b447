// The bank accounts register as a person uses it.

#include "RegisterWindowTest.h"

#include "platform/db/SqlQuery.h"
#include "ui/accounts/BankAccountsWindow.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// Drives the bank accounts window through the base register fixture's open() and command().
// Message answers are queued before the commands that show them, and each test checks what a save
// leaves in bank_acc. SetUp gives bank 3 the layout 7 and bank 4 none, and account() reads one
// stored row back as a map.
class BankAccFormTest : public RegisterWindowTest<BankAccountsWindow>
{
protected:
    // The base SetUp runs first; the layout of bank 3 alone is what the layout label and chq_id
    // checks rest on.
    void SetUp() override
    {
        RegisterWindowTest<BankAccountsWindow>::SetUp();
        exec(u"insert into bank (bank_code, bank_name) values (3, 'ملت'), (4, 'ملي')"_qs);
        exec(u"insert into cheque_def (id, bank_code, descr, width, height) values (7, 3, 'چک ملت', 175, 80)"_qs);
    }

    // An empty map means there is no such row.
    QVariantMap account(qint64 code)
    {
        SqlQuery query(DM->Connection());
        query.prepare(u"select * from bank_acc where bank_acc = :code"_qs);
        query.bindValue(u":code"_qs, code);
        return query.next() ? query.record() : QVariantMap();
    }
};

TEST_F(BankAccFormTest, AnAccountIsSavedWithItsShebaCheckedAndItsBanksLayout)
{
    BankAccountsWindow &window = open();
    command(u"insert"_qs);
    EXPECT_EQ(QApplication::focusWidget(), window.descrEditor());
    window.descrEditor()->setText(u"جاري شرکت"_qs);
    window.accountEditor()->setText(u"1234-56"_qs);
    window.bankEditor()->setText(u"3"_qs);
    EXPECT_EQ(window.bankLabel()->text(), u"ملت"_qs);
    EXPECT_EQ(window.layoutLabel()->text(), u"نوع چک : چک ملت"_qs);

    // A Sheba with a wrong check digit is refused and the row stays.
    window.shebaEditor()->setText(u"IR072960000000100324200001"_qs);
    // The refusal shows one message and keeps the window in insert mode 'i', with focus on the
    // Sheba box.
    MsgDlgTesting::setNextAnswer(mrOk);
    command(u"ctrl_s"_qs);
    ASSERT_EQ(shownTexts().size(), 1);
    EXPECT_EQ(window.mode(), u'i');
    EXPECT_EQ(QApplication::focusWidget(), window.shebaEditor());

    // The same number with the right check digit, typed in lower case with spaces, is stored upper
    // case without spaces, and the save returns the window to mode 'g'.
    window.shebaEditor()->setText(u"ir06 2960 0000 0010 0324 2000 01"_qs);
    command(u"ctrl_s"_qs);
    EXPECT_EQ(window.mode(), u'g');
    const QVariantMap saved = account(1);
    EXPECT_EQ(saved.value(u"sheba"_qs).toString(), u"IR062960000000100324200001"_qs);
    EXPECT_EQ(saved.value(u"bank_code"_qs).toInt(), 3);
    // chq_id comes from the bank's layout, 7 for bank 3, and add_user is the current user.
    EXPECT_EQ(saved.value(u"chq_id"_qs).toInt(), 7);
    EXPECT_EQ(saved.value(u"add_user"_qs).toString(), u"admin"_qs);

    // A bank without a layout says so; an unknown bank is refused.
    command(u"insert"_qs);
    window.descrEditor()->setText(u"دوم"_qs);
    window.accountEditor()->setText(u"9"_qs);
    window.bankEditor()->setText(u"4"_qs);
    EXPECT_TRUE(window.layoutLabel()->text().contains(u"تعريف نشده"_qs));
    window.bankEditor()->setText(u"99"_qs);
    MsgDlgTesting::setNextAnswer(mrOk);
    command(u"ctrl_s"_qs);
    EXPECT_EQ(shownTexts(), QStringList{u"بانک را از فهرست بانک ها انتخاب کنيد"_qs});
    window.bankEditor()->setText(u"4"_qs);
    command(u"ctrl_s"_qs);
    // Bank 4 has no layout, so chq_id is left null.
    EXPECT_EQ(account(2).value(u"chq_id"_qs), QVariant());
    EXPECT_TRUE(account(2).value(u"sheba"_qs).isNull()) << "no Sheba is no Sheba, not an empty one";
}

// The administrator sets an account's approval ceiling in whole Rials, or
// none; a clerk, who records accounts, sees it and may not change it.
TEST_F(BankAccFormTest, TheApprovalCeilingIsTheAdministratorsToSet)
{
    // A clerk user with the clerk role, not disabled, for the second half of the test.
    exec(u"insert into bank_acc (bank_acc, descr, acc_no, bank_code) values (1, 'جاري', '1', 3);"
         u"insert into users (userid, pass, role, disabled) values "
         u"('clerk', '------------------------------------------------', 'clerk', 0)"_qs);
    {
        BankAccountsWindow &window = open();
        EXPECT_FALSE(window.ceilingEditor()->isReadOnly());
        command(u"f2"_qs);
        window.ceilingEditor()->setText(u"50,000,000"_qs);
        command(u"ctrl_s"_qs);
        EXPECT_EQ(account(1).value(u"approval_ceiling"_qs).toLongLong(), 50000000);
        // The first window is dropped so that open() builds a new one under the clerk.
        m_window.reset();
    }

    DM->setCurrentUser(u"clerk"_qs);
    BankAccountsWindow &window = open();
    EXPECT_TRUE(window.ceilingEditor()->isReadOnly());
    command(u"f2"_qs);
    EXPECT_EQ(window.ceilingEditor()->text(), u"50,000,000"_qs);
    // Typed around the read-only box, as another tool could.
    window.ceilingEditor()->setReadOnly(false);
    window.ceilingEditor()->setText(u""_qs);
    MsgDlgTesting::setNextAnswer(mrOk);
    // Emptying the ceiling is refused with a message, and the stored 50,000,000 stays.
    command(u"ctrl_s"_qs);
    EXPECT_EQ(shownTexts(),
              QStringList{u"سقف تاييد حساب را فقط مدير نرم افزار تغيير مي دهد؛ مقدار قبلي آن را برگردانيد."_qs});
    EXPECT_EQ(account(1).value(u"approval_ceiling"_qs).toLongLong(), 50000000);
    // Anything else the clerk changes is saved.
    window.ceilingEditor()->setText(u"50000000"_qs);
    window.descrEditor()->setText(u"جاري دوم"_qs);
    command(u"ctrl_s"_qs);
    EXPECT_EQ(account(1).value(u"descr"_qs).toString(), u"جاري دوم"_qs);
}

// Leaf book 1 uses account 1, so deleting the account is refused, the message counts the books,
// and the row remains.
TEST_F(BankAccFormTest, AnAccountInUseIsKept)
{
    exec(u"insert into bank_acc (bank_acc, descr, acc_no, bank_code) values (1, 'جاري', '1', 3);"
         u"insert into leaf_book (book_id, bank_acc, first_no, last_no) values (1, 1, 1, 25)"_qs);
    open();
    MsgDlgTesting::setNextAnswer(mrOk);
    command(u"ctrl_delete"_qs);
    EXPECT_EQ(shownTexts(), QStringList{u"اين حساب در 1 دسته چک به کار رفته است ، قابل حذف نمي باشد"_qs});
    EXPECT_FALSE(account(1).isEmpty());
}

} // namespace
