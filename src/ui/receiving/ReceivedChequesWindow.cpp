/*
 * Builds the received-cheques register: the list declaration with its SQL display expressions, an
 * edit page of bound editors, a bar above the list and a footer below it. Saves go through
 * SaveReceivedCheque, which gets a fresh writer context, the stored worst accepted colour and a
 * yes/no prompt, and its refusals are turned into focus on the matching editor. Moves and deposits
 * are refused while a row is being edited, and each one reloads the list once it is written. The
 * filter box feeds both the grid condition and the printed list through chosenFilter, so the two
 * match. Every handler is connected through RunShowingErrors and refuses by throwing UserError.
 */
#include "ReceivedChequesWindow.h"

#include "accounts/AverageDueDate.h"
#include "accounts/DueCheques.h"
#include "data/DataModule.h"
#include "data/register/RegisterModeTables.h"
#include "desktop/KeyboardLayout.h"
#include "platform/notify/UserError.h"
#include "platform/report/ReportEngine.h"
#include "receiving/CreditColours.h"
#include "receiving/ReceivedChequeList.h"
#include "receiving/ReceivedChequeSave.h"
#include "receiving/ReceivedStates.h"
#include "texts/SolarHijri.h"
#include "ui/issuing/SayadStepDialog.h"
#include "ui/kit/dialogs/ButtonBox.h"
#include "ui/kit/dialogs/MessDlgs.h"
#include "ui/kit/grid/DataGrid.h"
#include "ui/kit/hosting/GuardedApplication.h"
#include "ui/kit/lookup/ShowLookup.h"
#include "ui/kit/report/ReportPreviewDialog.h"
#include "ui/receiving/DepositListDialog.h"
#include "ui/receiving/ReceivedMoveDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTime>

namespace {

// The filter's item for the cheques not yet confirmed in the Sayad system.
const QString kUnconfirmedFilter = u"unconfirmed"_qs;

// Builds an SQL CASE that turns the stored colour code into its display name, with one WHEN per
// entry of CreditColours(). A colour with code C and name N adds " when 'C' then 'N'". An unknown
// or null code yields '' through the ELSE.
QString colourNameExpression()
{
    QString expression = u"(case received_cheque.credit_colour"_qs;
    for (const CreditColour colour : CreditColours())
        expression += QStringLiteral(" when '%1' then '%2'").arg(CreditColourCode(colour), CreditColourName(colour));
    return expression + u" else '' end)"_qs;
}

// The list is keyed on id in descending order, so the newest register number comes first. Bank,
// state, confirmation and colour are stored as codes, and the columns use .from() subqueries or
// expressions so the grid shows their names instead.
RegisterDeclaration receivedChequeDeclaration()
{
    RegisterDeclaration cheques;
    cheques.caption = u"چک هاي دريافتي"_qs;
    cheques.table = u"received_cheque"_qs;
    cheques.keyField = u"id"_qs;
    cheques.list.from = u"received_cheque"_qs;
    cheques.list.keyField = u"id"_qs;
    cheques.list.keyOrder = Qt::DescendingOrder;
    // First (rightmost) to last.
    cheques.list.columns = {
        GridColumn::text(u"id"_qs, u"شماره"_qs, 70).aligned(Qt::AlignCenter),
        GridColumn::text(u"drawer_name"_qs, u"صادرکننده"_qs, 200),
        GridColumn::text(u"bank_name"_qs, u"بانک"_qs, 110)
            .from(u"(select bank_name from bank where bank_code = received_cheque.bank_code)"_qs),
        GridColumn::text(u"serial"_qs, u"سريال"_qs, 90).aligned(Qt::AlignCenter),
        GridColumn::text(u"sayad_id"_qs, u"شناسه صياد"_qs, 135).aligned(Qt::AlignCenter),
        GridColumn::date(u"due_date"_qs, u"سررسيد"_qs, 90),
        GridColumn::money(u"amount"_qs, u"مبلغ"_qs, 130),
        GridColumn::text(u"status_name"_qs, u"وضعيت"_qs, 100)
            .from(ReceivedStateNameExpression(u"received_cheque.status"_qs))
            .aligned(Qt::AlignCenter),
        GridColumn::text(u"confirmation_name"_qs, u"تاييد صياد"_qs, 85)
            .from(ConfirmationNameExpression(u"received_cheque.confirmation"_qs))
            .aligned(Qt::AlignCenter),
        GridColumn::text(u"colour_name"_qs, u"رنگ اعتباري"_qs, 80)
            .from(colourNameExpression())
            .aligned(Qt::AlignCenter),
        GridColumn::date(u"received_date"_qs, u"تاريخ دريافت"_qs, 90),
        GridColumn::text(u"reason_code"_qs, u"بابت"_qs, 60).aligned(Qt::AlignCenter),
    };
    cheques.modes = BankRegisterModes();
    cheques.toolbar = PlainRegisterToolbar();
    cheques.exportTitle = u"چک هاي دريافتي"_qs;
    cheques.helpTopic = u"received"_qs;
    cheques.saveInTransaction = true;
    return cheques;
}

// A 14×14 pixmap filled with the colour and outlined in dark gray. drawRect(0, 0, 13, 13) puts the
// outline on the square's outermost pixels, so the border stays inside the icon.
QIcon swatch(const QString &hex)
{
    QPixmap square(14, 14);
    square.fill(QColor(hex));
    QPainter border(&square);
    border.setPen(Qt::darkGray);
    border.drawRect(0, 0, 13, 13);
    return QIcon(square);
}

// Each colour item carries its code as data, and bindChoice and PolicyChange read that code. With
// withNone, a first item with no data stands for a cheque with no enquiry. The policy box is
// filled without it, because a policy has to be an actual colour.
void fillColourBox(QComboBox *box, bool withNone)
{
    if (withNone)
        box->addItem(u"استعلام نشده"_qs);
    for (const CreditColour colour : CreditColours())
        box->addItem(swatch(CreditColourHex(colour)), CreditColourName(colour), CreditColourCode(colour));
}

// Shows the report modally. The engine is a local of the caller and outlives the dialog, which
// returns before the caller does.
void showReport(ReportEngine &engine, QWidget *parent)
{
    ReportPreviewDialog dialog(engine, parent);
    dialog.exec();
}

// Built anew on each call, so every save or move is stamped with the user and with today's Shamsi
// date and the time (HH:mm:ss) at the moment it is written.
ReceivedChequeContext writerContext()
{
    return {DM->Connection(), DM->CurrentUser(), SolarHijri::TodayShamsi(),
            QTime::currentTime().toString(u"HH:mm:ss"_qs)};
}

} // namespace

