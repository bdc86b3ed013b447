/*
 * Builds the instalment form, keeps a preview table in step with every box that moves a date or an
 * amount, and on save hands the same values to CreateInstalments. request() gathers the boxes into
 * one InstalmentRequest, and both RefreshTable and SaveClick read through it, so what the table
 * shows and what is written come from the same reading. The constructor ends with one RefreshTable
 * call, so rows or a reason show before any edit. SaveClick closes the dialog only when the write
 * returns, leaving the register numbers in m_created; on a failure the dialog stays open with the
 * entries as typed.
 */
#include "InstalmentDialog.h"

#include "accounts/AccountNames.h"
#include "data/DataModule.h"
#include "desktop/HelpTopics.h"
#include "desktop/KeyboardLayout.h"
#include "issuing/IssuedChequeSave.h"
#include "platform/notify/ErrorText.h"
#include "texts/AmountDigits.h"
#include "texts/SolarHijri.h"
#include "ui/kit/dialogs/AmountBox.h"
#include "ui/kit/dialogs/MessDlgs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

InstalmentDialog::InstalmentDialog(QWidget *parent)
    : QDialog(parent)
    , m_account(new QComboBox(this))
    , m_firstDate(new QLineEdit(this))
    , m_count(new QSpinBox(this))
    , m_step(new QComboBox(this))
    , m_days(new QSpinBox(this))
    , m_total(new QLineEdit(this))
    , m_payee(new QLineEdit(this))
    , m_payeeId(new QLineEdit(this))
    , m_bearer(new QCheckBox(u"حامل"_qs, this))
    , m_problem(new QLabel(this))
    , m_table(new QTableWidget(this))
    , m_save(new QPushButton(u"ثبت اقساط"_qs, this))
{
    setObjectName(u"frmInstalments"_qs);
    setWindowTitle(u"اقساط"_qs);
    SetWindowHelpTopic(this, u"instalments"_qs);
    setLayoutDirection(Qt::RightToLeft);
    m_account->setObjectName(u"accountBox"_qs);
    m_firstDate->setObjectName(u"firstDateEditor"_qs);
    // Only digits can be typed and blanks show as '_'; request() strips the slashes, blanks and
    // spaces this mask leaves.
    m_firstDate->setInputMask(u"0000/00/00;_"_qs);
    m_firstDate->setLayoutDirection(Qt::LeftToRight);
    m_firstDate->setAlignment(Qt::AlignCenter);
    m_firstDate->setText(SolarHijri::SlashDate(SolarHijri::TodayShamsi()));
    m_count->setObjectName(u"countBox"_qs);
    // The count runs from 1 to kMaxInstalments and starts at 12.
    m_count->setRange(1, kMaxInstalments);
    m_count->setValue(12);
    m_step->setObjectName(u"stepBox"_qs);
    // Each item carries its InstalmentStep as an int; request() and the step handler cast it back.
    m_step->addItem(u"ماهانه"_qs, int(InstalmentStep::Monthly));
    m_step->addItem(u"هفتگي"_qs, int(InstalmentStep::Weekly));
    m_step->addItem(u"هر چند روز"_qs, int(InstalmentStep::EveryDays));
    m_days->setObjectName(u"daysBox"_qs);
    // The day gap is read only for the every-so-many-days step, from 1 to 365 days.
    m_days->setRange(1, 365);
    m_days->setValue(30);
    m_total->setObjectName(u"totalEditor"_qs);
    MakeAmountBox(m_total);
    m_payee->setObjectName(u"payeeEditor"_qs);
    m_payeeId->setObjectName(u"payeeIdEditor"_qs);
    m_payeeId->setLayoutDirection(Qt::LeftToRight);
    m_bearer->setObjectName(u"bearerBox"_qs);
    m_problem->setObjectName(u"problemLabel"_qs);
    m_problem->setStyleSheet(u"color: #b00000;"_qs);
    m_table->setObjectName(u"instalmentTable"_qs);
    m_table->setColumnCount(3);
    m_table->setHorizontalHeaderLabels({u"قسط"_qs, u"تاريخ چک"_qs, u"مبلغ (ريال)"_qs});
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_save->setObjectName(u"saveButton"_qs);
    FollowKeyboard(m_payee, true);
    for (QLineEdit *box : {m_firstDate, m_total, m_payeeId})
        FollowKeyboard(box, false);

    // The empty first item leaves no account chosen; its data is null, so request() reads account
    // 0.
    m_account->addItem(QString());
    for (const AccountName &name : ReadAccountNames(DM->Connection()))
        m_account->addItem(name.text, name.account);

    auto *interval = new QHBoxLayout;
    interval->addWidget(m_step);
    interval->addWidget(new QLabel(u"روز :"_qs, this));
    interval->addWidget(m_days);
    auto *payee = new QHBoxLayout;
    payee->addWidget(m_payee, 1);
    payee->addWidget(m_bearer);
    auto *form = new QFormLayout;
    form->addRow(u"حساب :"_qs, m_account);
    form->addRow(u"تاريخ نخستين قسط :"_qs, m_firstDate);
    form->addRow(u"تعداد اقساط :"_qs, m_count);
    form->addRow(u"فاصله اقساط :"_qs, interval);
    form->addRow(u"مبلغ کل (ريال) :"_qs, m_total);
    form->addRow(u"در وجه :"_qs, payee);
    form->addRow(u"شناسه ملي گيرنده :"_qs, m_payeeId);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(m_save, QDialogButtonBox::AcceptRole);
    buttons->addButton(u"انصراف"_qs, QDialogButtonBox::RejectRole);
    connect(m_save, &QPushButton::clicked, this, &InstalmentDialog::SaveClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_save->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_problem);
    layout->addWidget(m_table, 1);
    layout->addWidget(buttons);
    resize(520, 560);

    // Only the boxes that change dates or amounts refresh the table; the account, payee and ID
    // boxes do not.
    for (QLineEdit *box : {m_firstDate, m_total})
        connect(box, &QLineEdit::textChanged, this, &InstalmentDialog::RefreshTable);
    connect(m_count, &QSpinBox::valueChanged, this, &InstalmentDialog::RefreshTable);
    connect(m_days, &QSpinBox::valueChanged, this, &InstalmentDialog::RefreshTable);
    // The day box is enabled only for the every-so-many-days step, and its state is set before the
    // table is rebuilt.
    connect(m_step, &QComboBox::currentIndexChanged, this, [this] {
        m_days->setEnabled(InstalmentStep(m_step->currentData().toInt()) == InstalmentStep::EveryDays);
        RefreshTable();
    });
    // Ticking bearer disables the payee and ID boxes; request() then drops the ID even if one was
    // typed before.
    connect(m_bearer, &QCheckBox::toggled, this, [this](bool bearer) {
        m_payee->setEnabled(!bearer);
        m_payeeId->setEnabled(!bearer);
    });
    // The signals were connected after the items were added, so the step handler has not run; the
    // first item is monthly, so the day box starts disabled by hand.
    m_days->setEnabled(false);
    RefreshTable();
}

