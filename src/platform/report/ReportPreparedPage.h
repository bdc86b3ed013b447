#pragma once

#include "ReportItem.h"
#include "ReportPage.h"

#include <QSizeF>
#include <QString>

#include <vector>

// One sheet of a prepared report: its paper and the visible items on it, with
// their texts filled in and their geometry in report units from the sheet's
// top-left corner.
struct ReportPreparedPage
{
    QString pageName;
    ReportPaperKind paperKind = ReportPaperKind::A4;
    QSizeF paperSizeMm;
    std::vector<ReportItem> items;
};
