#include "DesignerMetrics.h"

#include <QFontMetricsF>

#include <cmath>

namespace DesignerMetrics {

double nearest(double x)
{
    const double down = std::floor(x);
    const double fraction = x - down;
    if (fraction < 0.5)
        return down;
    if (fraction > 0.5)
        return down + 1.0;
    return std::fmod(down, 2.0) == 0.0 ? down : down + 1.0;
}

int pixelsOf(double mm)
{
    return int(nearest(mm * kPixelsPerMm));
}

QFont font(const QString &name, int points, bool bold)
{
    QFont measuring(name);
    measuring.setPixelSize(std::max(1, int(std::lround(points * 96.0 / 72.0))));
    measuring.setBold(bold);
    measuring.setHintingPreference(QFont::PreferNoHinting);
    return measuring;
}

double textWidth(const QFont &font, const QString &text)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

} // namespace DesignerMetrics
