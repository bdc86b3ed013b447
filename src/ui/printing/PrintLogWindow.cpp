/*
 * Describes the print_log table as a grid source and hosts it in a window with Excel export and
 * close. logSource lists the columns first to last, two of them computed in SQL by the helpers
 * above it; the DataGrid is built from that source in the constructor. FormShow reloads the grid
 * each time the window is shown, and Escape reaches FormKeyDown through the KeyCommandReceiver.
 */
#include "PrintLogWindow.h"

#include "platform/notify/ErrorText.h"
#include "ui/kit/dialogs/MessDlgs.h"
#include "ui/kit/grid/DataGrid.h"
#include "ui/kit/grid/GridOperations.h"
#include "ui/kit/hosting/KeyCommandReceiver.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The log keeps the option boxes by the names cheque-cli's --options takes
// ("toman,slashes"); the window shows the boxes' own captions.
QString optionBoxesShown()
{
    static const struct
    {
        const char16_t *stored;
        const char16_t *caption;
    } boxes[] = {
        {u"no-erasure", u"فاقد قلم خوردگي"},
        {u"perforation", u"پرفراژ ديده شود"},
        {u"slashes", u"حواله کرد"},
        {u"toman", u"معادل به تومان"},
    };
    // Each box wraps the expression in one more replace; for example "toman,slashes" becomes
    // "معادل به تومان,حواله کرد".
    QString expression = u"options"_qs;
    for (const auto &box : boxes)
        expression = QStringLiteral("replace(%1, '%2', '%3')")
                         .arg(expression, QString::fromUtf16(box.stored), QString::fromUtf16(box.caption));
    // Commas are replaced last, after the names, so the stored list is shown as "معادل به تومان،
    // حواله کرد".
    return u"(replace("_qs + expression + u", ',', '، '))"_qs;
}

// Whole tenths of a millimetre written with one decimal, in words both
// database engines say alike.
QString tenthsAsMillimetres(const QString &column)
{
    // abs keeps integer division and modulo off negative numbers, and the sign is written apart:
    // -25 gives "-2.5", 7 gives "0.7".
    return u"(case when %1 < 0 then '-' else '' end || (abs(%1) / 10) || '.' || (abs(%1) % 10))"_qs.arg(column);
}

GridSource logSource()
{
    GridSource log;
    log.from = u"print_log"_qs;
    log.keyField = u"id"_qs;
    // Rows come newest first, by descending id.
    log.keyOrder = Qt::DescendingOrder;
    // First (rightmost) to last.
    log.columns = {
        GridColumn::date(u"print_date"_qs, u"تاريخ"_qs, 90),
        GridColumn::text(u"print_time"_qs, u"ساعت"_qs, 70).aligned(Qt::AlignCenter),
        GridColumn::text(u"print_user"_qs, u"کاربر"_qs, 80),
        GridColumn::text(u"source_name"_qs, u"از"_qs, 80)
            .from(u"(case source when 'designer' then 'طراح چک' when 'batch' then 'چاپ گروهي' "
                  u"else 'خط فرمان' end)"_qs),
        GridColumn::text(u"cheque_id"_qs, u"شماره"_qs, 90).aligned(Qt::AlignCenter),
        GridColumn::money(u"amount"_qs, u"مبلغ"_qs, 120, false),
        GridColumn::text(u"payee"_qs, u"در وجه"_qs, 200),
        GridColumn::text(u"output"_qs, u"چاپگر يا فايل"_qs, 200).heldLeftToRight(),
        GridColumn::text(u"options"_qs, u"گزينه ها"_qs, 160).from(optionBoxesShown()),
        GridColumn::text(u"offset"_qs, u"جابجايي (ميليمتر)"_qs, 110)
            .from(tenthsAsMillimetres(u"dx"_qs) + u" || ', ' || "_qs + tenthsAsMillimetres(u"dy"_qs))
            .heldLeftToRight()
            .aligned(Qt::AlignCenter),
    };
    return log;
}

} // namespace

PrintLogWindow::PrintLogWindow(QWidget *parent)
    : HostedWindow(parent)
    , m_excel(new QPushButton(u"Excel"_qs, this))
    , m_exit(new QPushButton(u"خروج"_qs, this))
    , m_grid(new DataGrid(logSource(), this))
{
    setObjectName(u"frmPrintLog"_qs);
    setWindowTitle(u"گزارش چاپ"_qs);
    m_grid->setObjectName(u"logGrid"_qs);
    m_grid->setFitToWidth(true);
    for (QPushButton *button : {m_excel, m_exit})
        button->setAutoDefault(false);
    auto *bar = new QHBoxLayout;
    bar->addStretch(1);
    bar->addWidget(m_excel);
    bar->addWidget(m_exit);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_grid, 1);
    connect(m_excel, &QPushButton::clicked, this, &PrintLogWindow::ExcelClick);
    connect(m_exit, &QPushButton::clicked, this, &QWidget::close);
    // Key presses on the window reach FormKeyDown, which closes it on Escape.
    new KeyCommandReceiver(this, [this](QKeyEvent *key) { FormKeyDown(key); });
}

void PrintLogWindow::FormShow()
{
    // Reloaded on every show, so prints made since the last visit appear.
    m_grid->reload();
    m_grid->setFocus();
}

void PrintLogWindow::ExcelClick()
{
    try {
        // An export failure is shown as a message and the window stays as it was.
        ExportGridToExcel(*m_grid, u"گزارش چاپ"_qs);
    } catch (const std::exception &error) {
        ShowMsg(ErrorText(error));
    }
}

void PrintLogWindow::FormKeyDown(QKeyEvent *key)
{
    if (key->key() == Qt::Key_Escape)
        close();
}
