#pragma once

#include <QFont>
#include <QString>

// The designer's units. Its screen pixels are 1/96 inch, 3.77953 of them to
// the millimetre, and the report engine's units are the same; every
// conversion between stored millimetres and pixels rounds with nearest().
//
// Texts are measured as the designer shows them, in pixels of 1/96 inch,
// whatever the resolution of the screen in use: the measuring font gets the
// pixel size that its point size has at 96 pixels per inch (8 points are 11
// pixels, as on the desktop the layouts were first drawn on), and no hinting,
// so that a width is the same on every screen, on the offscreen platform and
// in cheque-cli.
namespace DesignerMetrics {

inline constexpr double kPixelsPerMm = 3.77953;

// The nearest whole number, an exact half going to the even neighbour.
double nearest(double x);

// Millimetres as whole designer pixels: nearest(mm × 3.77953).
int pixelsOf(double mm);

// The measuring font of a face, a size in points and a bold state.
QFont font(const QString &name, int points, bool bold);

// The width of a text in the given measuring font, in designer pixels.
double textWidth(const QFont &font, const QString &text);

} // namespace DesignerMetrics
