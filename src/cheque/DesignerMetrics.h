#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>

#include <optional>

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

// Widths in one measuring font, each text measured once in a thread's life:
// a print job measures the same amounts and the same lines of words again
// and again (every amount in words is made of a few dozen words), and
// shaping a text costs more than the rest of a cheque's layout. A width
// given again is the one measured the first time, so a line breaks where it
// broke before. What is kept is bounded (kKeptWidths, then it starts again).
class TextWidths
{
public:
    explicit TextWidths(const QFont &font);
    double of(const QString &text);

    static constexpr qsizetype kKeptWidths = 1024;

private:
    QFont m_font;
    std::optional<QFontMetricsF> m_metrics;
    QHash<QString, double> *m_known;
};

} // namespace DesignerMetrics