// Editors are parented to the edit page, and the list-bar widgets and footer label to the window
// itself.
ReceivedChequesWindow::ReceivedChequesWindow(QWidget *parent)
    : RegisterWindow(receivedChequeDeclaration(), parent)
    , m_drawer(new QLineEdit(editPage()))
    , m_drawerId(new QLineEdit(editPage()))
    , m_drawerIdType(new QComboBox(editPage()))
    , m_bank(new QLineEdit(editPage()))
    , m_bankName(new QLabel(editPage()))
    , m_branch(new QLineEdit(editPage()))
    , m_serial(new QLineEdit(editPage()))
    , m_sayadId(new QLineEdit(editPage()))
    , m_amount(new QLineEdit(editPage()))
    , m_dueDate(new QLineEdit(editPage()))
    , m_undated(new QCheckBox(u"بدون تاريخ"_qs, editPage()))
    , m_receivedDate(new QLineEdit(editPage()))
    , m_receivedFrom(new QLineEdit(editPage()))
    , m_reason(new QComboBox(editPage()))
    , m_colour(new QComboBox(editPage()))
    , m_enquiryDate(new QLineEdit(editPage()))
    , m_confirmation(new QComboBox(editPage()))
    , m_confirmReason(new QLineEdit(editPage()))
    , m_note(new QLineEdit(editPage()))
    , m_standing(new QLabel(editPage()))
    , m_statusFilter(new QComboBox(this))
    , m_policy(new QComboBox(this))
    , m_move(new QPushButton(u"حرکت چک"_qs, this))
    , m_deposit(new QPushButton(u"ليست واگذاري"_qs, this))
    , m_printList(new QPushButton(u"چاپ ليست"_qs, this))
    , m_average(new QLabel(this))
{
    // Each widget gets an object name that matches its accessor in the header, so it can be found
    // by name.
    setObjectName(u"frmReceivedCheques"_qs);
    const QList<std::pair<QWidget *, const char16_t *>> names{
        {m_drawer, u"drawerEditor"},
        {m_drawerId, u"drawerIdEditor"},
        {m_drawerIdType, u"drawerIdTypeBox"},
        {m_bank, u"bankEditor"},
        {m_bankName, u"bankNameLabel"},
        {m_branch, u"branchEditor"},
        {m_serial, u"serialEditor"},
        {m_sayadId, u"sayadIdEditor"},
        {m_amount, u"amountEditor"},
        {m_dueDate, u"dueDateEditor"},
        {m_undated, u"undatedBox"},
        {m_receivedDate, u"receivedDateEditor"},
        {m_receivedFrom, u"receivedFromEditor"},
        {m_reason, u"reasonBox"},
        {m_colour, u"colourBox"},
        {m_enquiryDate, u"enquiryDateEditor"},
        {m_confirmation, u"confirmationBox"},
        {m_confirmReason, u"confirmReasonEditor"},
        {m_note, u"noteEditor"},
        {m_standing, u"standingLabel"},
        {m_statusFilter, u"statusFilterBox"},
        {m_policy, u"policyBox"},
        {m_move, u"moveButton"},
        {m_deposit, u"depositButton"},
        {m_printList, u"printListButton"},
        {m_average, u"averageLabel"},
    };
    for (const auto &[widget, name] : names)
        widget->setObjectName(QString::fromUtf16(name));

    m_drawer->setMaxLength(120);
    m_branch->setMaxLength(80);
    m_receivedFrom->setMaxLength(120);
    m_note->setMaxLength(200);
    m_confirmReason->setMaxLength(200);
    m_confirmReason->setPlaceholderText(u"دليل رد در سامانه صياد"_qs);
    // Numbers read left to right, whatever the window's direction.
    for (QLineEdit *number : {m_drawerId, m_bank, m_serial, m_sayadId}) {
        number->setLayoutDirection(Qt::LeftToRight);
        number->setAlignment(Qt::AlignCenter);
        FollowKeyboard(number, false);
    }
    m_drawerId->setMaxLength(24);
    m_sayadId->setMaxLength(24);
    for (QLineEdit *text : {m_drawer, m_branch, m_receivedFrom, m_note, m_confirmReason})
        FollowKeyboard(text, true);
    FillPayeeIdTypeBox(m_drawerIdType);
    m_reason->setMinimumContentsLength(30);
    fillColourBox(m_colour, true);
    // The first confirmation item has no data and matches a row with no confirmation. The other
    // two carry their codes, which bindChoice writes to the row.
    m_confirmation->addItem(ConfirmationName({}));
    m_confirmation->addItem(ConfirmationName(u"confirmed"_qs), u"confirmed"_qs);
    m_confirmation->addItem(ConfirmationName(u"rejected"_qs), u"rejected"_qs);
    m_standing->setStyleSheet(u"color: #0059b3;"_qs);
    // A code picked through the lookup and a code typed by hand both end in textChanged, so the
    // bank name label follows either way.
    connect(AddEllipsisButton(m_bank, m_bank->objectName()), &QAction::triggered, this,
            [this] { RunShowingErrors([this] { BankLookupClick(); }); });
    connect(m_bank, &QLineEdit::textChanged, this, [this] { RunShowingErrors([this] { RefreshBankName(); }); });
    // Ticking «بدون تاريخ» disables the due date editor, and unticking it enables the editor
    // again.
    connect(m_undated, &QCheckBox::toggled, m_dueDate, &QWidget::setDisabled);

    auto *layout = new QGridLayout(editPage());
    layout->setContentsMargins(24, 24, 24, 24);
    addEditorRow(layout, 0, u"صادرکننده :"_qs, m_drawer, true);
    addEditorRow(layout, 1, u"شناسه صادرکننده :"_qs, m_drawerId, false);
    layout->addWidget(m_drawerIdType, 1, 3, Qt::AlignLeft);
    addEditorRow(layout, 2, u"بانک :"_qs, m_bank, true);
    layout->addWidget(m_bankName, 2, 3);
    addEditorRow(layout, 3, u"شعبه :"_qs, m_branch, false);
    addEditorRow(layout, 4, u"سريال چک :"_qs, m_serial, false);
    addEditorRow(layout, 5, u"شناسه صياد :"_qs, m_sayadId, false);
    addEditorRow(layout, 6, u"مبلغ :"_qs, m_amount, true);
    addEditorRow(layout, 7, u"تاريخ سررسيد :"_qs, m_dueDate, true);
    layout->addWidget(m_undated, 7, 3, Qt::AlignLeft);
    addEditorRow(layout, 8, u"تاريخ دريافت :"_qs, m_receivedDate, true);
    addEditorRow(layout, 9, u"دريافت از :"_qs, m_receivedFrom, false);
    layout->addWidget(new QLabel(u"(اگر جز صادرکننده است)"_qs, editPage()), 9, 3);
    addEditorRow(layout, 10, u"بابت :"_qs, m_reason, false);
    addEditorRow(layout, 11, u"رنگ اعتباري :"_qs, m_colour, false);
    auto *enquiry = new QHBoxLayout;
    enquiry->addWidget(new QLabel(u"تاريخ استعلام :"_qs, editPage()));
    enquiry->addWidget(m_enquiryDate);
    enquiry->addStretch(1);
    layout->addLayout(enquiry, 11, 3);
    addEditorRow(layout, 12, u"تاييد صياد :"_qs, m_confirmation, false);
    layout->addWidget(m_confirmReason, 12, 3, 1, 2);
    addEditorRow(layout, 13, u"شرح :"_qs, m_note, false);
    layout->addWidget(m_standing, 14, 1, 1, 4);
    auto *required = new QLabel(u"ورود اطلاعات مواردي که با علامت * قرمز رنگ مشخص شده اند اجباري است"_qs, editPage());
    required->setStyleSheet(u"color: #0059b3;"_qs);
    layout->addWidget(required, 15, 1, 1, 4);
    layout->setColumnMinimumWidth(1, 240);
    layout->setColumnMinimumWidth(3, 220);
    layout->setColumnStretch(5, 1);
    layout->setRowStretch(16, 1);
    // The tab order runs through the editors in the order the form shows them, and leaves out the
    // two display labels. The loop starts at 1 so that each pair (i-1, i) is valid.
    QWidget *order[] = {m_drawer,  m_drawerId, m_drawerIdType, m_bank,         m_branch,        m_serial,
                        m_sayadId, m_amount,   m_dueDate,      m_undated,      m_receivedDate,  m_receivedFrom,
                        m_reason,  m_colour,   m_enquiryDate,  m_confirmation, m_confirmReason, m_note};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    bindText(m_drawer, u"drawer_name"_qs);
    bindText(m_drawerId, u"drawer_id"_qs);
    bindChoice(m_drawerIdType, u"drawer_id_type"_qs);
    bindText(m_bank, u"bank_code"_qs);
    bindText(m_branch, u"branch"_qs);
    bindText(m_serial, u"serial"_qs);
    bindText(m_sayadId, u"sayad_id"_qs);
    bindAmount(m_amount, u"amount"_qs);
    bindDate(m_dueDate, u"due_date"_qs);
    bindFlag(m_undated, u"with_date"_qs, true);
    bindDate(m_receivedDate, u"received_date"_qs);
    bindText(m_receivedFrom, u"received_from"_qs);
    // The reason box is refilled for each row, and the row's own reason_code is passed to
    // FillSayadReasonBox.
    bindChoice(m_reason, u"reason_code"_qs,
               [this] { FillSayadReasonBox(m_reason, DM->Connection(), row().value(u"reason_code"_qs).toString()); });
    bindChoice(m_colour, u"credit_colour"_qs);
    bindDate(m_enquiryDate, u"enquiry_date"_qs);
    bindChoice(m_confirmation, u"confirmation"_qs);
    bindText(m_confirmReason, u"confirm_reason"_qs);
    bindText(m_note, u"note"_qs);
    // Shows the state name, and adds "از" with the slashed date only when status_date has exactly
    // 8 characters. A status code that ReceivedStateFromCode does not know clears the label.
    bindDisplay(u"status"_qs, [this](const QVariant &status) {
        const std::optional<ReceivedState> state = ReceivedStateFromCode(status.toString());
        const QString since = row().value(u"status_date"_qs).toString();
        m_standing->setText(!state ? QString()
                                   : u"وضعيت : "_qs + ReceivedStateName(*state)
                                    + (since.size() == 8 ? u" از "_qs + SolarHijri::SlashDate(since) : QString()));
    });
    // The rejection reason is editable only for "rejected". This handler sets it when a row is
    // loaded, and the currentIndexChanged connection below keeps it in step while the user changes
    // the box.
    bindDisplay(u"confirmation"_qs, [this](const QVariant &confirmation) {
        m_confirmReason->setEnabled(confirmation.toString() == u"rejected");
    });
    connect(m_confirmation, &QComboBox::currentIndexChanged, this,
            [this] { m_confirmReason->setEnabled(m_confirmation->currentData().toString() == u"rejected"); });

    // Above the list: the filter, the policy, the moves and the printed lists.
    auto *listBar = new QWidget(this);
    listBar->setObjectName(u"listBar"_qs);
    auto *bar = new QHBoxLayout(listBar);
    bar->setContentsMargins(6, 4, 6, 4);
    bar->addWidget(new QLabel(u"وضعيت :"_qs, listBar));
    // «همه» carries no data, so chosenFilter sees a null value and narrows nothing.
    m_statusFilter->addItem(u"همه"_qs);
    for (const ReceivedState state : ReceivedStates())
        m_statusFilter->addItem(ReceivedStateName(state), ReceivedStateCode(state));
    // The extra "unconfirmed" item is checked for before any state code in chosenFilter, because
    // it is not a ReceivedState.
    m_statusFilter->addItem(u"تاييد نشده در صياد"_qs, kUnconfirmedFilter);
    bar->addWidget(m_statusFilter);
    bar->addWidget(new QLabel(u"پذيرش بي پرسش تا رنگ :"_qs, listBar));
    fillColourBox(m_policy, false);
    m_policy->setToolTip(u"چک صادرکننده اي با رنگ اعتباري بدتر از اين، پيش از ذخيره پرسيده مي شود"_qs);
    bar->addWidget(m_policy);
    bar->addStretch(1);
    m_move->setToolTip(u"واگذاري به بانک، وصول، برگشت، انتقال به ديگري يا عودت به صادرکننده"_qs);
    m_deposit->setToolTip(u"چک هاي انتخاب شده (با Ctrl يا Shift) با يک ليست به بانک واگذار مي شوند"_qs);
    // autoDefault is off, so none of these buttons becomes the default button for the Enter key.
    for (QPushButton *button : {m_move, m_deposit, m_printList}) {
        button->setAutoDefault(false);
        bar->addWidget(button);
    }
    addListBar(listBar);
    // Several rows can be selected at once. The deposit list and the average due date both work on
    // that selection.
    grid()->setSeveralRows(true);
    m_average->setStyleSheet(u"color: #1d3f86; font-weight: bold;"_qs);
    addListFooter(m_average);

    connect(m_statusFilter, &QComboBox::currentIndexChanged, this,
            [this] { RunShowingErrors([this] { StatusFilterChange(); }); });
    // activated fires only when the user picks an item. The setCurrentIndex call in FormShow
    // therefore does not write the policy back.
    connect(m_policy, &QComboBox::activated, this, [this] { RunShowingErrors([this] { PolicyChange(); }); });
    connect(m_move, &QPushButton::clicked, this, [this] { RunShowingErrors([this] { MoveClick(); }); });
    connect(m_deposit, &QPushButton::clicked, this, [this] { RunShowingErrors([this] { DepositClick(); }); });
    connect(m_printList, &QPushButton::clicked, this, [this] { RunShowingErrors([this] { PrintListClick(); }); });
    // The average is recomputed when the selection changes and again after the rows are reloaded,
    // so the footer follows the rows that are shown now.
    connect(grid()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { RunShowingErrors([this] { RefreshAverage(); }); });
    connect(grid(), &DataGrid::rowsReloaded, this, [this] { RunShowingErrors([this] { RefreshAverage(); }); });
}

