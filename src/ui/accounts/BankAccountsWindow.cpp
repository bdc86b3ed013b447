/*
 * Maintains bank accounts as a register window: the declaration sets up the list grid, and the
 * edit page binds one editor to each column of bank_acc. While a row is edited, the bank code box
 * drives a lookup and two labels that name the bank and its cheque layout. BeforePost checks and
 * normalises the row before it is written and fills in its key and cheque layout. FormShow and
 * BeforePost together leave the approval ceiling to roles that may set it, and CanDelete refuses
 * an account that issued cheques or cheque books use.
 */
#include "BankAccountsWindow.h"

#include "data/DataModule.h"
#include "data/register/RegisterModeTables.h"
#include "desktop/KeyboardLayout.h"
#include "texts/IdentityNumbers.h"
#include "texts/Rials.h"
#include "ui/kit/dialogs/ButtonBox.h"
#include "ui/kit/dialogs/MessDlgs.h"
#include "ui/kit/grid/DataGrid.h"
#include "ui/kit/hosting/GuardedApplication.h"
#include "ui/kit/lookup/ShowLookup.h"
#include "users/UserRoles.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

RegisterDeclaration accountDeclaration()
{
    RegisterDeclaration accounts;
    accounts.caption = u"حساب بانکي"_qs;
    accounts.table = u"bank_acc"_qs;
    accounts.keyField = u"bank_acc"_qs;
    accounts.list.from = u"bank_acc"_qs;
    // The list's bank name comes from a subquery on bank for each row, since bank_acc holds only
    // bank_code.
    accounts.list.keyField = u"bank_acc"_qs;
    // First (rightmost) to last.
    accounts.list.columns = {
        GridColumn::text(u"bank_acc"_qs, u"کد"_qs, 70).aligned(Qt::AlignCenter),
        GridColumn::text(u"descr"_qs, u"شرح"_qs, 220),
        GridColumn::text(u"acc_no"_qs, u"شماره حساب"_qs, 150).heldLeftToRight().aligned(Qt::AlignCenter),
        GridColumn::text(u"sheba"_qs, u"شماره شبا"_qs, 240).aligned(Qt::AlignCenter),
        GridColumn::text(u"bank_name"_qs, u"بانک"_qs, 130)
            .from(u"(select bank_name from bank where bank_code = bank_acc.bank_code)"_qs),
        GridColumn::money(u"approval_ceiling"_qs, u"سقف بدون تاييد"_qs, 130, false),
    };
    accounts.modes = BankRegisterModes();
    accounts.toolbar = PlainRegisterToolbar();
    accounts.exportTitle = u"حساب هاي بانکي"_qs;
    accounts.helpTopic = u"bank_acc"_qs;
    return accounts;
}

} // namespace

