/*
 * Runs the register of issued cheques stored in cheque_book: it declares the list, toolbar and
 * modes, builds an edit page whose editors are bound to row fields, and adds a list bar with
 * status and Sayad filters and actions on the selected rows. Saving turns the edited row into an
 * IssuedChequeRow and hands it to SaveIssuedCheque, which puts its questions to the user through
 * dialogs. Approval, batch printing, instalments and Sayad steps act on stored rows and then
 * reload the list. FormShow must run before a save, because it loads the numbering mode that
 * SaveRow reads. Printing switches to a page hosting the designer, and DesignFormClose switches
 * back.
 */
#include "IssuedChequesWindow.h"

#include "accounts/AccountNames.h"
#include "accounts/ChequeLeaves.h"
#include "accounts/ChequeStatus.h"
#include "accounts/DueCheques.h"
#include "accounts/IssuedChequeList.h"
#include "accounts/SayadCheque.h"
#include "accounts/SayadStates.h"
#include "accounts/UnregisteredCheques.h"
#include "cheque/ChequeDefTable.h"
#include "cheque/ChequePrintInputFor.h"
#include "data/DataModule.h"
#include "data/register/RegisterModeTables.h"
#include "desktop/KeyboardLayout.h"
#include "issuing/ChequeApproval.h"
#include "issuing/IssuedChequeRules.h"
#include "issuing/IssuedChequeSave.h"
#include "platform/db/SqlDatabase.h"
#include "platform/notify/UserError.h"
#include "printing/ChequeBatch.h"
#include "printing/PrintLog.h"
#include "texts/Clock.h"
#include "texts/IdentityNumbers.h"
#include "texts/Rials.h"
#include "texts/SolarHijri.h"
#include "ui/cheque/ListReportPreview.h"
#include "ui/cheque/ReceiptPreview.h"
#include "ui/cheque/SayadCardPreview.h"
#include "ui/issuing/SayadStepDialog.h"
#include "ui/kit/dialogs/ButtonBox.h"
#include "ui/kit/dialogs/MessDlgs.h"
#include "ui/kit/grid/DataGrid.h"
#include "ui/kit/hosting/GuardedApplication.h"
#include "ui/kit/hosting/KeyCommandReceiver.h"
#include "ui/kit/lookup/ShowLookup.h"
#include "ui/printing/BatchPrintDialog.h"
#include "ui/printing/InstalmentDialog.h"
#include "users/UserRoles.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTime>
#include <QToolButton>

namespace {

// This message is thrown both when no cheque is shown and when the cheque's bank has no active
// layout.
const QString kNoSuchLayout = u"اين نوع چک وجود ندارد"_qs;
// The Sayad filter's item for the cheques printed and not registered in time.
const QString kLateFilter = u"late"_qs;
// Not a column of cheque_book: the note of a status change, kept in the
// edited row only until the save takes it.
const QString kStatusNote = u"status_note"_qs;

// The list reads cheque_book sorted by id in descending order. Columns built with .from are
// computed by SQL expressions or subqueries and are not stored columns of the table.
RegisterDeclaration issuedChequeDeclaration()
{
    RegisterDeclaration cheques;
    cheques.caption = u"چک هاي پرداختي"_qs;
    cheques.table = u"cheque_book"_qs;
    cheques.keyField = u"id"_qs;
    cheques.list.from = u"cheque_book"_qs;
    cheques.list.keyField = u"id"_qs;
    cheques.list.keyOrder = Qt::DescendingOrder;
    // First (rightmost) to last.
    cheques.list.columns = {
        GridColumn::text(u"bank_name"_qs, u"نام بانک"_qs, 120)
            .from(u"(select bank_name from bank where bank_code = cheque_book.bank_id)"_qs),
        GridColumn::text(u"vajh"_qs, u"شرح / دروجه"_qs, 220),
        GridColumn::money(u"amount"_qs, u"مبلغ"_qs, 120),
        GridColumn::date(u"chq_date"_qs, u"تاريخ چک"_qs, 90),
        GridColumn::text(u"perfix"_qs, u"پيش کد"_qs, 60).aligned(Qt::AlignCenter),
        GridColumn::text(u"chq_no"_qs, u"شماره چک"_qs, 90).aligned(Qt::AlignCenter),
        GridColumn::date(u"tran_date"_qs, u"تاريخ صدور"_qs, 90),
        GridColumn::text(u"id"_qs, u"شماره"_qs, 90).aligned(Qt::AlignCenter),
        GridColumn::text(u"status_name"_qs, u"وضعيت"_qs, 80)
            .from(StatusNameExpression(u"cheque_book.status"_qs))
            .aligned(Qt::AlignCenter),
        GridColumn::text(u"sayad_id"_qs, u"شناسه صياد"_qs, 130).aligned(Qt::AlignCenter),
        GridColumn::text(u"payee_id"_qs, u"شناسه گيرنده"_qs, 100).aligned(Qt::AlignCenter),
        GridColumn::text(u"reason_code"_qs, u"بابت"_qs, 60).aligned(Qt::AlignCenter),
        GridColumn::text(u"sayad_state_name"_qs, u"وضعيت صياد"_qs, 120)
            .from(SayadStateNameExpression(u"cheque_book"_qs))
            .aligned(Qt::AlignCenter),
        GridColumn::text(u"kind_name"_qs, u"نوع"_qs, 55)
            .from(u"case when cheque_book.cheque_kind = 'digital' then 'ديجيتال' else 'کاغذي' end"_qs)
            .aligned(Qt::AlignCenter),
        GridColumn::text(u"print_count"_qs, u"چاپ"_qs, 45).from(PrintCountExpression()).aligned(Qt::AlignCenter),
        GridColumn::text(u"approved_user"_qs, u"تاييد"_qs, 80).aligned(Qt::AlignCenter),
    };
    cheques.modes = IssuedChequeRegisterModes();
    using C = RegisterCommand;
    cheques.toolbar = {
        {C::New, u"جديد"_qs},
        {C::Edit, u"ويرايش"_qs},
        {C::Delete, u"حذف"_qs},
        {C::Save, u"ذخيره"_qs},
        {C::Cancel, u"انصراف"_qs},
        {C::PrintCheque, u"چاپ چک"_qs},
        {C::Receipt, u"رسيد چک"_qs},
        {C::SayadCard, u"کارت ثبت صياد"_qs, true, u"آنچه براي ثبت چک در سامانه صياد وارد مي شود، با کد QR"_qs},
        {C::Excel, u"Excel"_qs},
        {C::Help, u"راهنما"_qs},
        {C::Exit, u"خروج"_qs},
    };
    cheques.exportTitle = u"ليست چک ها"_qs;
    cheques.helpTopic = u"chq_create"_qs;
    cheques.saveInTransaction = true;
    return cheques;
}

// For example, leaf 12 of book 5 gives "برگ 12 از دسته چک 5".
QString leafText(const QVariant &book, const QVariant &leaf)
{
    return u"برگ "_qs + leaf.toString() + u" از دسته چک "_qs + book.toString();
}

// The role is read from the connection for the current user on each call, so each action checks it
// anew.
UserRole currentRole()
{
    return RoleOf(DM->Connection(), DM->CurrentUser());
}

// Only a trimmed whole number is looked up. For example, " 17 " looks up bank_code 17, while "A7"
// returns a null value and so clears the label. A code with no bank row also leaves the name null.
QVariant bankNameOf(const QVariant &code)
{
    bool whole = false;
    const qlonglong number = code.toString().trimmed().toLongLong(&whole);
    if (!whole)
        return {};
    QVariant name;
    DM->LookupValue(u"bank"_qs, u"bank_code="_qs, name, QString(), u"bank_name"_qs, number);
    return name;
}

} // namespace