// After the base show, the policy box is set to the stored worst accepted colour. If findData
// finds no item with that code it returns -1, and the box shows no choice.
void ReceivedChequesWindow::FormShow()
{
    RegisterWindow::FormShow();
    m_policy->setCurrentIndex(m_policy->findData(CreditColourCode(WorstAcceptedColour(DM->Connection()))));
}

QWidget *ReceivedChequesWindow::firstEditor() const
{
    return m_drawer;
}

// A new cheque starts as received today, with a due date and in hand. The bank name label is
// cleared, so the previous row's name does not remain.
void ReceivedChequesWindow::AfterInsert(RegisterRow &row)
{
    row.setValue(u"received_date"_qs, SolarHijri::TodayShamsi());
    row.setValue(u"with_date"_qs, 1);
    row.setValue(u"status"_qs, ReceivedStateCode(ReceivedState::InHand));
    m_bankName->clear();
}

// The writer works on a copy of the row. The colour policy is read again for each save, and every
// question is put to the user as a yes/no box whose kind is ignored. When the save fails, a
// refusal text is shown against the field's editor. With no refusal text, the save was declined,
// so the editor only gets focus. On success the register takes the writer's values, not the values
// that were typed.
bool ReceivedChequesWindow::SaveRow(RegisterRow &row)
{
    ReceivedChequeRow cheque{row.values, row.original, row.inserting};
    // A reason typed and not picked from the list is taken as typed.
    cheque.values.insert(u"reason_code"_qs, ChosenSayadReason(m_reason));
    const ReceivedChequeSaved saved =
        SaveReceivedCheque(writerContext(), cheque, WorstAcceptedColour(DM->Connection()),
                           [](ReceivedChequeQuestion, const QString &message) {
                               return MsgDlg(message, mtConfirmation, {mbYes, mbNo}) == mrYes;
                           });
    if (!saved.saved) {
        QWidget *box = editorOf(saved.field);
        if (!saved.refusal.isEmpty())
            return refuseSave(saved.refusal, box);
        box->setFocus();
        return false;
    }
    row.values = cheque.values;
    return true;
}

