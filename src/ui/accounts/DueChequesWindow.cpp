/*
 * Shows the cheques falling due from today over a chosen number of days, in a grid and in a
 * per-day money table beside it. showList is the centre: it reads the day range and the in/out
 * flow into m_flow, fills the day table from it, then filters the grid. The grid's footer takes
 * its count and amount total from m_flow, not from its own rows. The days box and the direction
 * box both lead back to showList. Selection changes and grid reloads recompute the weighted
 * average due date of the chosen rows.
 */
#include "DueChequesWindow.h"

#include "accounts/AverageDueDate.h"
#include "data/DataModule.h"
#include "platform/notify/ErrorText.h"
#include "texts/AmountDigits.h"
#include "texts/Clock.h"
#include "texts/SolarHijri.h"
#include "ui/cheque/ListReportPreview.h"
#include "ui/kit/dialogs/MessDlgs.h"
#include "ui/kit/grid/DataGrid.h"
#include "ui/kit/grid/GridOperations.h"
#include "ui/kit/hosting/KeyCommandReceiver.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Index of "amount" in dueSource's columns (date 0, direction 1, cheque number 2, amount 3); the
// footer's sum goes into this slot.
constexpr int kAmountColumn = 3;

GridSource dueSource()
{
    GridSource due;
    due.from = DueChequesTable();
    // Earliest first: the day, the cheques to pay, then the register number.
    due.keyField = u"due_key"_qs;
    // The days and directions come as a filter (DueListCondition), as the
    // user chooses them. First (rightmost) to last.
    due.columns = {
        GridColumn::date(u"chq_date"_qs, u"تاريخ چک"_qs, 90),
        GridColumn::text(u"direction_text"_qs, u"نوع"_qs, 80).aligned(Qt::AlignCenter),
        GridColumn::text(u"cheque_no"_qs, u"شماره چک"_qs, 110).aligned(Qt::AlignCenter),
        GridColumn::money(u"amount"_qs, u"مبلغ"_qs, 130),
        GridColumn::text(u"vajh"_qs, u"در وجه / صادر کننده"_qs, 240),
        GridColumn::text(u"bank_name"_qs, u"نام بانک"_qs, 120),
        GridColumn::text(u"status_text"_qs, u"وضعيت"_qs, 100),
        GridColumn::text(u"id"_qs, u"شماره"_qs, 90).aligned(Qt::AlignCenter),
    };
    return due;
}

// Makes a day-table cell that can be selected but not edited, since ItemIsEditable is left out of
// the flags.
QTableWidgetItem *dayCell(const QString &text, Qt::Alignment alignment)
{
    auto *cell = new QTableWidgetItem(text);
    cell->setTextAlignment(alignment | Qt::AlignVCenter);
    cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return cell;
}

} // namespace

