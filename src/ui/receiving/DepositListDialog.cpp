/*
 * Lists the received cheques with the given ids, with the bank account, date and note to deposit
 * them under, and records the deposit. The constructor reads the lines once, filling the table and
 * the count-and-total label, and enables the OK button only when at least one line was read.
 * OkClick runs through RunShowingErrors, so a UserError or other failure is shown and the dialog
 * stays open; on success the deposit's id is kept in m_depositId and the dialog accepts.
 */
#include "DepositListDialog.h"

#include "platform/notify/UserError.h"
#include "receiving/ReceivedChequeList.h"
#include "receiving/ReceivedChequeSave.h"
#include "texts/AmountDigits.h"
#include "texts/SolarHijri.h"
#include "ui/kit/dialogs/ButtonBox.h"
#include "ui/kit/hosting/GuardedApplication.h"
#include "ui/receiving/ReceivedMoveDialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTime>
#include <QVBoxLayout>

DepositListDialog::DepositListDialog(SqlDatabase &database, const QString &user, const QList<qint64> &ids,
                                     QWidget *parent)
    : QDialog(parent)
    , m_database(database)
    , m_user(user)
    , m_ids(ids)
    , m_account(new QComboBox(this))
    , m_date(new QLineEdit(this))
    , m_note(new QLineEdit(this))
    , m_table(new QTableWidget(this))
    , m_total(new QLabel(this))
{
    setObjectName(u"frmDepositList"_qs);
    setWindowTitle(u"ليست واگذاري چک به بانک"_qs);
    setLayoutDirection(Qt::RightToLeft);
    auto *layout = new QVBoxLayout(this);

    auto *form = new QFormLayout;
    m_account->setObjectName(u"accountBox"_qs);
    // With no account of ours the box is left empty, its index -1, and OkClick refuses before
    // writing anything.
    FillOurAccountsBox(m_account, database);
    form->addRow(u"واگذاري به حساب :"_qs, m_account);
    m_date->setObjectName(u"dateEditor"_qs);
    m_date->setLayoutDirection(Qt::LeftToRight);
    m_date->setAlignment(Qt::AlignCenter);
    m_date->setText(SolarHijri::SlashDate(SolarHijri::TodayShamsi()));
    form->addRow(u"تاريخ واگذاري :"_qs, m_date);
    m_note->setObjectName(u"noteEditor"_qs);
    m_note->setMaxLength(200);
    form->addRow(u"يادداشت :"_qs, m_note);
    layout->addLayout(form);

    // Rows follow the lines read, not the ids passed; the ids are still what OkClick deposits.
    const QList<ReceivedChequeLine> lines = ReadReceivedLines(database, ids);
    m_table->setObjectName(u"chequeTable"_qs);
    m_table->setColumnCount(6);
    m_table->setRowCount(int(lines.size()));
    m_table->setHorizontalHeaderLabels(
        {u"شماره"_qs, u"صادرکننده"_qs, u"بانک"_qs, u"شناسه صياد"_qs, u"سررسيد"_qs, u"مبلغ"_qs});
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    // The total is summed over the lines shown, for the label below the table.
    Rials total = 0;
    for (int row = 0; row < lines.size(); ++row) {
        const ReceivedChequeLine &line = lines[row];
        total += line.amount;
        // The Sayad ID is shown when present, otherwise the serial; an empty due date stays blank
        // rather than going through SlashDate.
        const QStringList cells{QString::number(line.id),
                                line.drawer,
                                line.bank,
                                line.sayadId.isEmpty() ? line.serial : line.sayadId,
                                line.dueDate.isEmpty() ? QString() : SolarHijri::SlashDate(line.dueDate),
                                GroupedAmount(line.amount)};
        for (int column = 0; column < cells.size(); ++column)
            m_table->setItem(row, column, new QTableWidgetItem(cells[column]));
        m_table->item(row, 5)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // Columns are fitted to their text before column 1 is set to stretch.
    m_table->resizeColumnsToContents();
    // The drawer's name takes the room that is left.
    m_table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    layout->addWidget(m_table, 1);
    m_total->setObjectName(u"totalLabel"_qs);
    m_total->setText(QStringLiteral("%1 چک ، جمع %2 ريال").arg(lines.size()).arg(GroupedAmount(total)));
    layout->addWidget(m_total);

    QPushButton *ok = AddCheckedOkRow(this, layout, u"ثبت واگذاري و چاپ ليست"_qs);
    // With no lines read there is nothing to deposit, so the button stays disabled.
    ok->setEnabled(!lines.isEmpty());
    connect(ok, &QPushButton::clicked, this, [this] { RunShowingErrors([this] { OkClick(); }); });
    resize(760, 420);
}

void DepositListDialog::OkClick()
{
    // An index below 0 means the account box is empty.
    if (m_account->currentIndex() < 0)
        throw UserError(u"نخست در «حساب بانکي» حساب بانک خود را تعريف کنيد تا چک ها به آن واگذار شوند."_qs);
    // The context is stamped with today's date and the current time as HH:mm:ss.
    const ReceivedChequeContext context{m_database, m_user, SolarHijri::TodayShamsi(),
                                        QTime::currentTime().toString(u"HH:mm:ss"_qs)};
    // The typed date goes through TypedShamsiDate and the note is trimmed; the returned id is kept
    // for the caller.
    m_depositId = DepositReceivedCheques(context, m_ids, m_account->currentData().toLongLong(),
                                         TypedShamsiDate(m_date->text()), m_note->text().trimmed());
    accept();
}
