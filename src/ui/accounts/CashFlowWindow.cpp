/*
 * Reads the cash flow for a chosen number of weeks or months starting today and draws it. The
 * openings table lets the user edit each account's opening balance. The chart shows bars of money
 * in and out and a line of the balance, with a totals text under it. The step box and the count
 * box both go through setPeriods, which sets them quietly and redraws once. An edited amount cell
 * is queued to openingEdited, which parses and saves the amount and then redraws. redraw fills
 * m_flow from ReadCashFlow, and drawChart turns m_flow into the bars, line, axes, range label and
 * totals. paintPage renders that same chart and totals text for printing and saving. Categories
 * run in reverse: category 0 is the last period, so the first period sits at the right.
 */
#include "CashFlowWindow.h"

#include "accounts/AccountNames.h"
#include "data/DataModule.h"
#include "platform/notify/BidiText.h"
#include "platform/notify/ErrorText.h"
#include "platform/report/ReportError.h"
#include "platform/report/WholeFile.h"
#include "texts/AmountDigits.h"
#include "texts/Clock.h"
#include "texts/SolarHijri.h"
#include "ui/kit/dialogs/MessDlgs.h"
#include "ui/kit/hosting/KeyCommandReceiver.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCursor>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineSeries>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Counts that setPeriods is given when the step box switches between weeks and months; the months
// value is also the count the window opens with.
constexpr int kDefaultWeeks = 12;
constexpr int kDefaultMonths = 12;
// Column 1 of the openings table holds the editable amount; column 0 holds the account's name,
// with its account id kept in Qt::UserRole.
constexpr int kAmountColumn = 1;

const QColor kInColour(0x2e, 0x8b, 0x57);
// Besides the outgoing bars, this colour marks an amount cell whose text was refused.
const QColor kOutColour(0xc0, 0x39, 0x2b);
const QColor kBalanceColour(0x1f, 0x4e, 0x9c);

// An amount in a right-to-left line, its sign kept in front of its digits:
// the hyphen a keyboard types, being neutral, would take the line's
// direction and stand after them; the minus sign stays before them.
QString amountText(Rials amount)
{
    // The first character of a negative amount's grouped text is its sign; it is dropped and
    // U+2212 is put in its place.
    const QString digits = GroupedAmount(amount);
    return LeftToRightNumber(amount < 0 ? QChar(0x2212) + digits.mid(1) : digits);
}

// An amount in the sentences under the chart: a sign, neutral, stands after
// the digits there whatever marks hold it, so a negative amount says so in
// a word.
QString sentenceAmount(Rials amount)
{
    // A negative amount is written as the word for negative followed by the grouped digits of its
    // absolute value.
    return amount < 0 ? u"منفي "_qs + GroupedAmount(-amount) : GroupedAmount(amount);
}

// Rounds `value` away from zero to a whole number of `step`s.
Rials outward(Rials value, Rials step)
{
    // Integer division truncates toward zero, so a leftover moves one more step outward. For
    // example, outward(-7, 5): steps = -1 with remainder -2, so -2 × 5 = -10. outward(7, 5) = 10
    // and outward(10, 5) = 10. step must not be zero.
    const Rials steps = value / step;
    return (value % step == 0 ? steps : value < 0 ? steps - 1 : steps + 1) * step;
}

