/*
 * Drives a paged device, a printer or PDF writer, through one job. Each added sheet first sets the
 * device's page layout from its paper size. The first sheet then begins the painter, later ones
 * call newPage, and ReportPainter draws the sheet after the origin is shifted by the millimetre
 * offset. finish closes the job around the caller's commit, and RenderSheetImage draws a sheet the
 * same way onto a white image.
 */
#include "ReportSheetWriter.h"

#include "ReportError.h"
#include "ReportPainter.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPdfWriter>

#include <cmath>

namespace {

// The sheet as the printer sees it: a paper size held upright, turned to
// landscape when the sheet is wider than high.
QPageLayout pageLayoutOf(const ReportPreparedPage &page)
{
    const QSizeF sheet = page.paperSizeMm;
    const bool landscape = sheet.width() > sheet.height();
    // A 297 × 210 mm sheet counts as landscape and is described by its upright size 210 × 297.
    const QSizeF upright = landscape ? sheet.transposed() : sheet;
    const QPageSize size = page.paperKind == ReportPaperKind::A4
        ? QPageSize(QPageSize::A4)
        : QPageSize(upright, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    QPageLayout layout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                       QPageLayout::Millimeter);
    // Full page mode with zero margins keeps the painter's origin at the paper's top-left corner,
    // as ReportPainter requires.
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

// A sheet that has no size is an error, not a page on the device's default
// paper. (A printer may adjust a valid sheet to what it can print.)
void setSheet(QPagedPaintDevice &device, const ReportPreparedPage &page)
{
    const QSizeF sheet = page.paperSizeMm;
    const bool hasSize =
        std::isfinite(sheet.width()) && std::isfinite(sheet.height()) && sheet.width() > 0 && sheet.height() > 0;
    // A default QPageLayout is invalid, so a zero, negative or non-finite size, or a size
    // QPageSize rejects, reaches the same error.
    const QPageLayout layout = hasSize ? pageLayoutOf(page) : QPageLayout();
    if (!layout.isValid()) {
        throw ReportError(
            QStringLiteral("برگه‌اي به اندازه %1 در %2 ميليمتر چاپ نمي‌شود.")
                .arg(page.paperSizeMm.width())
                .arg(page.paperSizeMm.height()));
    }
    device.setPageLayout(layout);
}

} // namespace

ReportSheetWriter::ReportSheetWriter(QPagedPaintDevice &device, QPointF offsetMm)
    : m_device(device)
    , m_offsetMm(offsetMm)
{
}

ReportSheetWriter::~ReportSheetWriter()
{
    if (m_painter.isActive())
        m_painter.end();
}

void ReportSheetWriter::add(const QList<ReportPreparedPage> &pages)
{
    for (const ReportPreparedPage &page : pages)
        add(page);
}

void ReportSheetWriter::add(const ReportPreparedPage &page)
{
    // The layout is set before begin or newPage so that the page about to start takes this sheet's
    // paper.
    setSheet(m_device, page);
    if (m_sheets == 0) {
        if (!m_painter.begin(&m_device))
            throw ReportError(QStringLiteral("چاپ شروع نشد: چاپگر يا فايل خروجي در دسترس نيست."));
        m_pagePainter = std::make_unique<ReportPainter>(m_painter);
    } else {
        m_device.newPage();
    }
    // The device's own pixels: a millimetre is its resolution over 25.4.
    m_painter.resetTransform();
    m_painter.translate(m_offsetMm.x() * m_device.logicalDpiX() / 25.4, m_offsetMm.y() * m_device.logicalDpiY() / 25.4);
    m_pagePainter->paintPage(page);
    ++m_sheets;
}

void ReportSheetWriter::finish(const OutputCommit &commit)
{
    if (m_sheets == 0)
        throw ReportError(QStringLiteral("چيزي براي چاپ نيست."));
    // The page painter holds a reference to m_painter, so it is dropped before the painter ends.
    m_pagePainter.reset();
    // If runCommit throws, the still active painter is ended later by the destructor.
    commit.runCommit();
    if (!m_painter.end()) {
        commit.runRevoke();
        throw ReportError(QStringLiteral("چاپ کامل نشد: چاپگر يا فايل خروجي در دسترس نيست."));
    }
}

void WritePdfSheets(QIODevice &file, const QString &title, QPointF offsetMm,
                    const std::function<void(ReportSheetWriter &sheets)> &write)
{
    QPdfWriter writer(&file);
    writer.setResolution(1200);
    writer.setCreator(QStringLiteral("Delvan cheque"));
    writer.setTitle(title);
    ReportSheetWriter sheets(writer, offsetMm);
    write(sheets);
    sheets.finish();
}

QImage RenderSheetImage(const ReportPreparedPage &page, double pixelsPerMm, QPointF offsetMm)
{
    // A 210 × 297 mm sheet at 4 px/mm gives an 840 × 1188 image; a size that rounds to zero
    // throws.
    const QSize size(qRound(page.paperSizeMm.width() * pixelsPerMm), qRound(page.paperSizeMm.height() * pixelsPerMm));
    if (size.isEmpty())
        throw ReportError(
            QStringLiteral("برگه‌اي به اندازه %1 در %2 ميليمتر چاپ نمي‌شود.")
                .arg(page.paperSizeMm.width())
                .arg(page.paperSizeMm.height()));
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    // At 4 px/mm this is 4000 dots per metre, so the resolution ReportPainter reads from the image
    // matches pixelsPerMm.
    const int dotsPerMetre = qRound(pixelsPerMm * 1000);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(offsetMm * pixelsPerMm);
    ReportPainter(painter).paintPage(page);
    return image;
}
