/*
 * Converts the layout's colour codes, red in the lowest byte, then green, then blue, to and from
 * QColor, and gives the colour a text prints in, which is black when its code names no colour.
 */
#include "ChequeColor.h"

namespace ChequeColor {

QColor toQColor(qint64 code)
{
    if (code < 0 || code > 0xFFFFFF)
        return {};
    return QColor(int(code & 0xFF), int((code >> 8) & 0xFF), int((code >> 16) & 0xFF));
}

qint64 fromQColor(const QColor &color)
{
    if (!color.isValid())
        return kNoColor;
    const QColor rgb = color.toRgb();
    return qint64(rgb.red()) | (qint64(rgb.green()) << 8) | (qint64(rgb.blue()) << 16);
}

QColor textColor(qint64 code)
{
    const QColor color = toQColor(code);
    return color.isValid() ? color : QColor(Qt::black);
}

} // namespace ChequeColor