IssuedChequesWindow::IssuedChequesWindow(QWidget *parent)
    : RegisterWindow(issuedChequeDeclaration(), parent)
    , m_bank(new QLineEdit(editPage()))
    , m_bankName(new QLabel(editPage()))
    , m_chequeNumber(new QLineEdit(editPage()))
    , m_prefix(new QLineEdit(editPage()))
    , m_amount(new QLineEdit(editPage()))
    , m_payee(new QPlainTextEdit(editPage()))
    , m_chequeDateLabel(new QLabel(u"تاريخ چک :"_qs, editPage()))
    , m_chequeDateStar(requiredMark())
    , m_chequeDate(new QLineEdit(editPage()))
    , m_issueDate(new QLineEdit(editPage()))
    , m_undated(new QCheckBox(u"بدون تاريخ"_qs, editPage()))
    , m_bearer(new QCheckBox(kBearerPayee, editPage()))
    , m_account(new QComboBox(editPage()))
    , m_leafNote(new QLabel(editPage()))
    , m_payeeIdType(new QComboBox(editPage()))
    , m_reason(new QComboBox(editPage()))
    , m_kind(new QComboBox(editPage()))
    , m_sayadFilter(new QComboBox(this))
    , m_sayadStep(new QPushButton(u"مرحله صياد"_qs, this))
    , m_sayadId(new QLineEdit(editPage()))
    , m_payeeId(new QLineEdit(editPage()))
    , m_sayadRegistered(new QCheckBox(u"در سامانه صياد ثبت شده"_qs, editPage()))
    , m_sayadDate(new QLineEdit(editPage()))
    , m_status(new QComboBox(editPage()))
    , m_statusNote(new QLineEdit(editPage()))
    , m_statusFilter(new QComboBox(this))
    , m_printList(new QPushButton(u"چاپ ليست"_qs, this))
    , m_batchPrint(new QPushButton(u"چاپ گروهي"_qs, this))
    , m_approve(new QPushButton(u"تاييد"_qs, this))
    , m_instalments(new QPushButton(u"اقساط"_qs, this))
    , m_average(new QLabel(this))
    , m_printPage(new QWidget(this))
    , m_host(new DesignerHost(m_printPage, 20, DesignerHost::Centring::Panel))
{
    setObjectName(u"frmPay_chq"_qs);
    m_bank->setObjectName(u"bankEditor"_qs);
    m_bank->setAlignment(Qt::AlignCenter);
    // The ellipsis button opens the bank lookup. Errors are shown by RunShowingErrors and do not
    // leave the slot.
    connect(AddEllipsisButton(m_bank, m_bank->objectName()), &QAction::triggered, this,
            [this] { RunShowingErrors([this] { BankLookupClick(); }); });
    // Bank codes are typed in capitals.
    connect(m_bank, &QLineEdit::textEdited, this, [this](const QString &text) {
        // textEdited is emitted only for user edits, not for setText, so rewriting the text here
        // does not call this again. The cursor is put back so that typing in the middle does not
        // jump to the end.
        if (text != text.toUpper()) {
            const int cursor = m_bank->cursorPosition();
            m_bank->setText(text.toUpper());
            m_bank->setCursorPosition(cursor);
        }
    });
    m_bankName->setObjectName(u"bankNameLabel"_qs);
    m_chequeNumber->setObjectName(u"chequeNumberEditor"_qs);
    m_chequeNumber->setAlignment(Qt::AlignCenter);
    m_prefix->setObjectName(u"prefixEditor"_qs);
    m_prefix->setAlignment(Qt::AlignCenter);
    m_prefix->setMaximumWidth(70);
    m_amount->setObjectName(u"amountEditor"_qs);
    m_payee->setObjectName(u"payeeEditor"_qs);
    m_payee->setTabChangesFocus(true);
    m_payee->setFixedHeight(56);
    // The payee text stays right-aligned whatever the layout direction.
    m_payee->document()->setDefaultTextOption(QTextOption(Qt::AlignAbsolute | Qt::AlignRight));
    m_chequeDate->setObjectName(u"chequeDateEditor"_qs);
    m_issueDate->setObjectName(u"issueDateEditor"_qs);
    m_undated->setObjectName(u"undatedBox"_qs);
    m_bearer->setObjectName(u"bearerBox"_qs);
    // eventFilter uses these filters to switch the keyboard on the payee, refresh the bank name on
    // leaving the bank code, and clear the date on Delete.
    m_chequeDate->installEventFilter(this);
    m_bank->installEventFilter(this);
    m_payee->installEventFilter(this);

    // Column 0 holds labels, 1 editors, 2 required marks and 3 side widgets. Column 5 and row 13
    // take up any spare space.
    auto *layout = new QGridLayout(editPage());
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addWidget(new QLabel(u"بانک :"_qs, editPage()), 0, 0);
    layout->addWidget(m_bank, 0, 1);
    layout->addWidget(requiredMark(), 0, 2);
    layout->addWidget(m_bankName, 0, 3);
    layout->addWidget(new QLabel(u"شماره چک :"_qs, editPage()), 1, 0);
    auto *serial = new QHBoxLayout;
    serial->addWidget(m_chequeNumber, 1);
    serial->addWidget(m_prefix);
    layout->addLayout(serial, 1, 1);
    layout->addWidget(requiredMark(), 1, 2);
    layout->addWidget(new QLabel(u"مبلغ چک :"_qs, editPage()), 2, 0);
    layout->addWidget(m_amount, 2, 1);
    layout->addWidget(requiredMark(), 2, 2);
    layout->addWidget(new QLabel(u"شرح / در وجه :"_qs, editPage()), 3, 0, Qt::AlignTop);
    layout->addWidget(m_payee, 3, 1, 1, 3);
    layout->addWidget(requiredMark(), 3, 4, Qt::AlignTop);
    layout->addWidget(m_chequeDateLabel, 4, 0);
    layout->addWidget(m_chequeDate, 4, 1);
    // The star is kept as a member so that undatedToggled can hide it together with the date label
    // and editor.
    layout->addWidget(m_chequeDateStar, 4, 2);
    // At the start of the line (the right), no wider than they need.
    layout->addWidget(m_undated, 4, 3, Qt::AlignLeft);
    layout->addWidget(new QLabel(u"تاريخ صدور :"_qs, editPage()), 5, 0);
    layout->addWidget(m_issueDate, 5, 1);
    layout->addWidget(requiredMark(), 5, 2);
    layout->addWidget(m_bearer, 5, 3, Qt::AlignLeft);
    // The account, the Sayad system and the status, under the cheque itself.
    addEditorRow(layout, 6, u"حساب :"_qs, m_account, false);
    layout->addWidget(m_leafNote, 6, 3, 1, 3);
    addEditorRow(layout, 7, u"شناسه صياد :"_qs, m_sayadId, false);
    layout->addWidget(m_sayadRegistered, 7, 3, Qt::AlignLeft);
    addEditorRow(layout, 8, u"شناسه ملي گيرنده :"_qs, m_payeeId, false);
    layout->addWidget(m_payeeIdType, 8, 3, Qt::AlignLeft);
    addEditorRow(layout, 9, u"بابت :"_qs, m_reason, false);
    addEditorRow(layout, 10, u"تاريخ ثبت صياد :"_qs, m_sayadDate, false);
    auto *kind = new QHBoxLayout;
    kind->addWidget(new QLabel(u"نوع چک :"_qs, editPage()));
    kind->addWidget(m_kind);
    kind->addStretch(1);
    layout->addLayout(kind, 10, 3);
    addEditorRow(layout, 11, u"وضعيت :"_qs, m_status, false);
    layout->addWidget(m_statusNote, 11, 3, 1, 3);
    auto *note = new QLabel(u"ورود اطلاعات مواردي که با علامت * قرمز رنگ مشخص شده اند اجباري است"_qs, editPage());
    note->setStyleSheet(u"color: #0059b3;"_qs);
    layout->addWidget(note, 12, 1, 1, 4);
    layout->setColumnMinimumWidth(1, 220);
    layout->setColumnMinimumWidth(3, 200);
    layout->setColumnStretch(5, 1);
    layout->setRowStretch(13, 1);
    // Tab order follows the form row by row, with each side box right after its editor.
    setTabOrder(m_bank, m_chequeNumber);
    setTabOrder(m_chequeNumber, m_prefix);
    setTabOrder(m_prefix, m_amount);
    setTabOrder(m_amount, m_payee);
    setTabOrder(m_payee, m_chequeDate);
    setTabOrder(m_chequeDate, m_undated);
    setTabOrder(m_undated, m_issueDate);
    setTabOrder(m_issueDate, m_bearer);
    setTabOrder(m_bearer, m_account);
    setTabOrder(m_account, m_sayadId);
    setTabOrder(m_sayadId, m_sayadRegistered);
    setTabOrder(m_sayadRegistered, m_payeeId);
    setTabOrder(m_payeeId, m_payeeIdType);
    setTabOrder(m_payeeIdType, m_reason);
    setTabOrder(m_reason, m_sayadDate);
    setTabOrder(m_sayadDate, m_kind);
    setTabOrder(m_kind, m_status);
    setTabOrder(m_status, m_statusNote);

    m_account->setObjectName(u"accountBox"_qs);
    m_account->setMinimumContentsLength(24);
    m_leafNote->setObjectName(u"leafNote"_qs);
    m_leafNote->setStyleSheet(u"color: #0059b3;"_qs);
    m_sayadId->setObjectName(u"sayadIdEditor"_qs);
    m_payeeId->setObjectName(u"payeeIdEditor"_qs);
    // Both identifiers are typed left to right, centred, and limited to 24 characters.
    for (QLineEdit *identifier : {m_sayadId, m_payeeId}) {
        identifier->setLayoutDirection(Qt::LeftToRight);
        identifier->setAlignment(Qt::AlignCenter);
        identifier->setMaxLength(24);
        FollowKeyboard(identifier, false);
    }
    m_payeeIdType->setObjectName(u"payeeIdTypeBox"_qs);
    FillPayeeIdTypeBox(m_payeeIdType);
    m_reason->setObjectName(u"reasonBox"_qs);
    m_reason->setMinimumContentsLength(30);
    m_kind->setObjectName(u"kindBox"_qs);
    m_kind->addItem(u"کاغذي"_qs);
    // The paper item carries null data, while the digital one stores "digital", the same value the
    // list's kind_name expression tests.
    m_kind->addItem(u"ديجيتال"_qs, u"digital"_qs);
    m_kind->setToolTip(u"چک ديجيتال شناسه صياد دارد و برگ دسته چک ندارد؛ چاپ نمي شود."_qs);
    m_sayadRegistered->setObjectName(u"sayadRegisteredBox"_qs);
    m_sayadDate->setObjectName(u"sayadDateEditor"_qs);
    m_status->setObjectName(u"statusBox"_qs);
    // The status box and the status filter are filled from the same ChequeStatuses with their
    // codes as data. The filter also has a first item whose data is null, and that item means no
    // status condition.
    for (const ChequeStatus status : ChequeStatuses())
        m_status->addItem(StatusName(status), StatusCode(status));
    m_statusNote->setObjectName(u"statusNoteEditor"_qs);
    m_statusNote->setPlaceholderText(u"يادداشت تغيير وضعيت"_qs);
    m_statusNote->setMaxLength(200);
    FollowKeyboard(m_statusNote, true);
    // activated is emitted only when the user picks an item, so refilling or binding the box does
    // not run AccountChosen.
    connect(m_account, &QComboBox::activated, this, [this] { RunShowingErrors([this] { AccountChosen(); }); });
    // Ticking the registration dates it today, unless a date is typed.
    connect(m_sayadRegistered, &QCheckBox::toggled, this, [this](bool on) {
        // toggled also fires when a shown row sets the box; isShowingRow keeps that from writing a
        // date. A sayad_date already in the row is kept.
        if (on && !isShowingRow() && isEditingRow() && row().value(u"sayad_date"_qs).toString().isEmpty())
            m_sayadDate->setText(SolarHijri::SlashDate(SolarHijri::TodayShamsi()));
    });

    bindText(m_bank, u"bank_id"_qs);
    bindText(m_chequeNumber, u"chq_no"_qs);
    bindText(m_prefix, u"perfix"_qs);
    bindAmount(m_amount, u"amount"_qs);
    bindText(m_payee, u"vajh"_qs);
    bindDate(m_chequeDate, u"chq_date"_qs);
    bindDate(m_issueDate, u"tran_date"_qs);
    bindFlag(m_undated, u"with_date"_qs, true);
    bindFlag(m_bearer, u"hamel"_qs);
    // Each row shown starts with no payee of its own to bring back.
    bindDisplay(u"hamel"_qs, [this](const QVariant &bearer) {
        m_rememberedPayee.clear();
        showBearerPayee(bearer.toInt() == 1);
    });
    // The callback refills the accounts list when the binding asks for it.
    bindChoice(m_account, u"bank_acc"_qs, [this] { fillAccounts(); });
    bindText(m_sayadId, u"sayad_id"_qs);
    bindText(m_payeeId, u"payee_id"_qs);
    bindChoice(m_payeeIdType, u"payee_id_type"_qs);
    // The row's current reason code is passed along when the reason list is filled.
    bindChoice(m_reason, u"reason_code"_qs,
               [this] { FillSayadReasonBox(m_reason, DM->Connection(), row().value(u"reason_code"_qs).toString()); });
    bindChoice(m_kind, u"cheque_kind"_qs);
    bindFlag(m_sayadRegistered, u"sayad_registered"_qs);
    bindDate(m_sayadDate, u"sayad_date"_qs);
    bindChoice(m_status, u"status"_qs);
    // A row with a null leaf_no shows no leaf note.
    bindDisplay(u"leaf_no"_qs, [this](const QVariant &leaf) {
        m_leafNote->setText(leaf.isNull() ? QString() : leafText(row().value(u"book_id"_qs), leaf));
    });
    // The status note is bound like a column under the pseudo-field kStatusNote. SaveRow takes it
    // out of the values before they are saved.
    bindText(m_statusNote, kStatusNote);

    // Above the list: the status filter and the printed list.
    auto *listBar = new QWidget(this);
    listBar->setObjectName(u"listBar"_qs);
    auto *barLayout = new QHBoxLayout(listBar);
    barLayout->setContentsMargins(6, 4, 6, 4);
    barLayout->addWidget(new QLabel(u"وضعيت :"_qs, listBar));
    m_statusFilter->setObjectName(u"statusFilterBox"_qs);
    m_statusFilter->addItem(u"همه"_qs);
    for (const ChequeStatus status : ChequeStatuses())
        m_statusFilter->addItem(StatusName(status), StatusCode(status));
    barLayout->addWidget(m_statusFilter);
    barLayout->addWidget(new QLabel(u"صياد :"_qs, listBar));
    m_sayadFilter->setObjectName(u"sayadFilterBox"_qs);
    m_sayadFilter->addItem(u"همه"_qs);
    for (const SayadState state : SayadStates())
        m_sayadFilter->addItem(SayadStateName(state), SayadStateFilterCode(state));
    // The hour limit in this label is read once, when the window is built. The kLateFilter data
    // tells this item apart from the state codes.
    m_sayadFilter->addItem(QStringLiteral("چاپ شده و ثبت نشده بيش از %1 ساعت").arg(RegisterWithinHours()), kLateFilter);
    barLayout->addWidget(m_sayadFilter);
    barLayout->addStretch(1);
    m_sayadStep->setObjectName(u"sayadStepButton"_qs);
    m_sayadStep->setToolTip(u"ثبت، تاييد، رد، انتقال، وصول يا برگشت چک در سامانه صياد"_qs);
    barLayout->addWidget(m_sayadStep);
    m_instalments->setObjectName(u"instalmentsButton"_qs);
    m_batchPrint->setObjectName(u"batchPrintButton"_qs);
    m_batchPrint->setToolTip(u"چک هاي انتخاب شده (با Ctrl يا Shift) يکجا چاپ مي شوند"_qs);
    m_printList->setObjectName(u"printListButton"_qs);
    m_approve->setObjectName(u"approveButton"_qs);
    m_approve->setToolTip(u"چک هاي انتخاب شده با نام شما تاييد مي شوند تا کارمند بتواند آنها را چاپ کند"_qs);
    // autoDefault is off so that Enter in the form does not click any of these buttons.
    for (QPushButton *button : {m_approve, m_sayadStep, m_instalments, m_batchPrint, m_printList}) {
        button->setAutoDefault(false);
        barLayout->addWidget(button);
    }
    addListBar(listBar);
    // Several rows can be selected. The selected keys feed approval, batch printing and the
    // average.
    grid()->setSeveralRows(true);
    m_average->setObjectName(u"averageLabel"_qs);
    m_average->setContentsMargins(6, 0, 6, 0);
    m_average->setToolTip(u"راس چک هاي انتخاب شده (با Ctrl يا Shift): ميانگين سررسيد آنها به نسبت مبلغ"_qs);
    addListFooter(m_average);
    // The average is recomputed after a selection change and after a reload, so it keeps up with
    // changed rows.
    connect(grid()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { RunShowingErrors([this] { showAverageOfChosen(); }); });
    connect(grid(), &DataGrid::rowsReloaded, this, [this] { RunShowingErrors([this] { showAverageOfChosen(); }); });
    connect(m_batchPrint, &QPushButton::clicked, this, [this] { RunShowingErrors([this] { BatchPrintClick(); }); });
    connect(m_approve, &QPushButton::clicked, this, [this] { RunShowingErrors([this] { ApproveClick(); }); });
    connect(m_instalments, &QPushButton::clicked, this, [this] { RunShowingErrors([this] { InstalmentsClick(); }); });
    // Both filters go through StatusFilterChange, which rebuilds one filter from both boxes.
    for (QComboBox *filter : {m_statusFilter, m_sayadFilter})
        connect(filter, &QComboBox::currentIndexChanged, this,
                [this] { RunShowingErrors([this] { StatusFilterChange(); }); });
    connect(m_sayadStep, &QPushButton::clicked, this, [this] { RunShowingErrors([this] { SayadStepClick(); }); });
    connect(m_printList, &QPushButton::clicked, this, [this] { RunShowingErrors([this] { PrintListClick(); }); });
    // toggled also fires when a value is set in code, which is why bearerToggled checks
    // isShowingRow and isEditingRow.
    connect(m_undated, &QCheckBox::toggled, this, &IssuedChequesWindow::undatedToggled);
    connect(m_bearer, &QCheckBox::toggled, this, &IssuedChequesWindow::bearerToggled);

    // The print page: a bordered panel that holds the designer.
    m_printPage->setObjectName(u"printPage"_qs);
    connect(m_host, &DesignerHost::designerClosed, this, &IssuedChequesWindow::DesignFormClose);
    // The index returned must equal PrintPage, the constant that showPage and currentPage compare
    // with.
    const int page = addPage(m_printPage);
    Q_ASSERT(page == PrintPage);
    Q_UNUSED(page);

    connect(button(RegisterCommand::PrintCheque), &QAbstractButton::clicked, this,
            [this] { RunShowingErrors([this] { PrintChequeClick(); }); });
    connect(button(RegisterCommand::Receipt), &QAbstractButton::clicked, this,
            [this] { RunShowingErrors([this] { ReceiptClick(); }); });
    connect(button(RegisterCommand::SayadCard), &QAbstractButton::clicked, this,
            [this] { RunShowingErrors([this] { SayadCardClick(); }); });
    // While a row is being edited, the bank name follows the bank editor instead, through its
    // focus-out and the lookup.
    connect(grid()->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!isEditingRow())
            RunShowingErrors([this] { RefreshBankName(); });
    });
    // The register acts on a name first; while the designer shows on the
    // print page, every name then goes on to it.
    keyReceiver()->setPassOn(
        [this](const QString &keyName) {
            // Key names reach the designer only while the print page shows, and the function
            // returns true in either case.
            if (currentPage() == PrintPage)
                m_host->PassKeyName(keyName);
            return true;
        },
        KeyCommandReceiver::PassOnOrder::AfterOwnHandler);
}