// A field that is not in the map falls back to the drawer editor, so focus always lands somewhere
// on the form.
QWidget *ReceivedChequesWindow::editorOf(const QString &field) const
{
    const QHash<QString, QWidget *> editors{
        {u"drawer_name"_qs, m_drawer},
        {u"drawer_id"_qs, m_drawerId},
        {u"bank_code"_qs, m_bank},
        {u"serial"_qs, m_serial},
        {u"sayad_id"_qs, m_sayadId},
        {u"amount"_qs, m_amount},
        {u"due_date"_qs, m_dueDate},
        {u"received_date"_qs, m_receivedDate},
        {u"reason_code"_qs, m_reason},
        {u"credit_colour"_qs, m_colour},
        {u"enquiry_date"_qs, m_enquiryDate},
        {u"confirmation"_qs, m_confirmation},
        {u"confirm_reason"_qs, m_confirmReason},
    };
    return editors.value(field, m_drawer);
}

// ReceivedDeleteRefusal decides. An empty text allows the delete, and any other text is shown to
// the user and blocks it.
bool ReceivedChequesWindow::CanDelete(const QVariantMap &current)
{
    const QString refusal = ReceivedDeleteRefusal(current);
    if (refusal.isEmpty())
        return true;
    ShowMsg(refusal);
    return false;
}

