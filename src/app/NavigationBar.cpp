/*
 * Builds the navigation bar as a vertical layout whose last entry is a stretch. Every group
 * caption, item and separator is inserted just before that stretch, so entries stack from the top
 * in the order of the calls and spare height collects below them. One style sheet set in the
 * constructor styles the captions, tool buttons and separators, matched by object name. paintEvent
 * draws a vertical gradient and an edge line, then lets the frame paint over them.
 */
#include "NavigationBar.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

NavigationBar::NavigationBar(QWidget *parent)
    : QFrame(parent)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(u"navigationBar"_qs);
    m_layout->setContentsMargins(6, 6, 6, 6);
    m_layout->setSpacing(2);
    // The stretch is added first and stays last, because every insert goes at count() - 1. For
    // example, after one group and two items count() is 4, so the next entry goes in at index 3.
    m_layout->addStretch(1);
    setStyleSheet(uR"(
        QLabel#groupCaption {
            color: white; font-weight: bold; padding: 6px;
            background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #5b8ad6, stop:1 #3e6db9);
            border-radius: 3px;
        }
        QToolButton {
            border: none; padding: 5px 8px; color: #12306b; text-align: right;
        }
        QToolButton:hover { background: #dce8fb; border-radius: 3px; text-decoration: underline; }
        QToolButton:pressed { background: #c5d8f7; }
        QToolButton:disabled { color: #8c96a8; }
        QFrame#separator { color: #9db4da; }
    )"_qs);
}

void NavigationBar::addGroup(const QString &caption)
{
    auto *label = new QLabel(caption, this);
    // The object name ties the label to the QLabel#groupCaption rule of the constructor's style
    // sheet.
    label->setObjectName(u"groupCaption"_qs);
    m_layout->insertWidget(m_layout->count() - 1, label);
}

QAbstractButton *NavigationBar::addItem(const QString &caption)
{
    auto *item = new QToolButton(this);
    item->setText(caption);
    item->setToolButtonStyle(Qt::ToolButtonTextOnly);
    item->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    item->setCursor(Qt::PointingHandCursor);
    // With NoFocus the item never takes the keyboard focus, whether by click or by Tab.
    item->setFocusPolicy(Qt::NoFocus);
    m_layout->insertWidget(m_layout->count() - 1, item);
    return item;
}

QWidget *NavigationBar::addSeparator()
{
    auto *line = new QFrame(this);
    // The object name ties the line to the QFrame#separator rule of the style sheet.
    line->setObjectName(u"separator"_qs);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    m_layout->insertWidget(m_layout->count() - 1, line);
    return line;
}

void NavigationBar::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    QLinearGradient fill(rect().topLeft(), rect().bottomLeft());
    fill.setColorAt(0, QColor(240, 245, 253));
    fill.setColorAt(1, QColor(207, 222, 245));
    painter.fillRect(rect(), fill);
    painter.setPen(QColor(157, 180, 218));
    // The edge towards the tab area, whichever side the bar stands on.
    const int edge = layoutDirection() == Qt::RightToLeft ? 0 : width() - 1;
    painter.drawLine(edge, 0, edge, height());
    // The base frame paints last, so anything it draws lies over the gradient and the edge line.
    QFrame::paintEvent(event);
}