InstalmentRequest InstalmentDialog::request() const
{
    InstalmentRequest request;
    request.account = m_account->currentData().toLongLong();
    QString date = m_firstDate->text();
    // For example "1403/07/__" becomes "140307", a short date left for InstalmentDates to reject.
    date.remove(u'/').remove(u'_').remove(u' ');
    request.firstDate = date;
    request.count = m_count->value();
    request.step = InstalmentStep(m_step->currentData().toInt());
    request.everyDays = m_days->value();
    // A total that does not read as an amount counts as 0.
    request.total = AmountInBox(m_total->text()).value_or(0);
    request.payee = m_payee->text();
    request.payeeId = m_bearer->isChecked() ? QString() : m_payeeId->text();
    request.bearer = m_bearer->isChecked();
    return request;
}

void InstalmentDialog::RefreshTable()
{
    const InstalmentRequest asked = request();
    // Rows are cleared first, so when the series cannot be built the table is empty and only the
    // reason shows, never stale rows.
    m_table->setRowCount(0);
    try {
        const QStringList dates = InstalmentDates(asked.firstDate, asked.count, asked.step, asked.everyDays);
        const QList<Rials> amounts = SplitAmount(asked.total, asked.count);
        m_table->setRowCount(int(dates.size()));
        for (int i = 0; i < dates.size(); ++i) {
            // Each row pairs the i-th date with the i-th amount; the instalment number counts from
            // 1.
            const QStringList cells{QString::number(i + 1), SolarHijri::SlashDate(dates[i]), GroupedAmount(amounts[i])};
            for (int column = 0; column < cells.size(); ++column) {
                auto *item = new QTableWidgetItem(cells[column]);
                item->setTextAlignment(Qt::AlignCenter);
                m_table->setItem(i, column, item);
            }
        }
        // The reason is cleared only once every row has been built.
        m_problem->clear();
    } catch (const std::exception &error) {
        m_problem->setText(ErrorText(error));
    }
}

void InstalmentDialog::SaveClick()
{
    try {
        // The context carries the connection, user and today's date; its last member is called
        // once per row to draw that row's next register number.
        const IssuedChequeContext context{
            DM->Connection(), DM->CurrentUser(), SolarHijri::TodayShamsi(),
            [](const QVariantMap &row) { return DM->NextNumber(QString(), u"cheque_book_id_pay"_qs, QString(), row); }};
        // m_created is assigned only when CreateInstalments returns; a throw leaves it as it was.
        m_created = CreateInstalments(context, request());
    } catch (const std::exception &error) {
        // On a failure the message is shown and the dialog stays open with every box as typed.
        ShowMsg(ErrorText(error));
        return;
    }
    accept();
}
