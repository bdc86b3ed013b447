/*
 * Adds boxes to a band and finds them again by name, walking the band's items in their stored
 * order.
 */
#include "ReportBand.h"

ReportTextBox &ReportBand::addTextBox(const ReportTextBox &box)
{
    // Returns the copy stored in the deque, not the argument. Adding at the end of a deque leaves
    // references to earlier items valid.
    return std::get<ReportTextBox>(m_items.emplace_back(box));
}

ReportPictureBox &ReportBand::addPictureBox(const ReportPictureBox &box)
{
    return std::get<ReportPictureBox>(m_items.emplace_back(box));
}

ReportTextBox *ReportBand::findTextBox(const QString &name)
{
    for (ReportItem &item : m_items) {
        // When several boxes share a name, the first one in template order is returned.
        if (auto *box = std::get_if<ReportTextBox>(&item); box && box->name() == name)
            return box;
    }
    return nullptr;
}

ReportPictureBox *ReportBand::findPictureBox(const QString &name)
{
    for (ReportItem &item : m_items) {
        if (auto *box = std::get_if<ReportPictureBox>(&item); box && box->name() == name)
            return box;
    }
    return nullptr;
}
