/*
 * Paints the banner entirely with QPainter on each paint event: a rounded strip whose gradient
 * fades in from transparent at the left, a small cheque drawn at its right end, and the program's
 * name in bold white in the space left of the cheque. The widget has a fixed width but stretches
 * in height, so every shape is worked out from the current rect.
 */
#include "BannerWidget.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

BannerWidget::BannerWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"Image1"_qs);
    // Fixed horizontally at the hint's width of 300, free vertically, so the bottom panel's height
    // decides the strip's height.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

QSize BannerWidget::sizeHint() const
{
    return {300, 59};
}

void BannerWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The insets keep the rounded strip off the widget's edges; at the hint's height of 59 the
    // strip is 55 tall.
    const QRectF area = QRectF(rect()).adjusted(2, 4, -2, -4);

    QLinearGradient back(area.topLeft(), area.topRight());
    back.setColorAt(0, QColor(62, 109, 185, 0));
    back.setColorAt(0.35, QColor(62, 109, 185));
    back.setColorAt(1, QColor(33, 70, 140));
    QPainterPath shape;
    shape.addRoundedRect(area, 8, 8);
    painter.fillPath(shape, back);

    // A small cheque: the paper, the amount box and the signature line.
    const qreal h = area.height() - 12;
    // The cheque is 1.8 times as wide as it is tall and sits 10 in from the strip's right end:
    // with a 55-tall strip, h is 43 and the cheque about 77 wide.
    const QRectF cheque(area.right() - 10 - h * 1.8, area.top() + 6, h * 1.8, h);
    painter.setPen(QPen(QColor(30, 50, 100), 1));
    QLinearGradient paper(cheque.topLeft(), cheque.bottomRight());
    paper.setColorAt(0, QColor(255, 253, 240));
    paper.setColorAt(1, QColor(232, 240, 214));
    painter.setBrush(paper);
    painter.drawRoundedRect(cheque, 3, 3);
    painter.setPen(QPen(QColor(120, 140, 110), 1));
    const qreal x0 = cheque.left() + 6;
    const qreal x1 = cheque.right() - 6;
    for (int row = 1; row <= 3; ++row) {
        // The rows fall at 1/4.5, 2/4.5 and 3/4.5 of the cheque's height, and the first row starts
        // 45% of the width in.
        const qreal y = cheque.top() + cheque.height() * row / 4.5;
        painter.drawLine(QPointF(x0 + (row == 1 ? cheque.width() * 0.45 : 0), y), QPointF(x1, y));
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(62, 109, 185), 1));
    painter.drawRect(
        QRectF(x0, cheque.bottom() - cheque.height() * 0.35, cheque.width() * 0.35, cheque.height() * 0.22));
    painter.setPen(QPen(QColor(40, 60, 140), 1.4));
    QPainterPath signature;
    const qreal sy = cheque.bottom() - cheque.height() * 0.2;
    signature.moveTo(x1 - cheque.width() * 0.4, sy);
    signature.cubicTo(x1 - cheque.width() * 0.3, sy - 8, x1 - cheque.width() * 0.2, sy + 6, x1, sy - 3);
    painter.drawPath(signature);

    QFont title = font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.45);
    painter.setFont(title);
    painter.setPen(Qt::white);
    // The text box runs from 8 inside the strip to 8 short of the cheque; AlignAbsolute makes
    // AlignRight mean the physical right even in a right-to-left layout, so the name ends beside
    // the cheque.
    const QRectF textArea(area.left() + 8, area.top(), cheque.left() - area.left() - 16, area.height());
    painter.drawText(textArea, Qt::AlignVCenter | Qt::AlignRight | Qt::AlignAbsolute, u"نرم افزار صدور چک"_qs);
}