// The amount axis: a round step (1, 2 or 5 times a power of ten) that cuts
// the range into at most six parts, zero always shown; its labels in
// millions of Rials once the step is a whole number of millions.
void setAmountAxis(QCategoryAxis *axis, Rials low, Rials high)
{
    // Widening the range to include zero keeps zero on the axis. With low = high = 0 the range is
    // 0 and step stays 1.
    low = std::min<Rials>(low, 0);
    high = std::max<Rials>(high, 0);
    Rials step = 1;
    // Only a power of ten can re-enter the loop: doubling or multiplying by five is chosen only
    // when it already brings the count to six or fewer. For example, a range from -3,000,000 to
    // 8,000,000 (11,000,000) passes through step 1,000,000 (11 parts) and stops at 2,000,000 (5
    // parts).
    while ((high - low) / step > 6) {
        if ((high - low) / (step * 2) <= 6)
            step *= 2;
        else if ((high - low) / (step * 5) <= 6)
            step *= 5;
        else
            step *= 10;
    }
    // Continuing the example, low -3,000,000 becomes -4,000,000 and high stays 8,000,000, giving
    // labels -4 to 8 in steps of 2. When both ends are zero, low + step still gives two ticks, 0
    // and 1.
    low = outward(low, step);
    high = std::max(outward(high, step), low + step);
    constexpr Rials million = 1'000'000;
    const bool millions = step % million == 0;
    // Labels from the previous drawing are removed first; otherwise each redraw would add its
    // ticks to the old ones.
    for (const QString &label : axis->categoriesLabels())
        axis->remove(label);
    axis->setStartValue(double(low));
    for (Rials value = low; value <= high; value += step)
        axis->append(amountText(millions ? value / million : value), double(value));
    axis->setRange(double(low), double(high));
    axis->setTitleText(millions ? u"ميليون ريال"_qs : u"ريال"_qs);
}

} // namespace

