/*
 * Draws a ruler whose ticks are placed in millimetres from a zero point given in the ruler's own
 * pixels, converted with DesignerMetrics::kPixelsPerMm. setZero and setMarker only store a value
 * and ask for a repaint, and paintEvent draws everything from these fields on each paint. Ticks
 * grow from the bottom edge of a horizontal ruler and from the right edge of a vertical one.
 */
#include "DesignerRuler.h"

#include "cheque/DesignerMetrics.h"

#include <QPainter>

#include <cmath>

DesignerRuler::DesignerRuler(Qt::Orientation orientation, QWidget *parent)
    : QWidget(parent)
    , m_orientation(orientation)
{
    // paintEvent fills the whole rectangle white first, so Qt need not clear the background before
    // painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QFont small = font();
    // Centimetre labels are drawn in this 9-pixel font.
    small.setPixelSize(9);
    setFont(small);
}

void DesignerRuler::setZero(int pixels)
{
    m_zero = pixels;
    update();
}

void DesignerRuler::setMarker(double centimetres)
{
    m_marker = centimetres;
    update();
}

void DesignerRuler::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(Qt::black);
    const bool horizontal = m_orientation == Qt::Horizontal;
    const int length = horizontal ? width() : height();
    const int depth = horizontal ? height() : width();
    // Positions along the ruler are rounded to whole pixels, and `from` and `to` are measured back
    // from the far edge. For example, with a depth of 20, line(x, 0, 10) runs from 20 to 10, the
    // lower half of a horizontal ruler.
    auto line = [&](double along, int from, int to) {
        const int at = int(std::lround(along));
        if (horizontal)
            painter.drawLine(at, depth - from, at, depth - to);
        else
            painter.drawLine(depth - from, at, depth - to, at);
    };
    const double perMm = DesignerMetrics::kPixelsPerMm;
    // The range also covers millimetres before zero. If perMm were 4, m_zero 40 and the length
    // 200, the loop would run from floor(-10) = -10 to ceil(160 / 4) = 40.
    const int firstMm = int(std::floor(-m_zero / perMm));
    const int lastMm = int(std::ceil((length - m_zero) / perMm));
    for (int mm = firstMm; mm <= lastMm; ++mm) {
        const double along = m_zero + mm * perMm;
        // With negative mm the C++ remainder is still 0 at multiples, so -10 is a centimetre
        // labelled "-1" and -5 is a half-centimetre tick.
        const bool centimetre = mm % 10 == 0;
        line(along, 0, centimetre ? depth / 2 : mm % 5 == 0 ? depth / 3 : depth / 5);
        if (centimetre) {
            const QString label = QString::number(mm / 10);
            const int at = int(std::lround(along));
            if (horizontal)
                painter.drawText(QRect(at + 2, 0, 30, depth / 2 + 2), Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignTop,
                                 label);
            else
                painter.drawText(QRect(0, at + 1, depth / 2 + 2, 12), Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignTop,
                                 label);
        }
    }
    // This tests whether a marker is set at all, not its value, so a marker at 0.0 cm is still
    // drawn.
    if (m_marker) {
        painter.setPen(Qt::red);
        // Centimetres are turned into millimetres (×10) and then into pixels from the zero mark.
        line(m_zero + *m_marker * perMm * 10.0, 0, depth);
    }
}
