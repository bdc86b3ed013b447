/*
 * Paints a push button as an antialiased rounded rectangle filled with a vertical gradient. The
 * gradient's colours are chosen on each paint from the button's state, out of colours taken from
 * the scheme once, at construction.
 */
#include "StyledButton.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

ButtonSchemeColours buttonSchemeColours(int /*scheme*/)
{
    // The scheme number is not read, so every scheme gets these colours, in field order: top,
    // bottom, hover top, hover bottom, border, text, focus.
    return {QColor(96, 166, 245), QColor(0, 89, 179),    QColor(140, 196, 255),     QColor(22, 118, 214),
            QColor(0, 62, 128),   QColor(255, 255, 255), QColor(255, 255, 255, 190)};
}

StyledButton::StyledButton(int scheme, const QString &caption, QWidget *parent)
    : QPushButton(caption, parent)
    , m_colours(buttonSchemeColours(scheme))
{
    // Without this attribute, entering or leaving the button would not trigger a repaint, so the
    // hover colours would lag.
    setAttribute(Qt::WA_Hover);
    setDefault(false);
    setCursor(Qt::PointingHandCursor);
}

void StyledButton::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    QColor top = m_colours.top;
    QColor bottom = m_colours.bottom;
    // Disabled wins over pressed, and pressed over hover; a pressed button shows its resting
    // gradient upside down.
    if (!isEnabled()) {
        top = QColor(205, 205, 205);
        bottom = QColor(160, 160, 160);
    } else if (isDown()) {
        std::swap(top, bottom);
    } else if (underMouse()) {
        top = m_colours.hoverTop;
        bottom = m_colours.hoverBottom;
    }

    // The half-pixel inset puts the one-pixel antialiased border on pixel centres, inside the
    // widget.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(frame, 4, 4);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.fillPath(shape, gradient);
    painter.setPen(m_colours.border);
    painter.drawPath(shape);

    if (hasFocus()) {
        QPen pen(m_colours.focus, 1, Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // The dotted focus line sits three pixels inside the border, with smaller corners.
        painter.drawRoundedRect(frame.adjusted(2.5, 2.5, -2.5, -2.5), 2, 2);
    }

    painter.setPen(isEnabled() ? m_colours.text : QColor(110, 110, 110));
    // TextShowMnemonic underlines the letter after "&" instead of showing the ampersand.
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextShowMnemonic, text());
}
