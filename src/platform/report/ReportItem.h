#pragma once

#include "ReportPictureBox.h"
#include "ReportTextBox.h"

#include <variant>

// An object inside a band, kept in the template's order, which is the order
// of painting: a later item covers an earlier one.
using ReportItem = std::variant<ReportTextBox, ReportPictureBox>;

inline QString reportItemName(const ReportItem &item)
{
    return std::visit([](const auto &box) { return box.name(); }, item);
}

inline bool reportItemVisible(const ReportItem &item)
{
    return std::visit([](const auto &box) { return box.isVisible(); }, item);
}

inline void moveReportItem(ReportItem &item, double dx, double dy)
{
    std::visit([dx, dy](auto &box) { box.setGeometry(box.geometry().translated(dx, dy)); }, item);
}
