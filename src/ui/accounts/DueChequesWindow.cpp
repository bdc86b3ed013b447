#include "DueChequesWindow.h"

#include "accounts/ChequeStatus.h"
#include "accounts/DueCheques.h"
#include "data/DataModule.h"
#include "platform/notify/ErrorText.h"
#include "texts/Clock.h"
#include "texts/SolarHijri.h"
#include "ui/cheque/ListReportPreview.h"
#include "ui/kit/dialogs/MessDlgs.h"
#include "ui/kit/grid/DataGrid.h"
#include "ui/kit/grid/GridOperations.h"
#include "ui/kit/hosting/KeyCommandReceiver.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

GridSource dueSource()
{
    GridSource due;
    due.from = u"cheque_book"_qs;
    // Earliest first: the date, then the register number.
    due.keyField = u"due_key"_qs;
    due.keyExpression = u"(cheque_book.chq_date || '|' || cheque_book.id)"_qs;
    // The days come as a filter (DueCondition), as the user chooses them.
    // First (rightmost) to last.
    due.columns = {
        GridColumn::date(u"chq_date"_qs, u"تاريخ چک"_qs, 90),
        GridColumn::text(u"cheque_no"_qs, u"شماره چک"_qs, 110)
            .from(u"(case when length(cheque_book.perfix) > 0 then cheque_book.perfix || '/' else '' end "
                  u"|| coalesce(cheque_book.chq_no, ''))"_qs)
            .aligned(Qt::AlignCenter),
        GridColumn::money(u"amount"_qs, u"مبلغ"_qs, 130),
        GridColumn::text(u"vajh"_qs, u"در وجه"_qs, 240),
        GridColumn::text(u"bank_name"_qs, u"نام بانک"_qs, 120)
            .from(u"(select bank_name from bank where bank_code = cheque_book.bank_id)"_qs),
        GridColumn::text(u"status_text"_qs, u"وضعيت"_qs, 90).from(StatusNameExpression(u"cheque_book.status"_qs)),
        GridColumn::text(u"id"_qs, u"شماره"_qs, 90).aligned(Qt::AlignCenter),
    };
    return due;
}

} // namespace

DueChequesWindow::DueChequesWindow(QWidget *parent)
    : HostedWindow(parent)
    , m_days(new QSpinBox(this))
    , m_range(new QLabel(this))
    , m_print(new QPushButton(u"چاپ"_qs, this))
    , m_excel(new QPushButton(u"Excel"_qs, this))
    , m_exit(new QPushButton(u"خروج"_qs, this))
    , m_grid(new DataGrid(dueSource(), this))
{
    setObjectName(u"frmDueList"_qs);
    setWindowTitle(u"چک هاي سررسيد"_qs);
    m_days->setObjectName(u"daysBox"_qs);
    m_days->setRange(1, 366);
    m_days->setValue(kDefaultDueDays);
    m_range->setObjectName(u"rangeLabel"_qs);
    // The columns share the window's width as it grows and shrinks.
    m_grid->setFitToWidth(true);
    for (QPushButton *button : {m_print, m_excel, m_exit})
        button->setAutoDefault(false);

    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(u"چک هايي که در اين تعداد روز، از امروز، سررسيد مي شوند :"_qs, this));
    bar->addWidget(m_days);
    bar->addWidget(m_range, 1);
    bar->addWidget(m_print);
    bar->addWidget(m_excel);
    bar->addWidget(m_exit);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_grid, 1);

    connect(m_days, &QSpinBox::valueChanged, this, [this](int days) { setDays(days); });
    connect(m_print, &QPushButton::clicked, this, &DueChequesWindow::PrintClick);
    connect(m_excel, &QPushButton::clicked, this, &DueChequesWindow::ExcelClick);
    connect(m_exit, &QPushButton::clicked, this, &QWidget::close);
    new KeyCommandReceiver(this, [this](QKeyEvent *key) { FormKeyDown(key); });
}

void DueChequesWindow::FormShow()
{
    setDays(m_days->value());
    m_grid->setFocus();
}

void DueChequesWindow::setDays(int days)
{
    {
        // The box's own change comes here too; the list is read once.
        const QSignalBlocker quiet(m_days);
        m_days->setValue(days);
    }
    const DueDays range = DueDaysFrom(Clock::today(), m_days->value());
    m_grid->setFilter({DueCondition(), {{u":due_from"_qs, range.from}, {u":due_to"_qs, range.to}}});
    m_range->setText(u"از "_qs + SolarHijri::SlashDate(range.from) + u" تا "_qs + SolarHijri::SlashDate(range.to));
}

int DueChequesWindow::days() const
{
    return m_days->value();
}

void DueChequesWindow::PrintClick()
{
    try {
        ShowDueList(ReadDueCheques(DM->Connection(), Clock::today(), days()), this);
    } catch (const std::exception &error) {
        ShowMsg(ErrorText(error));
    }
}

void DueChequesWindow::ExcelClick()
{
    try {
        ExportGridToExcel(*m_grid, u"چک هاي سررسيد"_qs);
    } catch (const std::exception &error) {
        ShowMsg(ErrorText(error));
    }
}

void DueChequesWindow::FormKeyDown(QKeyEvent *key)
{
    if (key->key() == Qt::Key_Escape) {
        close();
    } else if (key->key() == Qt::Key_P && key->modifiers().testFlag(Qt::ControlModifier)) {
        PrintClick();
    }
}
