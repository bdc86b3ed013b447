/*
 * Edits the bank register on a RegisterWindow: a code, a name and an active flag for each bank.
 * bankDeclaration gives the table, key and list columns. The constructor binds each editor to its
 * field. The RegisterWindow hooks set the defaults, check and number a row before it is saved, and
 * refuse a delete while the bank is in use, saying where.
 */
#include "BanksWindow.h"

#include "data/DataModule.h"
#include "data/register/RegisterModeTables.h"
#include "desktop/KeyboardLayout.h"
#include "ui/cheque/ListReportPreview.h"
#include "ui/kit/dialogs/MessDlgs.h"
#include "ui/kit/grid/DataGrid.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>

namespace {

RegisterDeclaration bankDeclaration()
{
    RegisterDeclaration bank;
    bank.caption = u"بانک"_qs;
    bank.table = u"bank"_qs;
    bank.keyField = u"bank_code"_qs;
    bank.list.from = u"bank"_qs;
    bank.list.keyField = u"bank_code"_qs;
    // First (rightmost) to last.
    bank.list.columns = {
        GridColumn::flag(u"active"_qs, u"فعال"_qs, 64),
        GridColumn::text(u"bank_name"_qs, u"شرح"_qs, 344),
        GridColumn::text(u"bank_code"_qs, u"کد"_qs, 87).aligned(Qt::AlignCenter),
    };
    bank.modes = BankRegisterModes();
    bank.toolbar = PlainRegisterToolbar();
    bank.exportTitle = u"بانک"_qs;
    bank.helpTopic = u"bank"_qs;
    return bank;
}

} // namespace

BanksWindow::BanksWindow(QWidget *parent)
    : RegisterWindow(bankDeclaration(), parent)
    , m_code(new QLineEdit(editPage()))
    , m_name(new QLineEdit(editPage()))
    , m_active(new QCheckBox(u"فعال"_qs, editPage()))
{
    setObjectName(u"frmBank"_qs);
    // The list's columns keep the widths the window gives them.
    grid()->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_code->setObjectName(u"cxDBTextEdit1"_qs);
    // The code cannot be typed; BeforePost assigns it on insert.
    m_code->setEnabled(false);
    m_name->setObjectName(u"cxDBTextEdit2"_qs);
    m_name->setMaxLength(100);
    m_active->setObjectName(u"cxDBCheckBox1"_qs);
    // Bank names are Persian: the keyboard follows.
    FollowKeyboard(m_name, true);

    auto *layout = new QGridLayout(editPage());
    layout->setContentsMargins(24, 24, 24, 24);
    addEditorRow(layout, 0, u"کد بانک :"_qs, m_code, false);
    addEditorRow(layout, 1, u"نام بانک :"_qs, m_name, true);
    // At the start of its line (the right), no wider than it needs.
    layout->addWidget(m_active, 2, 1, Qt::AlignLeft);
    layout->setColumnMinimumWidth(1, 344);
    layout->setColumnStretch(3, 1);
    layout->setRowStretch(3, 1);

    bindText(m_code, u"bank_code"_qs);
    bindText(m_name, u"bank_name"_qs);
    bindFlag(m_active, u"active"_qs);
}

QWidget *BanksWindow::firstEditor() const
{
    return m_name;
}

void BanksWindow::AfterInsert(RegisterRow &row)
{
    // Each new bank starts out active.
    row.setValue(u"active"_qs, 1);
}

bool BanksWindow::BeforePost(RegisterRow &row)
{
    if (row.value(u"bank_name"_qs).toString().isEmpty())
        return refuseSave(u"نام بانک را وارد کنيد"_qs, m_name);
    // An edited row keeps its code; only an inserted row is numbered.
    if (!row.inserting)
        return true;
    const QVariant greatest = DM->SelectValue(u"select max(bank_code) as m from bank"_qs);
    // An empty table gives a null maximum, so the first bank gets code 1. Otherwise, for example,
    // a greatest code of 7 gives 8.
    row.setValue(u"bank_code"_qs, greatest.isNull() ? 1 : greatest.toLongLong() + 1);
    return true;
}

QString BanksWindow::BankInUseMessage(int accounts, int cheques, int definitions)
{
    // Bank accounts take precedence: when any exist, the cheque and definition counts are not
    // reported.
    if (accounts > 0)
        return u"از اين کد در "_qs + QString::number(accounts) + u"حساب بانکي استفاده شده است ، قابل حذف نمي باشد "_qs;
    QStringList uses;
    if (cheques > 0)
        uses.append(QString::number(cheques) + u" چک صادر شده"_qs);
    if (definitions > 0)
        uses.append(QString::number(definitions) + u" نوع چک"_qs);
    if (uses.isEmpty())
        return {};
    // Example: 0 accounts, 3 cheques and 2 definitions join into "3 چک صادر شده و 2 نوع چک".
    return u"اين بانک در "_qs + uses.join(u" و "_qs) + u" به کار رفته است ، قابل حذف نمي باشد"_qs;
}

bool BanksWindow::CanDelete(const QVariantMap &current)
{
    const QVariantMap code{{u":code"_qs, current.value(u"bank_code"_qs)}};
    const auto count = [&](const QString &sql) { return DM->SelectValue(sql, code).toInt(); };
    // Counted before the database's own keys would refuse the delete, so
    // that the user learns why.
    const QString message =
        BankInUseMessage(count(u"select count(bank_code) as c from bank_acc where bank_code = :code"_qs),
                         count(u"select count(*) from cheque_book where bank_id = :code"_qs),
                         count(u"select count(*) from cheque_def where bank_code = :code"_qs));
    // An empty message means all three counts were zero.
    if (message.isEmpty())
        return true;
    ShowMsg(message);
    return false;
}

QString BanksWindow::DeleteQuestion(const QVariantMap &current) const
{
    return u"بانک "_qs + current.value(u"bank_name"_qs).toString() + u" با کد "_qs
        + current.value(u"bank_code"_qs).toString() + u" حذف خواهد شد ، آيا مطمئن هستيد؟ "_qs;
}

void BanksWindow::Print()
{
    ShowBankList(this);
}