QString ReceivedChequesWindow::DeleteQuestion(const QVariantMap &current) const
{
    return u"چک دريافتي شماره "_qs + current.value(u"id"_qs).toString() + u" از "_qs
        + current.value(u"drawer_name"_qs).toString() + u" حذف خواهد شد ، آيا مطمئن هستيد؟ "_qs;
}

// The toolbar's print does the same as «چاپ ليست», so it prints the list narrowed as it is.
void ReceivedChequesWindow::Print()
{
    PrintListClick();
}

// Works only while a row is being edited. ShowLookup fills code in place, and a null or empty
// result leaves the editor as it was. Setting the text starts RefreshBankName through textChanged.
void ReceivedChequesWindow::BankLookupClick()
{
    if (!isEditingRow())
        return;
    QVariant code = row().value(u"bank_code"_qs);
    ShowLookup(u"bank_code"_qs, u"*"_qs, code, QVariant());
    if (IsLookupNull(code) || IsLookupEmpty(code))
        return;
    m_bank->setText(code.toString());
}

// Only text that reads as a whole number is looked up, as a bound parameter. Empty text or text
// like "12a" clears the label without a query.
void ReceivedChequesWindow::RefreshBankName()
{
    bool whole = false;
    const qlonglong code = m_bank->text().trimmed().toLongLong(&whole);
    m_bankName->setText(
        whole ? DM->SelectValue(u"select bank_name from bank where bank_code = :code"_qs, {{u":code"_qs, code}})
                    .toString()
              : QString());
}

