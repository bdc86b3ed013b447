/*
 * A dialog for the next move of one received cheque. It shows the cheque's current state and its
 * logged history, and offers only the states that NextReceivedStates allows from there. A panel of
 * extra fields appears for a deposit, a return or a transfer, and moveChosen shows only the panel
 * for the chosen move. OK builds a ReceivedMove, has ReceivedMoveRefusal check it, and stores it
 * only when nothing is refused. The caller reads move() after the dialog is accepted and writes
 * the move itself.
 */
#include "ReceivedMoveDialog.h"

#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"
#include "platform/notify/UserError.h"
#include "receiving/ReceivedChequeSave.h"
#include "texts/IdentityNumbers.h"
#include "texts/SolarHijri.h"
#include "ui/issuing/SayadStepDialog.h"
#include "ui/kit/dialogs/ButtonBox.h"
#include "ui/kit/hosting/GuardedApplication.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Joins the non-empty parts in a fixed order with " ، ". A deposit id is added only when it is
// above 0. An entry with only a return reason X and a note Y reads "X ، Y".
QString historyDetail(const ReceivedLogEntry &entry)
{
    QStringList parts;
    if (!entry.returnReason.isEmpty())
        parts.append(entry.returnReason);
    if (!entry.holderName.isEmpty())
        parts.append(entry.holderName + u" ("_qs + entry.holderId + u')');
    if (!entry.reasonCode.isEmpty())
        parts.append(entry.reasonCode);
    if (entry.depositId > 0)
        parts.append(QStringLiteral("ليست واگذاري %1").arg(entry.depositId));
    if (!entry.note.isEmpty())
        parts.append(entry.note);
    return parts.join(u" ، "_qs);
}

// Hands back the panel and, through the reference, its zero-margin form layout, so the caller can
// add rows to it.
QWidget *formPanel(QWidget *parent, QFormLayout *&form)
{
    auto *panel = new QWidget(parent);
    form = new QFormLayout(panel);
    form->setContentsMargins(0, 0, 0, 0);
    return panel;
}

} // namespace

// The box is cleared first, then gets one item per bank account ordered by account key:
// "description - account number (bank name)", with the key as data. The left join keeps accounts
// whose bank is missing, and coalesce turns null parts into ''.
void FillOurAccountsBox(QComboBox *box, SqlDatabase &database)
{
    box->clear();
    SqlQuery query(database);
    query.prepare(u"select bank_acc.bank_acc, coalesce(bank_acc.descr, ''), coalesce(bank_acc.acc_no, ''), "
                  u"coalesce(bank.bank_name, '') from bank_acc left join bank on bank.bank_code = bank_acc.bank_code "
                  u"order by bank_acc.bank_acc"_qs);
    while (query.next()) {
        box->addItem(QStringLiteral("%1 - %2 (%3)")
                         .arg(query.value(1).toString(), query.value(2).toString(), query.value(3).toString()),
                     query.value(0).toLongLong());
    }
}

// The typed date passes through CompactDigits and then loses every slash. A date typed as
// 1402/01/15 comes out as 14020115 when CompactDigits leaves those digits as they are.
QString TypedShamsiDate(const QString &text)
{
    QString digits = CompactDigits(text);
    digits.remove(u'/');
    return digits;
}

