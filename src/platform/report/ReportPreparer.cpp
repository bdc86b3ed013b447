/*
 * Turns a template into prepared sheets. For each template page it opens a sheet and stacks the
 * title, page header, one copy of each master data band per data row, and the summary downward
 * from the top margin. It then pins the page footers above the bottom margin. Each text box is
 * copied, passed to the before-print hook registered under its name, and has its [name] fields
 * filled from the data set or the value lookup. m_y is the next free height on the current sheet,
 * m_bottom the lowest a flowing band may reach, and m_row the row that bands outside the data loop
 * read.
 */
#include "ReportPreparer.h"

#include "ReportUnits.h"

#include <QRegularExpression>

#include <algorithm>

ReportPreparer::ReportPreparer(const ReportDataSet &data, ReportValueLookup values,
                               const QHash<QString, ReportBeforePrintHook> &hooks)
    : m_data(data)
    , m_values(std::move(values))
    , m_hooks(hooks)
{
}

QList<ReportPreparedPage> ReportPreparer::prepare(const ReportTemplate &report)
{
    m_pages.clear();
    for (const ReportPage &page : report.pages())
        preparePage(page);
    // Moving the sheets out leaves m_pages empty, so the same preparer can prepare another
    // template.
    return std::exchange(m_pages, {});
}

void ReportPreparer::preparePage(const ReportPage &page)
{
    const bool hasData = std::any_of(page.bands().begin(), page.bands().end(),
                                     [](const ReportBand &band) { return band.kind() == ReportBandKind::MasterData; });
    // -1 tells hooks the data set is empty; otherwise the title and first page header read row 0.
    m_row = m_data.rowCount() > 0 ? 0 : -1;
    startSheet(page);
    placeBands(page, ReportBandKind::Title);
    placeBands(page, ReportBandKind::PageHeader);
    const qsizetype rows = hasData ? m_data.rowCount() : 0;
    for (qsizetype row = 0; row < rows; ++row) {
        for (const ReportBand &band : page.bands()) {
            if (band.kind() == ReportBandKind::MasterData)
                placeFlowBand(page, band, row);
        }
    }
    // The summary reads m_row: after the loop it is the last printed row (4 for five rows), or its
    // start value when nothing flowed.
    for (const ReportBand &band : page.bands()) {
        if (band.kind() == ReportBandKind::Summary)
            placeFlowBand(page, band, m_row);
    }
    finishSheet(page);
}

void ReportPreparer::startSheet(const ReportPage &page)
{
    ReportPreparedPage sheet;
    sheet.pageName = page.name();
    sheet.paperKind = page.paperKind();
    sheet.paperSizeMm = QSizeF(page.paperWidth(), page.paperHeight());
    m_pages.append(std::move(sheet));
    m_y = ReportUnits::fromMm(page.topMargin());
    // Footers are reserved at the bottom. With a 297 mm sheet, a 10 mm bottom margin and footers
    // summing to f units, flowing bands must end by fromMm(287) − f.
    m_bottom = ReportUnits::fromMm(page.paperHeight() - page.bottomMargin()) - footerHeight(page);
    m_flowBandsOnSheet = 0;
}

void ReportPreparer::finishSheet(const ReportPage &page)
{
    // Footers stack downward in template order from m_bottom, filling exactly the space startSheet
    // reserved.
    double top = m_bottom;
    for (const ReportBand &band : page.bands()) {
        if (band.kind() == ReportBandKind::PageFooter) {
            placeBand(page, band, top, m_row);
            top += band.height();
        }
    }
}

// A data or summary band goes on the next sheet when it does not fit above
// the footer, unless the sheet holds no such band yet: a band taller than the
// whole sheet is printed where it starts rather than pushed on for ever.
void ReportPreparer::placeFlowBand(const ReportPage &page, const ReportBand &band, qsizetype row)
{
    if (m_flowBandsOnSheet > 0 && m_y + band.height() > m_bottom) {
        finishSheet(page);
        // The old sheet's footer has just read the previous row; setting the row before startSheet
        // makes the new sheet's header read the row that moved to it.
        m_row = row;
        startSheet(page);
        placeBands(page, ReportBandKind::PageHeader);
    }
    m_row = row;
    placeBand(page, band, m_y, row);
    m_y += band.height();
    ++m_flowBandsOnSheet;
}

void ReportPreparer::placeBands(const ReportPage &page, ReportBandKind kind)
{
    for (const ReportBand &band : page.bands()) {
        if (band.kind() == kind) {
            placeBand(page, band, m_y, m_row);
            m_y += band.height();
        }
    }
}

void ReportPreparer::placeBand(const ReportPage &page, const ReportBand &band, double top, qsizetype row)
{
    const double left = ReportUnits::fromMm(page.leftMargin());
    std::vector<ReportItem> &items = m_pages.last().items;
    // Each item is taken by value, so hooks and field filling change only this printing, never the
    // template's box.
    for (ReportItem placed : band.items()) {
        if (auto *box = std::get_if<ReportTextBox>(&placed)) {
            if (const auto hook = m_hooks.constFind(box->name()); hook != m_hooks.cend() && *hook)
                (*hook)(*box, row);
            box->setText(expandText(box->text(), row));
        }
        // Visibility is checked after the hook runs, so a hook can hide a box for one row.
        if (!reportItemVisible(placed))
            continue;
        moveReportItem(placed, left, top);
        items.push_back(std::move(placed));
    }
}

double ReportPreparer::footerHeight(const ReportPage &page) const
{
    double height = 0.0;
    for (const ReportBand &band : page.bands()) {
        if (band.kind() == ReportBandKind::PageFooter)
            height += band.height();
    }
    return height;
}

QString ReportPreparer::expandText(const QString &text, qsizetype row) const
{
    static const QRegularExpression field(QStringLiteral(R"(\[([A-Za-z_][A-Za-z0-9_]*)\])"));
    // Without a bracket there can be no field, so the text is returned without running the
    // expression.
    if (!text.contains(u'['))
        return text;
    QString result;
    qsizetype done = 0;
    for (auto it = field.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        result += QStringView(text).mid(done, match.capturedStart() - done);
        const QString name = match.captured(1);
        // A data column wins over a report value of the same name. A name found in neither, with
        // no lookup set, adds nothing. For example, "Pay [amount]" with amount 500 gives "Pay
        // 500".
        if (m_data.hasColumn(name))
            result += m_data.value(row, name);
        else if (m_values)
            result += m_values(name);
        done = match.capturedEnd();
    }
    result += QStringView(text).mid(done);
    return result;
}