CashFlowWindow::CashFlowWindow(QWidget *parent)
    : HostedWindow(parent)
    , m_step(new QComboBox(this))
    , m_count(new QSpinBox(this))
    , m_range(new QLabel(this))
    , m_print(new QPushButton(u"چاپ"_qs, this))
    , m_save(new QPushButton(u"ذخيره"_qs, this))
    , m_exit(new QPushButton(u"خروج"_qs, this))
    , m_openings(new QTableWidget(0, 2, this))
    , m_chart(new QChart)
    , m_view(new QChartView(m_chart, this))
    , m_in(new QBarSet(u"دريافتي"_qs))
    , m_out(new QBarSet(u"پرداختي"_qs))
    , m_balance(new QLineSeries)
    , m_totals(new QLabel(this))
{
    setObjectName(u"frmCashFlow"_qs);
    setWindowTitle(u"گردش نقدينگي"_qs);
    m_step->setObjectName(u"stepBox"_qs);
    m_step->addItem(u"هفته"_qs, int(CashFlowStep::Week));
    m_step->addItem(u"ماه"_qs, int(CashFlowStep::Month));
    // Index 1 is the month entry, which matches the month bounds and the default month count set
    // on the spin box just below.
    m_step->setCurrentIndex(1);
    m_count->setObjectName(u"countBox"_qs);
    m_count->setRange(kMinCashFlowMonths, kMaxCashFlowMonths);
    m_count->setValue(kDefaultMonths);
    m_range->setObjectName(u"rangeLabel"_qs);
    m_print->setToolTip(u"چاپ نمودار (Ctrl+P)"_qs);
    m_save->setToolTip(u"ذخيره نمودار در فايل تصوير PNG يا سند PDF"_qs);
    // None of the buttons becomes a default button that Enter would press while the openings table
    // is being edited.
    for (QPushButton *button : {m_print, m_save, m_exit})
        button->setAutoDefault(false);

    m_openings->setObjectName(u"openingsTable"_qs);
    m_openings->setHorizontalHeaderLabels({u"حساب"_qs, u"مانده اول دوره (ريال)"_qs});
    m_openings->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_openings->horizontalHeader()->setSectionResizeMode(kAmountColumn, QHeaderView::ResizeToContents);
    m_openings->verticalHeader()->hide();
    m_openings->setSelectionMode(QAbstractItemView::SingleSelection);
    // Any key typed on an amount cell starts editing it, so a balance can be typed straight in.
    m_openings->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                | QAbstractItemView::AnyKeyPressed);

    m_in->setColor(kInColour);
    m_out->setColor(kOutColour);
    auto *bars = new QBarSeries;
    bars->append(m_in);
    bars->append(m_out);
    m_balance->setName(u"مانده"_qs);
    QPen line(kBalanceColour);
    line.setWidth(3);
    m_balance->setPen(line);
    m_balance->setPointsVisible(true);
    m_chart->addSeries(bars);
    m_chart->addSeries(m_balance);
    auto *periods = new QBarCategoryAxis;
    auto *amounts = new QCategoryAxis;
    // Each label stands at its own value rather than between two boundaries.
    amounts->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // Right to left: the amounts stand at the right edge, beside the first
    // period.
    m_chart->addAxis(periods, Qt::AlignBottom);
    m_chart->addAxis(amounts, Qt::AlignRight);
    // The bars and the balance line share both axes, so each balance point stands over its
    // period's bars.
    for (QAbstractSeries *series : std::initializer_list<QAbstractSeries *>{bars, m_balance}) {
        series->attachAxis(periods);
        series->attachAxis(amounts);
    }
    m_chart->legend()->setAlignment(Qt::AlignTop);
    // Right to left: what comes in first, at the right.
    m_chart->legend()->setReverseMarkers(true);
    m_chart->setAnimationOptions(QChart::NoAnimation);
    m_view->setObjectName(u"chartView"_qs);
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setMinimumSize(500, 300);
    m_totals->setObjectName(u"totalsLabel"_qs);
    m_totals->setWordWrap(true);
    m_totals->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(u"دوره :"_qs, this));
    bar->addWidget(m_step);
    bar->addWidget(new QLabel(u"تعداد دوره ها :"_qs, this));
    bar->addWidget(m_count);
    bar->addWidget(m_range, 1);
    bar->addWidget(m_print);
    bar->addWidget(m_save);
    bar->addWidget(m_exit);
    auto *openingsBox = new QGroupBox(u"مانده اول دوره حساب ها"_qs, this);
    auto *openingsLayout = new QVBoxLayout(openingsBox);
    openingsLayout->addWidget(m_openings);
    auto *hint = new QLabel(u"مانده امروز هر حساب را به ريال بنويسيد؛ حساب بدهکار با علامت منفي."_qs, openingsBox);
    hint->setWordWrap(true);
    openingsLayout->addWidget(hint);
    openingsBox->setFixedWidth(440);
    auto *body = new QHBoxLayout;
    body->addWidget(openingsBox);
    body->addWidget(m_view, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addLayout(body, 1);
    layout->addWidget(m_totals);

    // Switching the step also resets the count to that step's default number of periods.
    connect(m_step, &QComboBox::currentIndexChanged, this,
            [this] { setPeriods(step(), step() == CashFlowStep::Week ? kDefaultWeeks : kDefaultMonths); });
    connect(m_count, &QSpinBox::valueChanged, this, [this](int count) { setPeriods(step(), count); });
    // Only amount edits are handled. The cell is looked up again by its row when the queued call
    // runs; openingEdited ignores a cell that is gone by then.
    connect(m_openings, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        // After the editor has closed, so that a refusal's message does not
        // stand over an editor that is going.
        if (item->column() == kAmountColumn)
            QMetaObject::invokeMethod(
                this, [this, row = item->row()] { openingEdited(m_openings->item(row, kAmountColumn)); },
                Qt::QueuedConnection);
    });
    for (QBarSet *set : {m_in, m_out}) {
        connect(set, &QBarSet::hovered, this, [this, set](bool over, int index) {
            // The bar index counts categories from the left, which run in reverse. With 12
            // periods, index 0 is period 11 and index 11 is period 0.
            const qsizetype period = m_flow.periods.size() - 1 - index;
            // Leaving a bar hides the tip. So does an index that m_flow no longer has after a
            // redraw with fewer periods.
            if (!over || period < 0 || period >= m_flow.periods.size()) {
                QToolTip::hideText();
                return;
            }
            const CashFlowPeriod &shown = m_flow.periods.at(period);
            QToolTip::showText(QCursor::pos(),
                               shown.label + u"\n"_qs + set->label() + u" : "_qs
                                   + amountText(set == m_in ? shown.in : shown.out) + u" ريال"_qs);
        });
    }
    connect(m_print, &QPushButton::clicked, this, &CashFlowWindow::PrintClick);
    connect(m_save, &QPushButton::clicked, this, &CashFlowWindow::SaveClick);
    connect(m_exit, &QPushButton::clicked, this, &QWidget::close);
    // Key presses on the window are routed to FormKeyDown (Escape and Ctrl+P).
    new KeyCommandReceiver(this, [this](QKeyEvent *key) { FormKeyDown(key); });
}

void CashFlowWindow::FormShow()
{
    // The table is filled before drawing, and focus goes to it so that balances can be typed at
    // once.
    readOpenings();
    redraw();
    m_openings->setFocus();
}