BankAccountsWindow::BankAccountsWindow(QWidget *parent)
    : RegisterWindow(accountDeclaration(), parent)
    , m_code(new QLineEdit(editPage()))
    , m_descr(new QLineEdit(editPage()))
    , m_accountNo(new QLineEdit(editPage()))
    , m_sheba(new QLineEdit(editPage()))
    , m_bank(new QLineEdit(editPage()))
    , m_ceiling(new QLineEdit(editPage()))
    , m_bankName(new QLabel(editPage()))
    , m_layout(new QLabel(editPage()))
{
    setObjectName(u"frmBankAcc"_qs);
    m_code->setObjectName(u"codeEditor"_qs);
    // The code is never typed: BeforePost gives a new row max(bank_acc)+1, and this box only shows
    // it.
    m_code->setEnabled(false);
    m_descr->setObjectName(u"descrEditor"_qs);
    m_descr->setMaxLength(100);
    m_accountNo->setObjectName(u"accountEditor"_qs);
    m_accountNo->setMaxLength(40);
    m_sheba->setObjectName(u"shebaEditor"_qs);
    m_sheba->setMaxLength(40);
    // The placeholder shows the Sheba's shape; BeforePost normalises whatever is typed through
    // CheckedSheba.
    m_sheba->setPlaceholderText(u"IR000000000000000000000000"_qs);
    // Numbers read left to right, whatever the window's direction.
    for (QLineEdit *box : {m_accountNo, m_sheba, m_bank})
        box->setLayoutDirection(Qt::LeftToRight);
    m_bank->setObjectName(u"bankEditor"_qs);
    m_bankName->setObjectName(u"bankLabel"_qs);
    m_layout->setObjectName(u"layoutLabel"_qs);
    // The ellipsis button opens the bank lookup, and errors the lookup raises are handed to
    // RunShowingErrors rather than leaving the slot.
    connect(AddEllipsisButton(m_bank, u"bankEditor"_qs), &QAction::triggered, this,
            [this] { RunShowingErrors([this] { BankLookupClick(); }); });
    // Every change of the bank code, typed or picked, refreshes the two labels.
    connect(m_bank, &QLineEdit::textChanged, this, [this] { RefreshBank(); });

    auto *layout = new QGridLayout(editPage());
    layout->setContentsMargins(24, 24, 24, 24);
    addEditorRow(layout, 0, u"کد حساب :"_qs, m_code, false);
    addEditorRow(layout, 1, u"شرح :"_qs, m_descr, true);
    addEditorRow(layout, 2, u"شماره حساب :"_qs, m_accountNo, true);
    addEditorRow(layout, 3, u"شماره شبا :"_qs, m_sheba, false);
    addEditorRow(layout, 4, u"کد بانک :"_qs, m_bank, true);
    // The bank's name sits beside its code, and the layout notice spans the row below it.
    layout->addWidget(m_bankName, 4, 3);
    layout->addWidget(m_layout, 5, 1, 1, 3);
    addEditorRow(layout, 6, u"سقف بدون تاييد (ريال) :"_qs, m_ceiling, false);
    auto *ceilingNote =
        new QLabel(u"چک بالاتر از اين مبلغ پس از تاييد امضاکننده چاپ مي شود؛ خالي: بدون سقف"_qs, editPage());
    ceilingNote->setStyleSheet(u"color: #0059b3;"_qs);
    layout->addWidget(ceilingNote, 6, 3);
    layout->setColumnMinimumWidth(1, 300);
    // Spare room goes to the empty column 4 and row 7, so the editors keep their sizes.
    layout->setColumnStretch(4, 1);
    layout->setRowStretch(7, 1);

    // The description is Persian, the numbers are not: the keyboard follows.
    FollowKeyboard(m_descr, true);
    for (QLineEdit *box : {m_accountNo, m_sheba, m_bank})
        FollowKeyboard(box, false);

    bindText(m_code, u"bank_acc"_qs);
    bindText(m_descr, u"descr"_qs);
    bindText(m_accountNo, u"acc_no"_qs);
    bindText(m_sheba, u"sheba"_qs);
    bindText(m_bank, u"bank_code"_qs);
    m_ceiling->setObjectName(u"ceilingEditor"_qs);
    // The ceiling is bound as an amount, not as text; the role check in FormShow and BeforePost
    // decides who may change it.
    bindAmount(m_ceiling, u"approval_ceiling"_qs);
}

void BankAccountsWindow::FormShow()
{
    RegisterWindow::FormShow();
    // Here the box is only made read-only; BeforePost refuses a changed ceiling again at save for
    // any role without SetApprovalCeilings.
    const bool maySet = RoleMay(RoleOf(DM->Connection(), DM->CurrentUser()), UserAction::SetApprovalCeilings);
    m_ceiling->setReadOnly(!maySet);
    if (!maySet)
        m_ceiling->setToolTip(u"سقف تاييد را مدير نرم افزار تعيين مي کند"_qs);
}

QWidget *BankAccountsWindow::firstEditor() const
{
    // The code box is disabled, so editing starts at the description.
    return m_descr;
}

void BankAccountsWindow::BankLookupClick()
{
    // Outside row editing the button does nothing, since there is no row to take the code.
    if (!isEditingRow())
        return;
    // The lookup starts from the row's stored bank code, not the box text, and its choice is read
    // back from the same variant; a null or empty choice leaves the box unchanged.
    QVariant code = row().value(u"bank_code"_qs);
    ShowLookup(u"bank_code"_qs, u"*"_qs, code, QVariant());
    if (IsLookupNull(code) || IsLookupEmpty(code))
        return;
    // Setting the text fires textChanged, so RefreshBank updates both labels.
    m_bank->setText(code.toString());
}

void BankAccountsWindow::RefreshBank()
{
    // The code is trimmed here, as BeforePost trims it before its own checks.
    const QString code = m_bank->text().trimmed();
    const QVariantMap bound{{u":code"_qs, code}};
    // An empty code skips both queries and leaves both labels blank.
    const QString name = code.isEmpty()
        ? QString()
        : DM->SelectValue(u"select bank_name from bank where bank_code = :code"_qs, bound).toString();
    m_bankName->setText(name);
    const QString layoutName = code.isEmpty()
        ? QString()
        : DM->SelectValue(u"select descr from cheque_def where bank_code = :code"_qs, bound).toString();
    // A known bank whose query gives no cheque_def description gets a notice that no cheque type
    // is defined for it yet.
    if (code.isEmpty())
        m_layout->clear();
    else if (layoutName.isEmpty())
        m_layout->setText(u"براي اين بانک هنوز نوع چکي در «تنظيم چک» تعريف نشده است."_qs);
    else
        m_layout->setText(u"نوع چک : "_qs + layoutName);
}

