/*
 * Paints a widget as a scheme's vertical gradient framed by two one-pixel lines. It also sets the
 * palette's text colour, so that child labels draw in the scheme's colour.
 */
#include "StyledPanel.h"

#include <QLinearGradient>
#include <QPainter>

PanelSchemeColours panelSchemeColours(int /*scheme*/)
{
    // The scheme number is not read; the colours go in field order: top, bottom, outer edge, inner
    // edge, text.
    return {QColor(255, 255, 255), QColor(193, 224, 255), QColor(0, 89, 179), QColor(77, 150, 240), QColor(0, 89, 179)};
}

StyledPanel::StyledPanel(int scheme, QWidget *parent)
    : QWidget(parent)
    , m_colours(panelSchemeColours(scheme))
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, m_colours.text);
    setPalette(pal);
}

void StyledPanel::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, m_colours.top);
    gradient.setColorAt(1, m_colours.bottom);
    painter.fillRect(rect(), gradient);

    painter.setPen(m_colours.outerEdge);
    // With a one-pixel pen, drawRect covers one pixel more than its rectangle, hence the -1; the
    // inner line sits one pixel further in.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(m_colours.innerEdge);
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
}