CashFlowStep CashFlowWindow::step() const
{
    return CashFlowStep(m_step->currentData().toInt());
}

// setValue clamps the count to the range just set. For example, asking for more weeks than
// kMaxCashFlowWeeks draws kMaxCashFlowWeeks, because redraw reads m_count->value().
void CashFlowWindow::setPeriods(CashFlowStep step, int count)
{
    {
        // The boxes' own changes come here too; the chart is drawn once.
        const QSignalBlocker quietStep(m_step);
        const QSignalBlocker quietCount(m_count);
        m_step->setCurrentIndex(m_step->findData(int(step)));
        if (step == CashFlowStep::Week)
            m_count->setRange(kMinCashFlowWeeks, kMaxCashFlowWeeks);
        else
            m_count->setRange(kMinCashFlowMonths, kMaxCashFlowMonths);
        m_count->setValue(count);
    }
    redraw();
}

void CashFlowWindow::readOpenings()
{
    // Filling cells emits itemChanged; blocking it keeps each loaded opening from being parsed and
    // saved back.
    const QSignalBlocker quiet(m_openings);
    const QList<CashOpening> openings = ReadCashOpenings(DM->Connection());
    m_openings->setRowCount(int(openings.size()));
    for (int row = 0; row < openings.size(); ++row) {
        const CashOpening &opening = openings.at(row);
        auto *name = new QTableWidgetItem(opening.name);
        // The name cell cannot be edited. It carries the account id that openingEdited saves
        // under.
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        name->setData(Qt::UserRole, opening.account);
        // An account with no opening shows an empty cell rather than zero.
        auto *amount = new QTableWidgetItem(opening.amount ? amountText(*opening.amount) : QString());
        amount->setTextAlignment(Qt::AlignCenter);
        m_openings->setItem(row, 0, name);
        m_openings->setItem(row, kAmountColumn, amount);
    }
}

void CashFlowWindow::openingEdited(QTableWidgetItem *item)
{
    if (!item)
        return;
    // A cell's text goes through CashOpeningFromText. An empty optional is saved and shown as an
    // empty cell. Any throw from parsing or saving leaves the database value as it was.
    const qint64 account = m_openings->item(item->row(), 0)->data(Qt::UserRole).toLongLong();
    std::optional<Rials> amount;
    try {
        amount = CashOpeningFromText(item->text());
        SaveCashOpening(DM->Connection(), account, amount);
    } catch (const std::exception &error) {
        // What was typed stays in its cell, in red, and is not kept.
        {
            // Changing the colour changes the item's data and would emit itemChanged again,
            // queuing another openingEdited.
            const QSignalBlocker quiet(m_openings);
            item->setForeground(kOutColour);
        }
        ShowMsg(ErrorText(error));
        // The editor is reopened on the refused cell so the amount can be corrected in place.
        m_openings->setCurrentItem(item);
        m_openings->editItem(item);
        return;
    }
    {
        const QSignalBlocker quiet(m_openings);
        // The accepted amount is rewritten in the window's own number format, and the red colour
        // is removed. Blocking keeps this rewrite from being handled as a new edit.
        item->setText(amount ? amountText(*amount) : QString());
        item->setData(Qt::ForegroundRole, QVariant());
    }
    redraw();
}

void CashFlowWindow::redraw()
{
    try {
        m_flow = ReadCashFlow(DM->Connection(), Clock::today(), step(), m_count->value());
    } catch (const std::exception &error) {
        // On a read failure an empty flow is drawn, so the chart does not keep figures from before
        // the failure. Only then is the message shown.
        m_flow = CashFlow();
        drawChart();
        ShowMsg(ErrorText(error));
        return;
    }
    drawChart();
}

QString CashFlowWindow::rangeText() const
{
    if (m_flow.periods.isEmpty())
        return {};
    // The range runs from the start of the first period to the end of the last period.
    return u"از "_qs + SolarHijri::SlashDate(m_flow.periods.constFirst().from) + u" تا "_qs
        + SolarHijri::SlashDate(m_flow.periods.constLast().to);
}