void IssuedChequesWindow::FormShow()
{
    // The base form is shown first; then the buttons are shown or hidden by the role.
    RegisterWindow::FormShow();
    const UserRole role = currentRole();
    m_approve->setVisible(RoleMay(role, UserAction::Approve));
    // A role that does not record cheques is not offered what writes them;
    // the one writer refuses them anyway.
    if (!RoleMay(role, UserAction::RecordCheques)) {
        // CanDelete checks the role again, so a hidden Delete button is not the only guard.
        for (const RegisterCommand command : {RegisterCommand::New, RegisterCommand::Edit, RegisterCommand::Delete,
                                              RegisterCommand::Save, RegisterCommand::Cancel})
            button(command)->hide();
        for (QPushButton *writer : {m_instalments, m_sayadStep})
            writer->hide();
    }
    QVariant mode;
    // The numbering mode is the "auto" value of the tran_setup row named cheque_book_id_pay.
    // SaveRow numbers new rows only when it is "system", and an empty value throws here.
    DM->LookupValue(u"tran_setup"_qs, u"ref_name="_qs, mode, QString(), u"auto"_qs, u"cheque_book_id_pay"_qs);
    m_numberingMode = mode.toString();
    if (m_numberingMode.isEmpty())
        throw UserError(u"در جدول tran_setup براي cheque_book_id_pay اطلاعاتي ثبت نشده است"_qs);
}