// The selected grid keys are turned into cheque ids.
QList<qint64> ReceivedChequesWindow::chosenIds() const
{
    QList<qint64> ids;
    for (const QVariant &key : grid()->selectedKeys())
        ids.append(key.toLongLong());
    return ids;
}

// Works on the current row as it was last read. If the dialog is cancelled or returns no move,
// nothing is written. Otherwise MoveReceivedCheque writes the move and the list is reloaded, so
// the new state shows.
void ReceivedChequesWindow::MoveClick()
{
    if (isEditingRow())
        throw UserError(u"نخست چک را ذخيره کنيد يا از ويرايش آن انصراف دهيد."_qs);
    const QVariantMap cheque = currentRecord();
    if (cheque.isEmpty())
        throw UserError(u"چکي انتخاب نشده است"_qs);
    ReceivedMoveDialog dialog(DM->Connection(), cheque, this);
    if (dialog.exec() != QDialog::Accepted || !dialog.move())
        return;
    MoveReceivedCheque(writerContext(), cheque.value(u"id"_qs).toLongLong(), *dialog.move());
    refreshList();
}

// A depositId of 0 after the dialog closes means nothing was written, and nothing is printed. The
// list is reloaded first, so the deposited cheques show their new state behind the report. The
// report then reads the deposit list back by its id.
void ReceivedChequesWindow::DepositClick()
{
    if (isEditingRow())
        throw UserError(u"نخست چک را ذخيره کنيد يا از ويرايش آن انصراف دهيد."_qs);
    const QList<qint64> ids = chosenIds();
    if (ids.isEmpty())
        throw UserError(u"چکي براي واگذاري به بانک انتخاب نشده است"_qs);
    DepositListDialog dialog(DM->Connection(), DM->CurrentUser(), ids, this);
    if (dialog.exec() != QDialog::Accepted || dialog.depositId() == 0)
        return;
    refreshList();
    ReportEngine engine;
    PrepareDepositListReport(engine, DM->Connection(), DM->ReportsFolder(),
                             ReadDepositList(DM->Connection(), dialog.depositId()));
    showReport(engine, this);
}

