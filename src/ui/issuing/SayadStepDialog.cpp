/*
 * Builds the dialog that moves one cheque to its next Sayad state, plus the reason and
 * payee-ID-type boxes that other windows reuse. The constructor shows the cheque's Sayad history
 * in a read-only table and offers only the states that NextSayadStates allows after the current
 * one. The holder and reason fields sit in one sub-widget that is shown only while "Transferred"
 * is chosen. OkClick gathers the input into a SayadStep and has SayadStepRefusal check it. A
 * refusal is thrown as UserError, which leaves the dialog open with its input; otherwise the step
 * is kept for step() and the dialog is accepted.
 */
#include "SayadStepDialog.h"

#include "accounts/SayadReasons.h"
#include "platform/notify/UserError.h"
#include "texts/SolarHijri.h"
#include "ui/kit/dialogs/ButtonBox.h"
#include "ui/kit/hosting/GuardedApplication.h"

#include <QComboBox>
#include <QCompleter>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QString historyLine(SqlDatabase &database, const SayadLogEntry &entry, QString *state)
{
    // A state code that SayadStateFromFilterCode does not recognise gets a fixed label instead of
    // a state name.
    const std::optional<SayadState> known = SayadStateFromFilterCode(entry.state);
    *state = known ? SayadStateName(*known) : u"ثبت برداشته شد"_qs;
    QStringList parts;
    // The holder is shown as "name (id)" only when a name was logged; the ID alone is never shown.
    if (!entry.holderName.isEmpty())
        parts.append(entry.holderName + u" ("_qs + entry.holderId + u')');
    if (!entry.reasonCode.isEmpty())
        parts.append(SayadReasonLabel(database, entry.reasonCode));
    if (!entry.note.isEmpty())
        parts.append(entry.note);
    return parts.join(u" ، "_qs);
}

} // namespace

// The box is editable so a code can be typed. NoInsert keeps typed text from ever becoming a new
// item, so ChosenSayadReason can tell a picked item from typed text.
void FillSayadReasonBox(QComboBox *box, SqlDatabase &database, const QString &keptCode)
{
    box->clear();
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItem(QString());
    for (const SayadReason &reason : ReadSayadReasons(database, true)) {
        // An inactive reason stays in the list only when it equals keptCode, so a cheque that
        // already carries it can still show it.
        if (reason.active || reason.code == keptCode)
            box->addItem(reason.code + u' ' + reason.text, reason.code);
    }
    // MatchContains with a popup lets typing any part of the text (for example part of the
    // reason's wording) find the item.
    box->completer()->setFilterMode(Qt::MatchContains);
    box->completer()->setCompletionMode(QCompleter::PopupCompletion);
}

QVariant ChosenSayadReason(const QComboBox *box)
{
    const QString typed = box->currentText().trimmed();
    // Text that still equals the current item's text means that item was picked. The empty first
    // item has no data, so this returns a null QVariant for none.
    if (typed == box->itemText(box->currentIndex()).trimmed())
        return box->currentData();
    // MatchFixedString ignores case. Clearing the text finds the empty first item, which gives
    // null. Text that matches no item is returned as it was typed, for the save to check as a
    // code.
    const int item = box->findText(typed, Qt::MatchFixedString);
    return item >= 0 ? box->itemData(item) : QVariant(typed);
}

void FillPayeeIdTypeBox(QComboBox *box)
{
    box->clear();
    // The first item carries no data, so OkClick sets no holder ID type while it is chosen.
    box->addItem(u"از طول شناسه"_qs);
    for (const PayeeIdType type : PayeeIdTypes())
        box->addItem(PayeeIdTypeName(type), PayeeIdTypeCode(type));
}