QWidget *IssuedChequesWindow::firstEditor() const
{
    return m_bank;
}

bool IssuedChequesWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Focus on the payee switches the keyboard layout to Farsi.
    if (watched == m_payee && event->type() == QEvent::FocusIn)
        Lang().setFarsiLang(true);
    // Leaving the bank code while editing refreshes the name, so a typed code is resolved too.
    if (watched == m_bank && event->type() == QEvent::FocusOut && isEditingRow())
        RunShowingErrors([this] { RefreshBankName(); });
    // Delete in the cheque date clears it.
    if (watched == m_chequeDate && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->keyCombination() == QKeyCombination(Qt::Key_Delete)) {
        m_chequeDate->clear();
        return true;
    }
    return RegisterWindow::eventFilter(watched, event);
}

// A new row starts with both dates today, dated, not bearer, and with the Issued status. The bank
// name label is cleared because no bank is chosen yet.
void IssuedChequesWindow::AfterInsert(RegisterRow &row)
{
    const QString today = SolarHijri::TodayShamsi();
    row.setValue(u"tran_date"_qs, today);
    row.setValue(u"chq_date"_qs, today);
    row.setValue(u"with_date"_qs, 1);
    row.setValue(u"hamel"_qs, 0);
    row.setValue(u"status"_qs, StatusCode(ChequeStatus::Issued));
    m_bankName->clear();
}