// The three panel pointers stay null until their panels are built. The editors are created on the
// dialog and later reparented into their panels.
ReceivedMoveDialog::ReceivedMoveDialog(SqlDatabase &database, const QVariantMap &cheque, QWidget *parent)
    : QDialog(parent)
    , m_moveBox(new QComboBox(this))
    , m_date(new QLineEdit(this))
    , m_deposit(nullptr)
    , m_account(new QComboBox(this))
    , m_return(nullptr)
    , m_returnReason(new QLineEdit(this))
    , m_transfer(nullptr)
    , m_holderName(new QLineEdit(this))
    , m_holderId(new QLineEdit(this))
    , m_holderIdType(new QComboBox(this))
    , m_reason(new QComboBox(this))
    , m_note(new QLineEdit(this))
    , m_database(database)
    , m_cheque(cheque)
{
    setObjectName(u"frmReceivedMove"_qs);
    setWindowTitle(u"حرکت چک دريافتي"_qs);
    setLayoutDirection(Qt::RightToLeft);
    auto *layout = new QVBoxLayout(this);

    // A status code that ReceivedStateFromCode does not know is treated as in hand for the heading
    // and for the moves offered.
    const ReceivedState state =
        ReceivedStateFromCode(cheque.value(u"status"_qs).toString()).value_or(ReceivedState::InHand);
    const qint64 id = cheque.value(u"id"_qs).toLongLong();
    layout->addWidget(
        new QLabel(QStringLiteral("چک شماره %1 از «%2» ، وضعيت کنوني : %3")
                       .arg(QString::number(id), cheque.value(u"drawer_name"_qs).toString(), ReceivedStateName(state)),
                   this));
    const QList<ReceivedLogEntry> history = ReadReceivedHistory(database, id);
    auto *table = new QTableWidget(int(history.size()), 4, this);
    table->setObjectName(u"historyTable"_qs);
    table->setHorizontalHeaderLabels({u"تاريخ"_qs, u"وضعيت"_qs, u"کاربر"_qs, u"شرح"_qs});
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    for (int row = 0; row < history.size(); ++row) {
        const ReceivedLogEntry &entry = history[row];
        const std::optional<ReceivedState> known = ReceivedStateFromCode(entry.status);
        // A history row shows the slashed date with the first five characters of the time. A state
        // code that is not known is shown as it is stored.
        const QStringList cells{SolarHijri::SlashDate(entry.date) + u' ' + entry.time.left(5),
                                known ? ReceivedStateName(*known) : entry.status, entry.user, historyDetail(entry)};
        for (int column = 0; column < cells.size(); ++column)
            table->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    table->horizontalHeader()->setStretchLastSection(true);
    table->resizeColumnsToContents();
    table->setMinimumHeight(110);
    layout->addWidget(table);

    auto *form = new QFormLayout;
    m_moveBox->setObjectName(u"moveBox"_qs);
    // Each item carries the target state as an int, which moveChosen and OkClick turn back into
    // the enum.
    for (const ReceivedState next : NextReceivedStates(state))
        m_moveBox->addItem(ReceivedMoveName(next), int(next));
    form->addRow(u"حرکت :"_qs, m_moveBox);
    m_date->setObjectName(u"dateEditor"_qs);
    m_date->setLayoutDirection(Qt::LeftToRight);
    m_date->setAlignment(Qt::AlignCenter);
    m_date->setText(SolarHijri::SlashDate(SolarHijri::TodayShamsi()));
    form->addRow(u"تاريخ :"_qs, m_date);
    layout->addLayout(form);

    QFormLayout *deposit = nullptr;
    m_deposit = formPanel(this, deposit);
    m_account->setObjectName(u"accountBox"_qs);
    m_account->setParent(m_deposit);
    FillOurAccountsBox(m_account, database);
    deposit->addRow(u"واگذاري به حساب :"_qs, m_account);
    layout->addWidget(m_deposit);

    QFormLayout *back = nullptr;
    m_return = formPanel(this, back);
    m_returnReason->setObjectName(u"returnReasonEditor"_qs);
    m_returnReason->setParent(m_return);
    m_returnReason->setMaxLength(200);
    back->addRow(u"دليل برگشت (اعلام بانک) :"_qs, m_returnReason);
    layout->addWidget(m_return);

    QFormLayout *transfer = nullptr;
    m_transfer = formPanel(this, transfer);
    for (QWidget *box : std::initializer_list<QWidget *>{m_holderName, m_holderId, m_holderIdType, m_reason})
        box->setParent(m_transfer);
    m_holderName->setObjectName(u"holderNameEditor"_qs);
    m_holderId->setObjectName(u"holderIdEditor"_qs);
    m_holderId->setLayoutDirection(Qt::LeftToRight);
    m_holderId->setAlignment(Qt::AlignCenter);
    m_holderIdType->setObjectName(u"holderIdTypeBox"_qs);
    FillPayeeIdTypeBox(m_holderIdType);
    m_reason->setObjectName(u"reasonBox"_qs);
    FillSayadReasonBox(m_reason, database);
    transfer->addRow(u"انتقال به :"_qs, m_holderName);
    transfer->addRow(u"شناسه گيرنده :"_qs, m_holderId);
    transfer->addRow(u"نوع شناسه :"_qs, m_holderIdType);
    transfer->addRow(u"بابت :"_qs, m_reason);
    layout->addWidget(m_transfer);

    auto *noteForm = new QFormLayout;
    m_note->setObjectName(u"noteEditor"_qs);
    m_note->setMaxLength(200);
    noteForm->addRow(u"يادداشت :"_qs, m_note);
    layout->addLayout(noteForm);

    QPushButton *ok = AddCheckedOkRow(this, layout, u"تاييد"_qs);
    // A cheque with no move left gets a disabled OK, so OkClick's check on an empty box is only a
    // second guard.
    ok->setEnabled(m_moveBox->count() > 0);
    connect(ok, &QPushButton::clicked, this, [this] { RunShowingErrors([this] { OkClick(); }); });
    connect(m_moveBox, &QComboBox::currentIndexChanged, this, &ReceivedMoveDialog::moveChosen);
    // Called once by hand, so the panels match the first item before any index change happens.
    moveChosen();
    resize(640, sizeHint().height());
}

void ReceivedMoveDialog::moveChosen()
{
    const int chosen = m_moveBox->currentData().toInt();
    m_deposit->setVisible(chosen == int(ReceivedState::Deposited));
    m_return->setVisible(chosen == int(ReceivedState::Returned));
    m_transfer->setVisible(chosen == int(ReceivedState::Transferred));
}

// Only the fields of the chosen target are filled. An account is taken only when the box has one,
// and the reason code is uppercased. m_move is set only after ReceivedMoveRefusal returns an empty
// text, so a refused move leaves the dialog open with move() still unset.
void ReceivedMoveDialog::OkClick()
{
    if (m_moveBox->currentIndex() < 0)
        throw UserError(u"اين چک حرکت ديگري ندارد."_qs);
    ReceivedMove move;
    move.to = ReceivedState(m_moveBox->currentData().toInt());
    move.date = TypedShamsiDate(m_date->text());
    move.note = m_note->text().trimmed();
    if (move.to == ReceivedState::Deposited && m_account->currentIndex() >= 0)
        move.account = m_account->currentData().toLongLong();
    if (move.to == ReceivedState::Returned)
        move.returnReason = m_returnReason->text().trimmed();
    if (move.to == ReceivedState::Transferred) {
        move.holderName = m_holderName->text().trimmed();
        move.holderId = m_holderId->text().trimmed();
        move.holderIdType = PayeeIdTypeFromCode(m_holderIdType->currentData().toString());
        move.reasonCode = ChosenSayadReason(m_reason).toString().toUpper();
    }
    if (const QString refusal = ReceivedMoveRefusal(m_database, m_cheque, move); !refusal.isEmpty())
        throw UserError(refusal);
    m_move = move;
    accept();
}
