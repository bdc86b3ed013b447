/*
 * Paints the login window's backdrop into a pixmap in layers, each covering the earlier ones. The
 * body gradient comes first, then the waves clipped to the area below the band, then the band with
 * its gold bottom line, the emblem and the title. Both helpers save and restore the painter, so
 * their clip, transform and pen never leak into the next layer.
 */
#include "LoginBackground.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// The fine interlaced waves printed on cheque paper.
void drawGuilloche(QPainter &painter, const QRectF &area)
{
    painter.save();
    painter.setClipRect(area);
    for (int i = 0; i < 14; ++i) {
        QPainterPath wave;
        // Fourteen waves sit on evenly spaced baselines. Amplitude cycles through 7, 9.5 and 12
        // pixels and period through 90, 107, 124 and 141, so neighbouring lines never share an
        // amplitude.
        const double baseline = area.top() + area.height() * (i + 0.5) / 14.0;
        const double amplitude = 7.0 + (i % 3) * 2.5;
        const double period = 90.0 + (i % 4) * 17.0;
        const double phase = i * 0.7;
        // The loop steps 2 pixels at a time and runs past the right edge so the last segment
        // reaches it; the clip cuts off the overshoot.
        for (double x = area.left(); x <= area.right() + 2; x += 2) {
            const double y = baseline + amplitude * std::sin(x / period * 2 * M_PI + phase);
            if (x == area.left())
                wave.moveTo(x, y);
            else
                wave.lineTo(x, y);
        }
        painter.setPen(QPen(QColor(255, 255, 255, i % 2 ? 70 : 45), 1.1));
        painter.drawPath(wave);
    }
    painter.restore();
}

// A small cheque with a pen signing it, `height` pixels high, centred on `centre`.
void drawChequeEmblem(QPainter &painter, const QPointF &centre, double height)
{
    const double width = height * 1.7;
    const QRectF paper(centre.x() - width / 2, centre.y() - height / 2, width, height);
    painter.save();
    QLinearGradient fill(paper.topLeft(), paper.bottomLeft());
    fill.setColorAt(0, QColor(236, 244, 255));
    fill.setColorAt(1, QColor(178, 208, 246));
    painter.setPen(QPen(QColor(255, 255, 255), 1.5));
    painter.setBrush(fill);
    painter.drawRoundedRect(paper, 4, 4);

    painter.setPen(QPen(QColor(40, 90, 170), 1.6, Qt::SolidLine, Qt::RoundCap));
    const double left = paper.left() + width * 0.12;
    for (double row : {0.34, 0.55, 0.76}) {
        // The third line, at 76 percent of the height, stops 45 percent of the width from the
        // right edge, shorter than the other two.
        const double right = paper.right() - width * (row > 0.7 ? 0.45 : 0.12);
        painter.drawLine(QPointF(left, paper.top() + height * row), QPointF(right, paper.top() + height * row));
    }

    // The origin moves near the paper's lower right corner and turns by 38 degrees. The pen body
    // is then drawn above the origin, and the nib's tip lies just below it.
    painter.translate(paper.right() - width * 0.18, paper.bottom() - height * 0.12);
    painter.rotate(-38);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(16, 42, 96));
    painter.drawRoundedRect(QRectF(-height * 0.07, -height * 0.72, height * 0.14, height * 0.62), 2, 2);
    QPolygonF nib;
    nib << QPointF(-height * 0.07, -height * 0.1) << QPointF(height * 0.07, -height * 0.1) << QPointF(0, height * 0.08);
    painter.setBrush(QColor(230, 190, 90));
    painter.drawPolygon(nib);
    painter.restore();
}

} // namespace

QPixmap LoginBackground(const QSize &size, int bandHeight, qreal devicePixelRatio)
{
    // The pixmap is sized in device pixels, the logical size times the ratio; setting the ratio
    // lets all drawing use logical coordinates.
    QPixmap picture(size * devicePixelRatio);
    picture.setDevicePixelRatio(devicePixelRatio);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF whole(QPointF(0, 0), QSizeF(size));

    QLinearGradient body(0, bandHeight, 0, size.height());
    body.setColorAt(0, QColor(226, 237, 251));
    body.setColorAt(1, QColor(163, 196, 240));
    painter.fillRect(whole, body);
    drawGuilloche(painter, QRectF(0, bandHeight, size.width(), size.height() - bandHeight));

    const QRectF band(0, 0, size.width(), bandHeight);
    QLinearGradient top(0, 0, 0, bandHeight);
    top.setColorAt(0, QColor(38, 86, 160));
    top.setColorAt(1, QColor(22, 58, 120));
    painter.fillRect(band, top);
    painter.fillRect(QRectF(0, bandHeight - 2, size.width(), 2), QColor(230, 190, 90));

    // Right to left: the name reads from the right edge, the emblem sits at the left.
    drawChequeEmblem(painter, QPointF(bandHeight * 0.95, bandHeight / 2.0), bandHeight * 0.56);
    QFont title(QStringLiteral("Tahoma"));
    // With a band of 64 the title is 19 pixels high (64*3/10 in integers), and it is never below
    // 12.
    title.setPixelSize(qMax(12, bandHeight * 3 / 10));
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(Qt::white);
    // AlignAbsolute keeps AlignRight at the right edge under a right-to-left layout. The left
    // inset of 1.8 band heights (115.2 for 64) clears the emblem, whose centre sits at 60.8.
    painter.drawText(band.adjusted(bandHeight * 1.8, 0, -bandHeight * 0.4, 0),
                     Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter, u"نرم افزار صدور چک"_qs);
    return picture;
}