void CashFlowWindow::drawChart()
{
    // The first period at the right edge: the categories run from the last
    // period on the left to the first on the right.
    QStringList labels;
    QList<qreal> in;
    QList<qreal> out;
    QList<QPointF> balance;
    const qsizetype count = m_flow.periods.size();
    // Starting the bounds at the opening balance keeps it on the amount axis. The lower bound then
    // follows only the balances, while the upper bound also takes the incoming and outgoing
    // amounts.
    Rials low = m_flow.opening;
    Rials high = m_flow.opening;
    for (qsizetype i = count - 1; i >= 0; --i) {
        const CashFlowPeriod &period = m_flow.periods.at(i);
        labels.append(period.label);
        in.append(qreal(period.in));
        out.append(qreal(period.out));
        // The x value count - 1 - i is the category index. With 3 periods, period 2 is at x 0
        // (left) and period 0 is at x 2 (right).
        balance.append(QPointF(qreal(count - 1 - i), qreal(period.balance)));
        low = std::min({low, period.balance});
        high = std::max({high, period.in, period.out, period.balance});
    }
    // The previous values are removed before appending, so each bar set holds exactly the current
    // periods.
    m_in->remove(0, m_in->count());
    m_in->append(in);
    m_out->remove(0, m_out->count());
    m_out->append(out);
    m_balance->replace(balance);
    // The constructor added one horizontal axis (periods) and one vertical axis (amounts), so the
    // first axis of each orientation is that one.
    auto *periods = qobject_cast<QBarCategoryAxis *>(m_chart->axes(Qt::Horizontal).constFirst());
    periods->setCategories(labels);
    // Many periods turn their names upright, so that each is read whole.
    periods->setLabelsAngle(count > 6 ? -90 : 0);
    setAmountAxis(qobject_cast<QCategoryAxis *>(m_chart->axes(Qt::Vertical).constFirst()), low, high);
    m_chart->setTitle(u"گردش نقدينگي "_qs + rangeText());
    m_range->setText(rangeText());

    QString totals =
        u"مانده اول دوره : %1 ريال     جمع دريافتي : %2 ريال     جمع پرداختي : %3 ريال     "
        u"مانده پايان دوره : %4 ريال"_qs.arg(sentenceAmount(m_flow.opening), sentenceAmount(m_flow.totalIn),
                                             sentenceAmount(m_flow.totalOut), sentenceAmount(m_flow.closing()));
    // The extra line about overdue cheques counted in the first period appears only when either
    // overdue sum is non-zero.
    if (m_flow.overdueIn != 0 || m_flow.overdueOut != 0)
        totals += u"\nچک هاي سررسيد گذشته پيش از دوره اول که هنوز وصول يا پرداخت نشده اند در دوره اول آمده اند: "
                  u"دريافتي %1 ريال، پرداختي %2 ريال."_qs.arg(sentenceAmount(m_flow.overdueIn),
                                                              sentenceAmount(m_flow.overdueOut));
    m_totals->setText(totals);
}

void CashFlowWindow::paintPage(QPainter &painter, const QRectF &area)
{
    // The chart is laid out again at the page's shape, about as wide in its
    // own pixels as on a screen, and drawn scaled to the page; the totals
    // under it are written at the size of its texts.
    constexpr qreal chartWidth = 1000;
    // Everything is sized from the page width over 1000. On an A4 landscape PDF at 300 dpi with 12
    // mm margins, the width is about 3224 pixels. That gives a scale of about 3.22 and a font of
    // 42 pixels.
    const qreal scale = area.width() / chartWidth;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = m_chart->font();
    font.setPixelSize(qRound(13 * scale));
    painter.setFont(font);
    const int alignment = Qt::AlignRight | Qt::AlignAbsolute | Qt::TextWordWrap;
    // The totals are measured first, at their wrapped height. The chart gets the space above them,
    // less a gap of one text height.
    const QRectF totals = painter.boundingRect(area, alignment, m_totals->text());
    const QRectF chartArea(area.left(), area.top(), area.width(), area.height() - totals.height() - 13 * scale);
    painter.drawText(QRectF(area.left(), area.bottom() - totals.height(), area.width(), totals.height()), alignment,
                     m_totals->text());

    const QSizeF shown = m_chart->size();
    // The chart is resized in its own units and its layout is activated, so that axes and legend
    // are placed for the page's shape before rendering. The same is done afterwards to restore the
    // on-screen size.
    m_chart->resize(chartArea.size() / scale);
    if (m_chart->layout())
        m_chart->layout()->activate();
    m_chart->scene()->render(&painter, chartArea, QRectF(m_chart->pos(), m_chart->size()), Qt::KeepAspectRatio);
    m_chart->resize(shown);
    if (m_chart->layout())
        m_chart->layout()->activate();
    painter.restore();
}