bool IssuedChequesWindow::SaveRow(RegisterRow &row)
{
    // take removes the status note from the values, so it is passed as the row's note and not
    // written as a column.
    IssuedChequeRow cheque{row.values, row.original, row.inserting, {}};
    cheque.statusNote = cheque.values.take(kStatusNote).toString();
    // A reason typed and not picked from the list is taken as typed: a code
    // is found, anything else is refused and stays in the box to be mended.
    cheque.values.insert(u"reason_code"_qs, ChosenSayadReason(m_reason));
    // The context carries the connection, the user, today's date, an empty register-number
    // function and the time as HH:mm:ss.
    IssuedChequeContext context{DM->Connection(),
                                DM->CurrentUser(),
                                SolarHijri::TodayShamsi(),
                                {},
                                QTime::currentTime().toString(u"HH:mm:ss"_qs)};
    // The number function is set only for new rows in mode 'i' under "system" numbering; otherwise
    // it stays empty.
    if (row.inserting && mode() == u'i' && m_numberingMode == u"system")
        context.registerNumber = [](const QVariantMap &values) {
            return DM->NextNumber(QString(), u"cheque_book_id_pay"_qs, QString(), values);
        };
    const IssuedChequeSaved result =
        SaveIssuedCheque(context, cheque, [](IssuedChequeQuestion question, const QString &message) {
            // For a past date, any answer but No continues. For a repeated number or a changed
            // registered value, only an explicit Yes continues. For a bearer named without the
            // flag, the user is only told, and the save goes on.
            switch (question) {
            case IssuedChequeQuestion::PastDate:
                return MsgDlg(message, mtConfirmation, {mbYes, mbNo}) != mrNo;
            case IssuedChequeQuestion::RepeatedNumber:
            case IssuedChequeQuestion::RegisteredValueChanged:
                return MsgDlg(message, mtConfirmation, {mbYes, mbNo}) == mrYes;
            case IssuedChequeQuestion::BearerNamedWithoutFlag:
                ShowMsg(message);
                return true;
            }
            return true;
        });
    // With a refusal, refuseSave shows it for the editor of the named field. With none, the user
    // declined a question: focus moves to that editor and the save stops.
    if (!result.saved) {
        QWidget *box = editorOf(result.field);
        if (!result.refusal.isEmpty())
            return refuseSave(result.refusal, box);
        box->setFocus();
        return false;
    }
    // The row takes the saved values, which no longer hold the status note and carry the reason
    // code as chosen.
    row.values = cheque.values;
    return true;
}