DueChequesWindow::DueChequesWindow(QWidget *parent)
    : HostedWindow(parent)
    , m_days(new QSpinBox(this))
    , m_direction(new QComboBox(this))
    , m_range(new QLabel(this))
    , m_print(new QPushButton(u"چاپ"_qs, this))
    , m_excel(new QPushButton(u"Excel"_qs, this))
    , m_exit(new QPushButton(u"خروج"_qs, this))
    , m_grid(new DataGrid(dueSource(), this))
    , m_dayTable(new QTableWidget(0, 4, this))
    , m_average(new QLabel(this))
{
    setObjectName(u"frmDueList"_qs);
    setWindowTitle(u"چک هاي سررسيد"_qs);
    m_days->setObjectName(u"daysBox"_qs);
    // Zero days is not allowed; 366 is the most a user can ask for.
    m_days->setRange(1, 366);
    m_days->setValue(kDefaultDueDays);
    m_direction->setObjectName(u"directionBox"_qs);
    m_direction->addItem(u"پرداختني و دريافتني"_qs, int(DueDirections::Both));
    m_direction->addItem(DueDirectionName(DueDirection::ToPay), int(DueDirections::ToPay));
    m_direction->addItem(DueDirectionName(DueDirection::ToCollect), int(DueDirections::ToCollect));
    m_range->setObjectName(u"rangeLabel"_qs);
    // The columns share the window's width as it grows and shrinks.
    m_grid->setFitToWidth(true);
    m_grid->setSeveralRows(true);
    // The footer counts from the days' sums, read once for the list and
    // its day table, rather than from the union of both tables.
    m_grid->gridModel()->setSummaryReader([this](const GridFilter &) {
        // Example: 4 cheques to collect and 2 to pay give a footer count of 6, and the amount sum
        // is in + out of the total. Every other column's sum stays at its default.
        GridSummary summary;
        summary.count = m_flow.total.inCount + m_flow.total.outCount;
        // Sized to every declared column so that kAmountColumn is a valid index.
        summary.sums.resize(m_grid->gridModel()->declaredColumnCount());
        summary.sums[kAmountColumn] = double(m_flow.total.in + m_flow.total.out);
        return summary;
    });
    m_dayTable->setObjectName(u"dayTable"_qs);
    m_dayTable->setHorizontalHeaderLabels({u"تاريخ"_qs, u"دريافتني"_qs, u"پرداختني"_qs, u"خالص"_qs});
    m_dayTable->verticalHeader()->hide();
    m_dayTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_dayTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_dayTable->setMinimumWidth(380);
    m_average->setObjectName(u"averageLabel"_qs);
    m_average->setContentsMargins(6, 0, 6, 0);
    m_average->setToolTip(u"راس چک هاي انتخاب شده (با Ctrl يا Shift): ميانگين سررسيد آنها به نسبت مبلغ"_qs);
    // Keeps Enter in the grid or boxes from pressing print, export or exit.
    for (QPushButton *button : {m_print, m_excel, m_exit})
        button->setAutoDefault(false);

    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(u"چک هايي که در اين تعداد روز، از امروز، سررسيد مي شوند :"_qs, this));
    bar->addWidget(m_days);
    bar->addWidget(m_direction);
    bar->addWidget(m_range, 1);
    bar->addWidget(m_print);
    bar->addWidget(m_excel);
    bar->addWidget(m_exit);
    auto *list = new QVBoxLayout;
    list->addWidget(m_grid, 1);
    list->addWidget(m_average);
    auto *panes = new QHBoxLayout;
    panes->addLayout(list, 1);
    panes->addWidget(m_dayTable);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addLayout(panes, 1);

    connect(m_days, &QSpinBox::valueChanged, this, [this](int days) { setDays(days); });
    connect(m_direction, &QComboBox::currentIndexChanged, this, [this] { showList(); });
    connect(m_grid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &DueChequesWindow::showAverageOfChosen);
    connect(m_grid, &DataGrid::rowsReloaded, this, &DueChequesWindow::showAverageOfChosen);
    connect(m_print, &QPushButton::clicked, this, &DueChequesWindow::PrintClick);
    connect(m_excel, &QPushButton::clicked, this, &DueChequesWindow::ExcelClick);
    connect(m_exit, &QPushButton::clicked, this, &QWidget::close);
    // Routes key presses on the window to FormKeyDown.
    new KeyCommandReceiver(this, [this](QKeyEvent *key) { FormKeyDown(key); });
}

// The list is read when the window is shown, not when it is built.
void DueChequesWindow::FormShow()
{
    showList();
    m_grid->setFocus();
}

void DueChequesWindow::setDays(int days)
{
    {
        // The box's own change comes here too; the list is read once.
        const QSignalBlocker quiet(m_days);
        m_days->setValue(days);
    }
    showList();
}

int DueChequesWindow::days() const
{
    return m_days->value();
}

void DueChequesWindow::setDirections(DueDirections directions)
{
    // Changing the index emits currentIndexChanged, which reloads the list. Picking the direction
    // already current emits nothing, so nothing is reloaded. A value the box does not hold gives
    // index -1, which leaves no item chosen.
    m_direction->setCurrentIndex(m_direction->findData(int(directions)));
}

