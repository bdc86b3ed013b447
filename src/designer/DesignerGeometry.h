#pragma once

#include "cheque/ChequeDef.h"

#include <QPoint>
#include <QRect>
#include <QSize>

// The designer's placement arithmetic, without any widget: where an item of a
// layout stands on the designer's window and what it stores again, the size
// of the canvas and of the window. Every conversion rounds with
// DesignerMetrics::nearest (an exact half to the even neighbour) at 3.77953
// pixels to the millimetre.
namespace DesignerGeometry {

// The window's fixed parts, in pixels.
inline constexpr int kPageControlHeight = 80;
inline constexpr int kRuleLineHeight = 2;
inline constexpr int kRulerSize = 22;
inline constexpr int kRightPanelWidth = 101;
inline constexpr int kStatusBarHeight = 19;

// The canvas origin (the top-left corner of the paper) inside the window:
// below the page control, the rule line and the horizontal ruler, right of
// the vertical ruler, with 2 pixels to spare each way: (24, 106).
inline constexpr QPoint kCanvasOrigin{kRulerSize + 2, kRulerSize + kPageControlHeight + kRuleLineHeight + 2};

// Whole millimetres of a length in pixels: nearest(px / 3.77953).
int MillimetresOf(int pixels);

// The paper's picture on the screen: nearest(mm × 3.77953) each way.
QSize CanvasSize(double paperWidthMm, double paperHeightMm);

// The window's client area for a paper: the canvas, the origin's offset, the
// right panel and the status bar, with 2 pixels to spare each way.
QSize ClientSize(double paperWidthMm, double paperHeightMm);

// An item's box in window pixels, its corner moved by `origin`.
QRect ScreenRect(const ChequeItem &item, QPoint origin = kCanvasOrigin);

// An item's box in window pixels written back as whole millimetres into
// `item`; its fill and font stay. A box above or left of the origin gives a
// negative top or left.
void StoreRect(const QRect &rect, ChequeItem &item, QPoint origin = kCanvasOrigin);

} // namespace DesignerGeometry