// There are three cases. No data («همه») gives an empty filter, the unconfirmed item sets
// unconfirmedOnly, and any other data is read as a state code. A code that ReceivedStateFromCode
// does not know leaves state empty.
ReceivedChequeFilter ReceivedChequesWindow::chosenFilter() const
{
    const QVariant code = m_statusFilter->currentData();
    ReceivedChequeFilter filter;
    if (code == kUnconfirmedFilter)
        filter.unconfirmedOnly = true;
    else if (!code.isNull())
        filter.state = ReceivedStateFromCode(code.toString());
    return filter;
}

// The cheques are read through the same chosenFilter that narrows the grid, so the printed list
// matches the rows shown.
void ReceivedChequesWindow::PrintListClick()
{
    ReportEngine engine;
    PrepareReceivedListReport(engine, DM->Connection(), DM->ReportsFolder(),
                              ReadReceivedCheques(DM->Connection(), chosenFilter()));
    showReport(engine, this);
}

// The condition and its bindings are built from the same filter, so the placeholders in the
// condition get their values.
void ReceivedChequesWindow::StatusFilterChange()
{
    const ReceivedChequeFilter filter = chosenFilter();
    grid()->setFilter({ReceivedFilterCondition(filter), ReceivedFilterBindings(filter)});
}

// A box without a known colour code writes nothing, and the stored policy stays as it was.
void ReceivedChequesWindow::PolicyChange()
{
    if (const std::optional<CreditColour> colour = CreditColourFromCode(m_policy->currentData().toString()))
        setWorstAcceptedColour(DM->Connection(), *colour);
}

// The average is taken over the chosen rows' due amounts that are to be collected. An empty
// average text clears the footer. Otherwise the count is added, so three chosen rows show "(3 چک
// انتخاب شده)".
void ReceivedChequesWindow::RefreshAverage()
{
    const QStringList ids = grid()->severalChosenKeys();
    const QString average = AverageDueDateText(DatedAmountsOf(DM->Connection(), DueDirection::ToCollect, ids));
    m_average->setText(average.isEmpty() ? QString() : average + QStringLiteral(" (%1 چک انتخاب شده)").arg(ids.size()));
}