DueDirections DueChequesWindow::directions() const
{
    return DueDirections(m_direction->currentData().toInt());
}

void DueChequesWindow::showList()
{
    try {
        // Any failure from here on goes to a message box and skips the rest. The range label may
        // then show the new days while the grid keeps its old filter.
        const DueDays range = DueDaysFrom(Clock::today(), days());
        m_range->setText(u"از "_qs + SolarHijri::SlashDate(range.from) + u" تا "_qs + SolarHijri::SlashDate(range.to));
        // Read before setFilter, because the footer's summary reader sums m_flow when the grid
        // reloads.
        m_flow = ReadDueFlow(DM->Connection(), Clock::today(), days(), directions());
        showDays(m_flow);
        m_grid->setFilter({DueListCondition(directions()), DueListBindings(range, directions())});
    } catch (const std::exception &error) {
        ShowMsg(ErrorText(error));
    }
}

void DueChequesWindow::showDays(const DueFlow &flow)
{
    // AlignAbsolute makes AlignRight mean the physical right, even in a right-to-left table.
    const Qt::Alignment money = Qt::AlignRight | Qt::AlignAbsolute;
    // One row per day plus the «جمع» row. For example, 3 days give 4 rows, with the totals at row
    // 3.
    m_dayTable->setRowCount(int(flow.days.size()) + 1);
    const auto showRow = [&](int row, const QString &date, const DueDayTotals &day) {
        m_dayTable->setItem(row, 0, dayCell(date, Qt::AlignCenter));
        m_dayTable->setItem(row, 1, dayCell(GroupedAmount(day.in), money));
        m_dayTable->setItem(row, 2, dayCell(GroupedAmount(day.out), money));
        // A left-to-right mark keeps a net below zero's sign before its digits
        // in the right-to-left table.
        m_dayTable->setItem(row, 3, dayCell(QChar(0x200E) + GroupedAmount(day.net()), money));
    };
    for (int row = 0; row < flow.days.size(); ++row)
        showRow(row, SolarHijri::SlashDate(flow.days[row].date), flow.days[row]);
    const int total = int(flow.days.size());
    showRow(total, u"جمع"_qs, flow.total);
    // Only the totals row is bolded. Its items exist because showRow has just set all four of
    // them.
    for (int column = 0; column < m_dayTable->columnCount(); ++column) {
        QFont bold = m_dayTable->item(total, column)->font();
        bold.setBold(true);
        m_dayTable->item(total, column)->setFont(bold);
    }
}

// The keys of the chosen rows are looked up in the database for their dates and amounts. An error
// goes into the label rather than a dialog, because this runs on every selection change.
void DueChequesWindow::showAverageOfChosen()
{
    try {
        m_average->setText(AverageDueDateText(DatedAmountsOfDueKeys(DM->Connection(), m_grid->severalChosenKeys())));
    } catch (const std::exception &error) {
        m_average->setText(ErrorText(error));
    }
}

void DueChequesWindow::PrintClick()
{
    try {
        // The report reads the cheques afresh for today's date and the current days and
        // directions, not from the grid's rows.
        ShowDueList(ReadDueCheques(DM->Connection(), Clock::today(), days(), directions()), this);
    } catch (const std::exception &error) {
        ShowMsg(ErrorText(error));
    }
}

void DueChequesWindow::ExcelClick()
{
    try {
        // Exports the grid as it stands, under the window's title.
        ExportGridToExcel(*m_grid, u"چک هاي سررسيد"_qs);
    } catch (const std::exception &error) {
        ShowMsg(ErrorText(error));
    }
}

void DueChequesWindow::FormKeyDown(QKeyEvent *key)
{
    // Only Escape and Ctrl+P are handled; other keys are left alone.
    if (key->key() == Qt::Key_Escape) {
        close();
    } else if (key->key() == Qt::Key_P && key->modifiers().testFlag(Qt::ControlModifier)) {
        PrintClick();
    }
}
