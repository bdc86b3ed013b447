#pragma once

#include "ReportDataSet.h"
#include "ReportPreparedPage.h"
#include "ReportTemplate.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

// Called for a text box each time it is about to be placed on a sheet, with
// its own copy of the box (changes reach that printing only) and the row of
// the data set it prints for (-1 when the data set is empty). The box still
// holds the template's text; fields are filled in after the hook returns.
using ReportBeforePrintHook = std::function<void(ReportTextBox &box, qsizetype row)>;

// Answers a named report value that is not a column of the data set.
using ReportValueLookup = std::function<QString(const QString &name)>;

// Lays the bands of each template page out on sheets: the title once, the
// page header and footer on every sheet, the master data bands once for each
// row (starting a new sheet when a band does not fit above the footer), the
// summary after the last row. A template page without a master data band
// prints once. Bands that are not data bands read the current row: the first
// before any row is printed, the last printed after.
class ReportPreparer
{
public:
    ReportPreparer(const ReportDataSet &data, ReportValueLookup values,
                   const QHash<QString, ReportBeforePrintHook> &hooks);

    QList<ReportPreparedPage> prepare(const ReportTemplate &report);

    // The text with every [name] replaced by the column of that name in the
    // given row, or else by the named report value. Brackets around anything
    // but a name stay as they are.
    QString expandText(const QString &text, qsizetype row) const;

private:
    void preparePage(const ReportPage &page);
    void startSheet(const ReportPage &page);
    void finishSheet(const ReportPage &page);
    void placeFlowBand(const ReportPage &page, const ReportBand &band, qsizetype row);
    void placeBand(const ReportPage &page, const ReportBand &band, double top, qsizetype row);
    void placeBands(const ReportPage &page, ReportBandKind kind);
    double footerHeight(const ReportPage &page) const;

    const ReportDataSet &m_data;
    ReportValueLookup m_values;
    const QHash<QString, ReportBeforePrintHook> &m_hooks;

    QList<ReportPreparedPage> m_pages;
    qsizetype m_row = -1;
    double m_y = 0.0;
    double m_bottom = 0.0;
    int m_flowBandsOnSheet = 0;
};