// The holder and reason widgets are parented to m_transfer so they hide with it. m_database is
// held by reference, so the database must outlive the dialog.
SayadStepDialog::SayadStepDialog(SqlDatabase &database, const QString &chequeId, SayadState state, QWidget *parent)
    : QDialog(parent)
    , m_stepBox(new QComboBox(this))
    , m_note(new QPlainTextEdit(this))
    , m_transfer(new QWidget(this))
    , m_holderName(new QLineEdit(m_transfer))
    , m_holderId(new QLineEdit(m_transfer))
    , m_holderIdType(new QComboBox(m_transfer))
    , m_reason(new QComboBox(m_transfer))
    , m_database(database)
    , m_state(state)
{
    setObjectName(u"frmSayadStep"_qs);
    setWindowTitle(u"مرحله چک در سامانه صياد"_qs);
    setLayoutDirection(Qt::RightToLeft);
    auto *layout = new QVBoxLayout(this);

    const QList<SayadLogEntry> history = ReadSayadHistory(database, chequeId);
    auto *table = new QTableWidget(int(history.size()), 4, this);
    table->setObjectName(u"historyTable"_qs);
    table->setHorizontalHeaderLabels({u"تاريخ"_qs, u"مرحله"_qs, u"کاربر"_qs, u"شرح"_qs});
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    for (int row = 0; row < history.size(); ++row) {
        const SayadLogEntry &entry = history[row];
        QString name;
        const QString detail = historyLine(database, entry, &name);
        // The first five characters of the time keep hours and minutes, e.g. "14:05:33" becomes
        // "14:05".
        const QStringList cells{SolarHijri::SlashDate(entry.date) + u' ' + entry.time.left(5), name, entry.user,
                                detail};
        for (int column = 0; column < cells.size(); ++column)
            table->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    table->horizontalHeader()->setStretchLastSection(true);
    table->resizeColumnsToContents();
    table->setMinimumHeight(120);
    layout->addWidget(new QLabel(u"وضعيت کنوني : "_qs + SayadStateName(state), this));
    layout->addWidget(table);

    auto *form = new QFormLayout;
    m_stepBox->setObjectName(u"stepBox"_qs);
    for (const SayadState next : NextSayadStates(state))
        m_stepBox->addItem(SayadStateName(next), int(next));
    form->addRow(u"مرحله بعد :"_qs, m_stepBox);
    m_note->setObjectName(u"noteEditor"_qs);
    m_note->setTabChangesFocus(true);
    m_note->setFixedHeight(48);
    form->addRow(u"يادداشت :"_qs, m_note);
    layout->addLayout(form);

    auto *transfer = new QFormLayout(m_transfer);
    transfer->setContentsMargins(0, 0, 0, 0);
    m_holderName->setObjectName(u"holderNameEditor"_qs);
    m_holderId->setObjectName(u"holderIdEditor"_qs);
    m_holderId->setLayoutDirection(Qt::LeftToRight);
    m_holderId->setAlignment(Qt::AlignCenter);
    m_holderIdType->setObjectName(u"holderIdTypeBox"_qs);
    FillPayeeIdTypeBox(m_holderIdType);
    m_reason->setObjectName(u"reasonBox"_qs);
    FillSayadReasonBox(m_reason, database);
    transfer->addRow(u"دارنده تازه :"_qs, m_holderName);
    transfer->addRow(u"شناسه دارنده :"_qs, m_holderId);
    transfer->addRow(u"نوع شناسه :"_qs, m_holderIdType);
    transfer->addRow(u"بابت :"_qs, m_reason);
    layout->addWidget(m_transfer);

    QPushButton *ok = AddCheckedOkRow(this, layout, u"تاييد"_qs);
    // A cheque whose state has no successor gets an empty step box, so OK starts disabled.
    ok->setEnabled(m_stepBox->count() > 0);
    // RunShowingErrors reports a UserError thrown by OkClick without closing the dialog.
    connect(ok, &QPushButton::clicked, this, [this] { RunShowingErrors([this] { OkClick(); }); });
    connect(m_stepBox, &QComboBox::currentIndexChanged, this, &SayadStepDialog::stepChosen);
    // Called once here because setting up the box does not apply the visibility of the transfer
    // fields for the first step.
    stepChosen();
    resize(620, sizeHint().height());
}

void SayadStepDialog::stepChosen()
{
    const bool transfer = m_stepBox->currentData().toInt() == int(SayadState::Transferred);
    m_transfer->setVisible(transfer);
}

void SayadStepDialog::OkClick()
{
    // This guards the empty box even though OK is disabled then, because OkClick is public and can
    // be called directly.
    if (m_stepBox->currentIndex() < 0)
        throw UserError(u"اين چک مرحله ديگري در سامانه صياد ندارد."_qs);
    SayadStep step;
    step.state = SayadState(m_stepBox->currentData().toInt());
    step.note = m_note->toPlainText().trimmed();
    if (step.state == SayadState::Transferred) {
        step.holderName = m_holderName->text().trimmed();
        step.holderId = m_holderId->text().trimmed();
        if (const std::optional<PayeeIdType> type = PayeeIdTypeFromCode(m_holderIdType->currentData().toString()))
            step.holderIdType = type;
        // Upper-casing lets a code typed in lower case match a stored code.
        step.reasonCode = ChosenSayadReason(m_reason).toString().toUpper();
    }
    if (const QString refusal = SayadStepRefusal(m_database, m_state, step); !refusal.isEmpty())
        throw UserError(refusal);
    // m_step is set only after the step passes its check, so step() stays empty after a refused or
    // cancelled dialog.
    m_step = step;
    accept();
}