QWidget *IssuedChequesWindow::editorOf(const QString &field) const
{
    // Fields without an editor here fall back to the bank editor. For example, "amount" gives
    // m_amount, but "tran_date" gives m_bank.
    const QHash<QString, QWidget *> editors{
        {u"bank_id"_qs, m_bank},        {u"amount"_qs, m_amount},
        {u"chq_date"_qs, m_chequeDate}, {u"chq_no"_qs, m_chequeNumber},
        {u"hamel"_qs, m_bearer},        {u"sayad_id"_qs, m_sayadId},
        {u"payee_id"_qs, m_payeeId},    {u"sayad_date"_qs, m_sayadDate},
        {u"reason_code"_qs, m_reason},  {u"payee_id_type"_qs, m_payeeIdType},
        {u"vajh"_qs, m_payee},          {u"sayad_state"_qs, m_sayadRegistered},
    };
    return editors.value(field, m_bank);
}

void IssuedChequesWindow::fillAccounts()
{
    // The first item is empty with null data; choosing it means no account, and AccountChosen then
    // stops after clearing the note.
    m_account->clear();
    m_account->addItem(QString());
    for (const AccountName &name : ReadAccountNames(DM->Connection()))
        m_account->addItem(name.text, name.account);
}

void IssuedChequesWindow::AccountChosen()
{
    if (!isEditingRow())
        return;
    // The note is cleared first so that a leaf from the previous account does not stay shown.
    m_leafNote->clear();
    const QVariant account = m_account->currentData();
    if (account.isNull())
        return;
    // An account with a known bank fills the bank code and refreshes its name.
    if (const std::optional<qint64> bank = AccountBank(DM->Connection(), account.toLongLong())) {
        m_bank->setText(QString::number(*bank));
        RefreshBankName();
    }
    // An edited cheque keeps the number it has.
    if (!row().inserting && !row().value(u"chq_no"_qs).toString().trimmed().isEmpty())
        return;
    // A new leaf's prefix and number are filled in. A LeafError is shown in the note instead of
    // being thrown, so the account choice stands.
    try {
        const LeafOffer offer = OfferNextLeaf(DM->Connection(), account.toLongLong());
        m_prefix->setText(offer.prefix);
        m_chequeNumber->setText(QString::number(offer.number));
        m_leafNote->setText(leafText(offer.bookId, offer.number));
    } catch (const LeafError &error) {
        m_leafNote->setText(error.message());
    }
}

void IssuedChequesWindow::StatusFilterChange()
{
    // Conditions from both boxes are joined with "and". For example, a status plus the late item
    // gives two conditions binding :status and :printed_before, while "همه" in both gives an empty
    // filter.
    QStringList conditions;
    QVariantMap bindings;
    if (const QVariant code = m_statusFilter->currentData(); !code.isNull()) {
        conditions.append(StatusCondition());
        bindings.insert(u":status"_qs, code);
    }
    if (const QVariant sayad = m_sayadFilter->currentData(); sayad == kLateFilter) {
        conditions.append(UnregisteredCondition());
        // The cutoff is computed from the current time and the hour limit shown in the late item.
        bindings.insert(u":printed_before"_qs, UnregisteredCutoff(Clock::now(), RegisterWithinHours()));
    } else if (!sayad.isNull()) {
        conditions.append(SayadStateCodeExpression(u"cheque_book"_qs) + u" = :sayad_state"_qs);
        bindings.insert(u":sayad_state"_qs, sayad);
    }
    grid()->setFilter(GridFilter{conditions.join(u" and "_qs), bindings});
}