void CashFlowWindow::printTo(QPrinter &printer)
{
    QPainter painter;
    // When the printer cannot be started, ReportError is thrown, and PrintClick shows its message.
    if (!painter.begin(&printer))
        throw ReportError(u"چاپگر نمودار را نپذيرفت. چاپگر را روشن کنيد يا چاپگر ديگري برگزينيد و دوباره چاپ کنيد."_qs);
    // A painter on a printer starts at the corner of the printable area, so the page rectangle
    // begins at the origin.
    paintPage(painter, QRectF(QPointF(), printer.pageLayout().paintRectPixels(printer.resolution()).size()));
    painter.end();
}

void CashFlowWindow::saveTo(const QString &file)
{
    // The extension is lower-cased, so ".PDF" and ".Png" choose the same output as their
    // lower-case forms.
    const QString suffix = QFileInfo(file).suffix().toLower();
    QByteArray bytes;
    if (suffix == u"pdf") {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // The PDF is built in memory: A4 landscape, 12 mm margins, 300 dpi.
        QPdfWriter writer(&buffer);
        writer.setTitle(windowTitle());
        writer.setCreator(u"Delvan cheque"_qs);
        writer.setResolution(300);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(12, 12, 12, 12),
                                         QPageLayout::Millimeter));
        QPainter painter(&writer);
        paintPage(painter, QRectF(QPointF(), writer.pageLayout().paintRectPixels(writer.resolution()).size()));
        // Ending the painter completes the PDF in the buffer before the buffer goes out of scope.
        painter.end();
    } else if (suffix == u"png") {
        // The picture is a white 1600 × 1000 image with a 16-pixel margin, which gives a drawing
        // scale of 1.568.
        QImage image(1600, 1000, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The painter is ended by leaving this scope before the image is encoded.
            QPainter painter(&image);
            paintPage(painter, QRectF(image.rect()).adjusted(16, 16, -16, -16));
        }
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    } else {
        // Any other extension throws before anything is written to the file.
        throw ReportError(QStringLiteral("نمودار در فايل %1 ذخيره نشد: نام فايل بايد به png. (تصوير) يا pdf. (سند) "
                                         "پايان يابد.")
                              .arg(Isolated(file)));
    }
    // Both kinds are written to the file in a single write.
    WriteWholeFile(file, bytes);
}

void CashFlowWindow::PrintClick()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(windowTitle());
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(u"چاپ نمودار گردش نقدينگي"_qs);
    // Cancelling the print dialog prints nothing.
    if (dialog.exec() != QDialog::Accepted)
        return;
    try {
        printTo(printer);
    } catch (const std::exception &error) {
        ShowMsg(ErrorText(error));
    }
}

void CashFlowWindow::SaveClick()
{
    const QString png = u"تصوير PNG (*.png)"_qs;
    const QString pdf = u"سند PDF (*.pdf)"_qs;
    QString filter = png;
    QString file = QFileDialog::getSaveFileName(this, u"ذخيره نمودار گردش نقدينگي"_qs, u"گردش نقدينگي.png"_qs,
                                                png + u";;"_qs + pdf, &filter);
    if (file.isEmpty())
        return;
    // A name typed without an extension gets the one for the chosen filter; "report" with the PDF
    // filter becomes "report.pdf". A name with some other extension goes on to saveTo, which
    // refuses it.
    if (QFileInfo(file).suffix().isEmpty())
        file += filter == pdf ? u".pdf"_qs : u".png"_qs;
    try {
        saveTo(file);
    } catch (const std::exception &error) {
        ShowMsg(ErrorText(error));
    }
}

void CashFlowWindow::FormKeyDown(QKeyEvent *key)
{
    if (key->key() == Qt::Key_Escape) {
        close();
    } else if (key->key() == Qt::Key_P && key->modifiers().testFlag(Qt::ControlModifier)) {
        PrintClick();
    }
}
