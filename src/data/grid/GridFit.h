#pragma once

#include "GridStatement.h"

#include <QList>
#include <QString>

#include <optional>

// The filler column's width when a grid's columns, `columnsWidth` together,
// are fitted into `available` pixels: the rest less 20, never below 0. None
// when no filler is wanted: the columns fill the width already and there is
// no filler yet.
std::optional<int> GridFillerWidth(int columnsWidth, int available, bool hasFiller);

// Widths in proportion to `widths` that add up to `available` exactly (the
// grid's fit to width); the widths as they are when they sum to nothing.
QList<int> GridStretchedWidths(const QList<int> &widths, int available);

// The footer line: the row count and the sum of each summed money column,
// grouped by threes ("تعداد: 1,024    جمع مبلغ: 1,500,000").
QString GridFooterText(const GridSource &source, const GridSummary &summary);
