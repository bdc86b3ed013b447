/*
 * Plain arithmetic for fitting a grid's columns to its width and composing its footer; nothing
 * here reads a widget or the database.
 */
#include "GridFit.h"

#include "GridDisplay.h"

#include "texts/AmountDigits.h"

#include <algorithm>
#include <cmath>

std::optional<int> GridFillerWidth(int columnsWidth, int available, bool hasFiller)
{
    // With a filler already present a width is always returned so it can shrink; columns of 500 in
    // 480 give 0.
    if (!hasFiller && columnsWidth >= available)
        return std::nullopt;
    return std::max(0, available - columnsWidth - 20);
}

QList<int> GridStretchedWidths(const QList<int> &widths, int available)
{
    qint64 total = 0;
    for (int width : widths)
        total += std::max(0, width);
    // Negative widths count as zero.
    if (total <= 0 || available <= 0)
        return widths;
    QList<int> result;
    result.reserve(widths.size());
    qint64 before = 0;
    int placed = 0;
    // Each edge is rounded where its exact place falls, so the widths add up
    // to the available width without a column taking all the rounding.
    for (int width : widths) {
        before += std::max(0, width);
        // Widths 1, 1, 1 into 100: edges 33, 67, 100, giving widths 33, 34, 33.
        const int edge = int(std::llround(double(before) * available / double(total)));
        result.append(edge - placed);
        placed = edge;
    }
    return result;
}

QString GridFooterText(const GridSource &source, const GridSummary &summary)
{
    QStringList parts{u"تعداد: "_qs + GroupedAmount(summary.count)};
    // Bounded by both lists, so a summary of another length cannot index past either.
    for (int i = 0; i < source.columns.size() && i < summary.sums.size(); ++i) {
        if (summary.sums[i])
            parts.append(u"جمع "_qs + source.columns[i].caption + u": "_qs + GroupedAmount(*summary.sums[i]));
    }
    return parts.join(u"    "_qs);
}