void IssuedChequesWindow::SayadStepClick()
{
    // Only a stored row, not one being edited, can take a Sayad step.
    if (isEditingRow())
        throw UserError(u"نخست چک را ذخيره کنيد يا از ويرايش آن انصراف دهيد."_qs);
    const QVariantMap cheque = currentRecord();
    if (cheque.isEmpty())
        throw UserError(u"چکي انتخاب نشده است"_qs);
    const QString id = cheque.value(u"id"_qs).toString();
    // The dialog starts from the stored Sayad state and returns the chosen step, or none when
    // cancelled.
    SayadStepDialog dialog(DM->Connection(), id, SayadStateOfStored(DM->Connection(), cheque), this);
    if (dialog.exec() != QDialog::Accepted || !dialog.step())
        return;
    // The values and the original are both the stored cheque, so the step is the only change
    // handed to the save.
    IssuedChequeRow row{cheque, cheque, false, {}, dialog.step()};
    const IssuedChequeContext context{DM->Connection(),
                                      DM->CurrentUser(),
                                      SolarHijri::TodayShamsi(),
                                      {},
                                      QTime::currentTime().toString(u"HH:mm:ss"_qs)};
    // The commit is reached only after a successful save. The early return and the throw leave
    // this scope without committing.
    SqlTransaction transaction(DM->Connection());
    // Every question here needs an explicit Yes, unlike SaveRow, where a past date goes on unless
    // the answer is No.
    const IssuedChequeSaved saved = SaveIssuedCheque(context, row, [](IssuedChequeQuestion, const QString &message) {
        return MsgDlg(message, mtConfirmation, {mbYes, mbNo}) == mrYes;
    });
    if (!saved.saved) {
        if (!saved.refusal.isEmpty())
            throw UserError(saved.refusal);
        return;
    }
    transaction.commit();
    refreshList();
}

void IssuedChequesWindow::PrintListClick()
{
    // The printed list follows the status filter only, not the Sayad filter.
    const QVariant code = m_statusFilter->currentData();
    ShowIssuedList(ReadIssuedCheques(DM->Connection(),
                                     code.isNull() ? std::nullopt : std::optional(StatusFromCode(code.toString()))),
                   this);
}

void IssuedChequesWindow::showAverageOfChosen()
{
    // This shows the amount-weighted average due date of the chosen rows, read as cheques to pay.
    m_average->setText(
        AverageDueDateText(DatedAmountsOf(DM->Connection(), DueDirection::ToPay, grid()->severalChosenKeys())));
}

// The selected keys are returned as strings. With none selected, it throws the caller's message.
QStringList IssuedChequesWindow::chosenIds(const QString &noneChosen) const
{
    QStringList ids;
    for (const QVariant &key : grid()->selectedKeys())
        ids.append(key.toString());
    if (ids.isEmpty())
        throw UserError(noneChosen);
    return ids;
}

void IssuedChequesWindow::BatchPrintClick()
{
    const QStringList ids = chosenIds(u"چکي براي چاپ انتخاب نشده است"_qs);
    // The reprint check runs over the plan's cheques for the current role, not directly over the
    // selected ids.
    const BatchPlan plan = PlanRegisterBatch(DM->Connection(), ids, currentRole());
    QStringList printedBefore;
    for (const BatchCheque &cheque : plan.cheques) {
        if (ReadPrintHistory(DM->Connection(), cheque.chequeId).count > 0)
            printedBefore.append(cheque.chequeId);
    }
    // One confirmation covers all reprinted cheques, giving their count and ids. Declining it
    // cancels the whole batch.
    if (!printedBefore.isEmpty()
        && !ConfirmRiskyStep(QStringLiteral("%1 چک از اين چک ها پيش از اين چاپ شده است (%2). دوباره چاپ شوند؟")
                                 .arg(printedBefore.size())
                                 .arg(printedBefore.join(u"، "_qs))))
        return;
    BatchPrintDialog dialog(plan, this);
    dialog.exec();
    // The list is reloaded after the dialog whatever it did.
    refreshList();
}

void IssuedChequesWindow::ApproveClick()
{
    const QStringList ids = chosenIds(u"چکي براي تاييد انتخاب نشده است"_qs);
    const UserRole role = currentRole();
    {
        // All approvals share one transaction. If ApproveCheque throws for any id, nothing is
        // committed and the refresh is skipped as the exception passes up.
        SqlTransaction transaction(DM->Connection());
        for (const QString &id : ids)
            ApproveCheque(DM->Connection(), role, DM->CurrentUser(), SolarHijri::TodayShamsi(), id);
        transaction.commit();
    }
    refreshList();
}

void IssuedChequesWindow::refuseUnlessPrintable(const QVariantMap &cheque)
{
    // A non-empty refusal for this role and cheque is thrown as a UserError.
    if (const QString refusal = ChequePrintRefusal(DM->Connection(), currentRole(), cheque); !refusal.isEmpty())
        throw UserError(refusal);
}

void IssuedChequesWindow::InstalmentsClick()
{
    InstalmentDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The list is reloaded first, so the new instalments show even if the user declines to print
    // them.
    refreshList();
    const QStringList ids = dialog.createdIds();
    // The batch is printed only on an explicit Yes, and it is planned from the ids the dialog
    // created.
    if (MsgDlg(QStringLiteral("%1 چک قسط ثبت شد. همه يکجا چاپ شوند؟").arg(ids.size()), mtConfirmation, {mbYes, mbNo})
        != mrYes)
        return;
    BatchPrintDialog batch(PlanRegisterBatch(DM->Connection(), ids, currentRole()), this);
    batch.exec();
    refreshList();
}

bool IssuedChequesWindow::CanDelete(const QVariantMap &)
{
    // Without the RecordCheques right, the refusal is shown and the row stays.
    if (RoleMay(currentRole(), UserAction::RecordCheques))
        return true;
    ShowMsg(RecordingRefusal());
    return false;
}

QString IssuedChequesWindow::DeleteQuestion(const QVariantMap &current) const
{
    return u"چک شماره "_qs + current.value(u"chq_no"_qs).toString() + u" حذف خواهد شد ، آيا مطمئن هستيد؟ "_qs;
}

