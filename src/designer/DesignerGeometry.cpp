/*
 * Converts between the whole millimetres stored in cheque items and window pixels, using
 * DesignerMetrics' scale and rounding. StoreRect undoes ScreenRect up to rounding, with both
 * measured from the same origin.
 */
#include "DesignerGeometry.h"

#include "cheque/DesignerMetrics.h"

namespace DesignerGeometry {

using DesignerMetrics::kPixelsPerMm;
using DesignerMetrics::nearest;
using DesignerMetrics::pixelsOf;

int MillimetresOf(int pixels)
{
    // Example: 100 pixels / 3.77953 ≈ 26.46, which rounds to 26 mm.
    return int(nearest(pixels / kPixelsPerMm));
}

QSize CanvasSize(double paperWidthMm, double paperHeightMm)
{
    return {pixelsOf(paperWidthMm), pixelsOf(paperHeightMm)};
}

QSize ClientSize(double paperWidthMm, double paperHeightMm)
{
    const QSize canvas = CanvasSize(paperWidthMm, paperHeightMm);
    // Example: a paper 100 mm wide gives a 378-pixel canvas, and 378 + 24 + 101 + 2 = 505 pixels
    // of width.
    return {canvas.width() + kCanvasOrigin.x() + kRightPanelWidth + 2,
            canvas.height() + kCanvasOrigin.y() + kStatusBarHeight + 2};
}

QRect ScreenRect(const ChequeItem &item, QPoint origin)
{
    return {origin.x() + pixelsOf(item.left), origin.y() + pixelsOf(item.top), pixelsOf(item.width),
            pixelsOf(item.height)};
}

void StoreRect(const QRect &rect, ChequeItem &item, QPoint origin)
{
    // Round trip: a left of 26 mm is drawn at 98 pixels past the origin, and 98 / 3.77953 ≈ 25.93
    // stores 26 again.
    item.left = MillimetresOf(rect.left() - origin.x());
    item.top = MillimetresOf(rect.top() - origin.y());
    item.width = MillimetresOf(rect.width());
    item.height = MillimetresOf(rect.height());
}

} // namespace DesignerGeometry
