/*
 * Paints the main window's tabs itself. Every tab gets the same TabWidth × TabHeight size and is
 * drawn as a trapezoid whose top is inset by Slant on each side, over a blue line along the bar's
 * bottom. paintEvent draws the other tabs first and the current one last, then fits each label
 * between the slanted sides and any visible tab buttons, eliding it.
 */
#include "SlantedTabBar.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int TabHeight = 28;
// Horizontal inset of each slanted side. The text rect loses Slant + 4 on each side, so a
// 170-pixel tab leaves 170 - 32 = 138 pixels for its label.
constexpr int Slant = 12;

// The bottom corners sit one pixel past the rect, because QRect's right and bottom are inclusive,
// so neighbouring tabs meet. The top edge starts two pixels down.
QPainterPath tabShape(const QRect &rect)
{
    QPainterPath path;
    path.moveTo(rect.left(), rect.bottom() + 1);
    path.lineTo(rect.left() + Slant, rect.top() + 2);
    path.lineTo(rect.right() - Slant, rect.top() + 2);
    path.lineTo(rect.right() + 1, rect.bottom() + 1);
    path.closeSubpath();
    return path;
}

} // namespace

SlantedTabBar::SlantedTabBar(QWidget *parent)
    : QTabBar(parent)
{
    setMovable(true);
    setExpanding(false);
    setDrawBase(false);
    setElideMode(Qt::ElideRight);
    setUsesScrollButtons(true);
}

// The size ignores the text; long texts are elided when painted instead.
QSize SlantedTabBar::tabSizeHint(int) const
{
    return {TabWidth, TabHeight};
}

// Equal to the size hint, so the bar never squeezes tabs; with too many tabs, the scroll buttons
// take over.
QSize SlantedTabBar::minimumTabSizeHint(int index) const
{
    return tabSizeHint(index);
}

void SlantedTabBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const QColor line(62, 109, 185);
    painter.setPen(QPen(line, 1));
    painter.drawLine(0, height() - 1, width(), height() - 1);

    // The current tab is drawn last so that it lies over its neighbours.
    QList<int> order;
    for (int i = 0; i < count(); ++i) {
        if (i != currentIndex())
            order.append(i);
    }
    if (currentIndex() >= 0)
        order.append(currentIndex());

    for (int i : order) {
        const QRect rect = tabRect(i);
        const bool current = i == currentIndex();
        QLinearGradient fill(rect.topLeft(), rect.bottomLeft());
        if (current) {
            fill.setColorAt(0, QColor(255, 255, 255));
            fill.setColorAt(1, QColor(226, 236, 252));
        } else {
            fill.setColorAt(0, QColor(232, 238, 247));
            fill.setColorAt(1, QColor(196, 211, 235));
        }
        painter.setPen(QPen(line, 1));
        painter.setBrush(fill);
        painter.drawPath(tabShape(rect));
        if (current) {
            // Opens the current tab onto its page.
            painter.setPen(QPen(QColor(226, 236, 252), 2));
            painter.drawLine(rect.left() + 2, rect.bottom(), rect.right() - 1, rect.bottom());
        }

        QRect textRect = rect.adjusted(Slant + 4, 2, -Slant - 4, 0);
        // A visible tab button narrows the text on the side it sits, with a 3-pixel gap; a hidden
        // button takes no room.
        for (ButtonPosition side : {LeftSide, RightSide}) {
            if (const QWidget *button = tabButton(i, side); button && button->isVisible()) {
                if (button->geometry().center().x() < rect.center().x())
                    textRect.setLeft(button->geometry().right() + 3);
                else
                    textRect.setRight(button->geometry().left() - 3);
            }
        }
        QFont font = this->font();
        font.setBold(current);
        painter.setFont(font);
        painter.setPen(current ? QColor(20, 40, 90) : QColor(50, 60, 80));
        const QString text = QFontMetrics(font).elidedText(tabText(i), Qt::ElideRight, textRect.width());
        painter.drawText(textRect, Qt::AlignCenter, text);
    }
}
