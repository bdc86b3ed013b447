/*
 * Holds the template's pages in a deque. Pages, bands and boxes are found by a linear search in
 * printing order, which returns the first match or null.
 */
#include "ReportTemplate.h"

ReportPage &ReportTemplate::addPage(const ReportPage &page)
{
    // emplace_back on a deque leaves earlier elements in place, so the returned reference and
    // earlier finds stay valid.
    return m_pages.emplace_back(page);
}

ReportPage *ReportTemplate::findPage(const QString &name)
{
    for (ReportPage &page : m_pages) {
        if (page.name() == name)
            return &page;
    }
    return nullptr;
}

ReportBand *ReportTemplate::findBand(const QString &name)
{
    for (ReportPage &page : m_pages) {
        if (ReportBand *band = page.findBand(name))
            return band;
    }
    return nullptr;
}

ReportTextBox *ReportTemplate::findTextBox(const QString &name)
{
    for (ReportPage &page : m_pages) {
        for (ReportBand &band : page.bands()) {
            if (ReportTextBox *box = band.findTextBox(name))
                return box;
        }
    }
    return nullptr;
}

ReportPictureBox *ReportTemplate::findPictureBox(const QString &name)
{
    for (ReportPage &page : m_pages) {
        for (ReportBand &band : page.bands()) {
            if (ReportPictureBox *box = band.findPictureBox(name))
                return box;
        }
    }
    return nullptr;
}
