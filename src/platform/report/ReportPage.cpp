/*
 * Keeps a page's paper kind, orientation and size consistent with one another, and stores its
 * bands in a deque so references returned by addBand and findBand stay valid as bands are added.
 */
#include "ReportPage.h"

void ReportPage::setPaperKind(ReportPaperKind kind)
{
    m_paperKind = kind;
    // Choosing A4 resets the size to match the current orientation, for example 297 x 210 mm when
    // landscape. Custom leaves the size unchanged.
    if (kind == ReportPaperKind::A4)
        m_paperSize = m_orientation == ReportOrientation::Portrait ? kA4PortraitMm : kA4PortraitMm.transposed();
}

void ReportPage::setOrientation(ReportOrientation orientation)
{
    // The sides are swapped only on an actual change, so setting the same orientation twice does
    // not flip the paper back.
    if (orientation != m_orientation)
        m_paperSize.transpose();
    m_orientation = orientation;
}

void ReportPage::setPaperWidth(double mm)
{
    // Any explicit dimension makes the paper custom, even when it equals an A4 side.
    m_paperKind = ReportPaperKind::Custom;
    m_paperSize.setWidth(mm);
}

void ReportPage::setPaperHeight(double mm)
{
    m_paperKind = ReportPaperKind::Custom;
    m_paperSize.setHeight(mm);
}

ReportBand &ReportPage::addBand(const ReportBand &band)
{
    return m_bands.emplace_back(band);
}

ReportBand *ReportPage::findBand(const QString &name)
{
    for (ReportBand &band : m_bands) {
        if (band.name() == name)
            return &band;
    }
    return nullptr;
}