bool BankAccountsWindow::BeforePost(RegisterRow &row)
{
    // Checks run in order and the first failure stops the save; refuseSave is given the message
    // and the box it concerns.
    if (row.value(u"descr"_qs).toString().trimmed().isEmpty())
        return refuseSave(u"شرح حساب را وارد کنيد"_qs, m_descr);
    if (row.value(u"acc_no"_qs).toString().trimmed().isEmpty())
        return refuseSave(u"شماره حساب را وارد کنيد"_qs, m_accountNo);
    const QString sheba = row.value(u"sheba"_qs).toString();
    // A blank Sheba is stored as null, not as an empty text; any other is stored in CheckedSheba's
    // form, with blanks and dashes dropped and "IR" in capitals.
    if (sheba.trimmed().isEmpty()) {
        row.setValue(u"sheba"_qs, QVariant());
    } else {
        try {
            row.setValue(u"sheba"_qs, CheckedSheba(sheba));
        } catch (const IdentityNumberError &error) {
            return refuseSave(error.message(), m_sheba);
        }
    }
    const QString bank = row.value(u"bank_code"_qs).toString().trimmed();
    const QVariantMap bound{{u":code"_qs, bank}};
    // The code must name an existing bank, and it is then stored as an integer.
    if (bank.isEmpty() || DM->SelectValue(u"select count(*) from bank where bank_code = :code"_qs, bound).toInt() == 0)
        return refuseSave(u"بانک را از فهرست بانک ها انتخاب کنيد"_qs, m_bank);
    row.setValue(u"bank_code"_qs, bank.toLongLong());
    // Ceilings are compared as whole Rials, so the same amount held as text or as a number counts
    // as no change, and null against null passes; only a real change needs the role.
    if (WholeRials(row.value(u"approval_ceiling"_qs)) != WholeRials(row.original.value(u"approval_ceiling"_qs))
        && !RoleMay(RoleOf(DM->Connection(), DM->CurrentUser()), UserAction::SetApprovalCeilings))
        return refuseSave(u"سقف تاييد حساب را فقط مدير نرم افزار تغيير مي دهد؛ مقدار قبلي آن را برگردانيد."_qs,
                          m_ceiling);
    // The bank's cheque layout, when it has one.
    row.setValue(u"chq_id"_qs, DM->SelectValue(u"select id from cheque_def where bank_code = :code"_qs, bound));
    // A new row gets the next code after the largest, or 1 in an empty table. The code is set only
    // after every check has passed, so a refused save takes no code.
    if (row.inserting) {
        const QVariant greatest = DM->SelectValue(u"select max(bank_acc) from bank_acc"_qs);
        row.setValue(u"bank_acc"_qs, greatest.isNull() ? 1 : greatest.toLongLong() + 1);
    }
    return true;
}

bool BankAccountsWindow::CanDelete(const QVariantMap &current)
{
    const QVariant code = current.value(u"bank_acc"_qs);
    const QVariantMap bound{{u":account"_qs, code}};
    const int cheques =
        DM->SelectValue(u"select count(*) from cheque_book where bank_acc = :account"_qs, bound).toInt();
    const int books = DM->SelectValue(u"select count(*) from leaf_book where bank_acc = :account"_qs, bound).toInt();
    // An account used by no issued cheque and no cheque book may be deleted.
    if (cheques == 0 && books == 0)
        return true;
    // Only the non-zero uses are named, so 3 cheques and no books give "اين حساب در 3 چک صادر شده
    // به کار رفته است ، قابل حذف نمي باشد".
    QStringList uses;
    if (cheques > 0)
        uses.append(QString::number(cheques) + u" چک صادر شده"_qs);
    if (books > 0)
        uses.append(QString::number(books) + u" دسته چک"_qs);
    ShowMsg(u"اين حساب در "_qs + uses.join(u" و "_qs) + u" به کار رفته است ، قابل حذف نمي باشد"_qs);
    return false;
}

QString BankAccountsWindow::DeleteQuestion(const QVariantMap &current) const
{
    // The question names the account by its description and its code.
    return u"حساب "_qs + current.value(u"descr"_qs).toString() + u" با کد "_qs
        + current.value(u"bank_acc"_qs).toString() + u" حذف خواهد شد ، آيا مطمئن هستيد؟ "_qs;
}