void IssuedChequesWindow::undatedToggled(bool undated)
{
    // The label, the star and the editor are hidden together while the cheque is undated.
    for (QWidget *part : {static_cast<QWidget *>(m_chequeDateLabel), static_cast<QWidget *>(m_chequeDateStar),
                          static_cast<QWidget *>(m_chequeDate)})
        part->setVisible(!undated);
}

void IssuedChequesWindow::bearerToggled(bool bearer)
{
    showBearerPayee(bearer);
    // When a shown row or a state outside editing sets the box, only the read-only state changes
    // and the payee text is left alone.
    if (isShowingRow() || !isEditingRow())
        return;
    // Ticking remembers the row's payee and writes the bearer text. Unticking brings the
    // remembered payee back only if the box still holds the bearer text; for example, payee X,
    // ticked, then unticked shows X again.
    if (bearer) {
        m_rememberedPayee = row().value(u"vajh"_qs).toString();
        m_payee->setPlainText(kBearerPayee);
    } else if (m_payee->toPlainText().trimmed() == kBearerPayee) {
        m_payee->setPlainText(m_rememberedPayee);
    }
}

void IssuedChequesWindow::showBearerPayee(bool bearer)
{
    // A bearer cheque's payee is «حامل»: it is not typed over while the box
    // is ticked.
    m_payee->setReadOnly(bearer);
    m_payee->setToolTip(bearer ? u"براي نوشتن نام گيرنده تيک حامل را برداريد"_qs : QString());
}

void IssuedChequesWindow::RefreshBankName()
{
    // While editing, the code comes from the row; otherwise it comes from the list's current row.
    const QVariant code = isEditingRow() ? row().value(u"bank_id"_qs) : grid()->currentValue(u"bank_id"_qs);
    m_bankName->setText(bankNameOf(code).toString());
}

void IssuedChequesWindow::BankLookupClick()
{
    // The lookup starts from the row's bank code. A null or empty result leaves everything
    // unchanged, and outside editing only the label is refreshed.
    QVariant code = row().value(u"bank_id"_qs);
    ShowLookup(u"bank_code"_qs, u"*"_qs, code, QVariant());
    if (IsLookupNull(code) || IsLookupEmpty(code))
        return;
    if (isEditingRow())
        m_bank->setText(code.toString());
    RefreshBankName();
}

QVariantMap IssuedChequesWindow::shownCheque() const
{
    // The values the window shows: the edited row, or the list's current one.
    return isEditingRow() ? row().values : currentRecord();
}

void IssuedChequesWindow::PrintChequeClick()
{
    // While a designer is already open, another click does nothing.
    if (designer())
        return;
    const QVariantMap cheque = shownCheque();
    if (cheque.isEmpty())
        throw UserError(kNoSuchLayout);
    // Not a voided or a digital cheque, nor a registered one whose values are
    // no longer those it was registered with. A new cheque without an amount
    // yet opens with none; a stored amount that is not whole Rials is told,
    // never rounded.
    const PrintableValues printed = PrintableCheque(cheque);
    refuseUnlessPrintable(cheque);
    // The layout is the active one for the cheque's bank id; a bank without one gets the same
    // message.
    const std::optional<ChequeDef> layout =
        ChequeDefTable::ReadActiveForBank(DM->Connection(), cheque.value(u"bank_id"_qs).toInt());
    if (!layout)
        throw UserError(kNoSuchLayout);
    // The options start as the layout stores them, Toman clear; the designer's
    // boxes change them for this printing only.
    const ChequePrintInput input =
        ChequePrintInputFor(*layout, printed.amount, printed.date, printed.payee, ChequeOptions::Stored(*layout));
    // The page is remembered so that a failure while opening the designer shows it again before
    // the error is rethrown.
    const int page = currentPage();
    showPage(PrintPage);
    try {
        m_host->OpenToPrint(input);
    } catch (...) {
        showPage(page);
        throw;
    }
    // A cheque printed before is printed again only when the user says so;
    // every print is logged (a new cheque not yet saved, without its number).
    const QString chequeId = cheque.value(u"id"_qs).toString();
    // Before printing, the reprint question is asked only for a cheque with an id and a print
    // history. After printing, printability is checked again, since the cheque may have changed
    // while the designer was open; then the print is logged and the list reloaded.
    designer()->setPrintHooks(
        [chequeId] {
            const QString question =
                chequeId.isEmpty() ? QString() : ReprintQuestion(ReadPrintHistory(DM->Connection(), chequeId));
            return question.isEmpty() || ConfirmRiskyStep(question);
        },
        [this, chequeId, cheque](const ChequePrintInput &input, const ChequeOutput &output) {
            refuseUnlessPrintable(cheque);
            PrintLoggedCheque(DM->Connection(), DM->ReportsFolder(), chequeId, input, output, PrintSource::Designer,
                              DM->CurrentUser());
            refreshList();
        });
    // The toolbar stays hidden while the designer shows; DesignFormClose shows it again.
    toolbar()->hide();
}

void IssuedChequesWindow::DesignFormClose()
{
    // The window returns to the edit page while a row is being edited, and otherwise to the list,
    // with focus on the grid.
    showPage(isEditingRow() ? kRegisterEditPage : kRegisterListPage);
    toolbar()->show();
    if (!isEditingRow())
        grid()->setFocus();
}

void IssuedChequesWindow::ReceiptClick()
{
    // Without a shown cheque, the receipt and the Sayad card do nothing.
    const QVariantMap cheque = shownCheque();
    if (cheque.isEmpty())
        return;
    ShowChequeReceipt(this, cheque.value(u"id"_qs).toString());
}

void IssuedChequesWindow::SayadCardClick()
{
    const QVariantMap cheque = shownCheque();
    if (cheque.isEmpty())
        return;
    ShowSayadCard(this, cheque.value(u"id"_qs).toString());
}

void IssuedChequesWindow::Print()
{
    // Printing from the window takes the same path as the print button.
    PrintChequeClick();
}

void IssuedChequesWindow::resizeEvent(QResizeEvent *event)
{
    RegisterWindow::resizeEvent(event);
    // The designer is re-centred after the window changes size.
    m_host->Recentre();
}
