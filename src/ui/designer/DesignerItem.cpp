/*
 * A label that draws one cheque item over the cheque picture and lets the left mouse button move
 * it, or resize it from an edge or corner. A press stores the grabbed edges, the global mouse
 * position and the geometry. Each later move rebuilds the box from those stored values, not from
 * the previous move, so small steps add up to no drift. Release ends the drag. The item emits
 * pressed on a press, geometryEdited when its box really changed and hovered on every move.
 * setItemFont and applyLook set its font, text colour and alignment; setBackColor sets its fill.
 */
#include "DesignerItem.h"

#include "cheque/ChequeColor.h"
#include "cheque/DesignerMetrics.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// Edge grab zone and selection handle side, at most 4 pixels.
constexpr int kHandleSize = 4;
// A resize never makes the box narrower or shorter than 1 pixel.
constexpr int kMinimumSide = 1;

} // namespace

DesignerItem::DesignerItem(ChequeItemKind kind, QWidget *parent)
    : QLabel(parent)
    , m_kind(kind)
    , m_backColor(ChequeColor::kNoColor)
{
    setObjectName(name());
    setMouseTracking(true);
    // Only the amount in words is not wrapped by the label; every other item wraps at its width.
    setWordWrap(kind != ChequeItemKind::AmountWords);
    // The perforation amount is laid out left to right; all other items right to left.
    setLayoutDirection(kind == ChequeItemKind::PerforationAmount ? Qt::LeftToRight : Qt::RightToLeft);
    setAutoFillBackground(false);
    applyLook();
}

void DesignerItem::setItemFont(const ItemFont &font)
{
    m_font = font;
    applyLook();
}

void DesignerItem::setBackColor(qint64 code)
{
    m_backColor = code;
    update();
}

void DesignerItem::setSelected(bool selected)
{
    // An unchanged state skips the repaint.
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void DesignerItem::applyLook()
{
    setFont(DesignerMetrics::font(m_font.name, m_font.size, m_font.bold));
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, ChequeColor::textColor(m_font.color));
    setPalette(colours);
    // The amount in words is centred vertically; every other item starts at its top.
    const Qt::Alignment vertical = m_kind == ChequeItemKind::AmountWords ? Qt::AlignVCenter : Qt::AlignTop;
    // The side as seen on the screen, whatever the direction of the text: a
    // label would otherwise take the leading side from its text, so digits in
    // a right-to-left item would stand on the other side.
    const Qt::Alignment side = m_font.alignment == VisualSide::Center ? Qt::Alignment(Qt::AlignHCenter)
        : m_font.alignment == VisualSide::Left                        ? Qt::AlignLeft | Qt::AlignAbsolute
                                                                      : Qt::AlignRight | Qt::AlignAbsolute;
    setAlignment(side | vertical);
    update();
}

Qt::Edges DesignerItem::edgesAt(QPoint pos) const
{
    // Small boxes keep an inside to grab; a box of a few pixels is all edge.
    const int reachX = std::clamp(width() / 4, 1, kHandleSize);
    const int reachY = std::clamp(height() / 4, 1, kHandleSize);
    Qt::Edges edges;
    if (pos.x() < reachX)
        edges |= Qt::LeftEdge;
    else if (pos.x() >= width() - reachX)
        edges |= Qt::RightEdge;
    if (pos.y() < reachY)
        edges |= Qt::TopEdge;
    else if (pos.y() >= height() - reachY)
        edges |= Qt::BottomEdge;
    return edges;
}

Qt::CursorShape DesignerItem::cursorFor(Qt::Edges edges) const
{
    const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
    const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
    // Top-left and bottom-right corners take the falling diagonal cursor, the other two corners
    // the rising one.
    if (horizontal && vertical)
        return edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge) ? Qt::SizeFDiagCursor
                                                                                                  : Qt::SizeBDiagCursor;
    if (horizontal)
        return Qt::SizeHorCursor;
    if (vertical)
        return Qt::SizeVerCursor;
    // Only the cursor differs for Slashes; a drag from its inside still translates it on both
    // axes.
    return m_kind == ChequeItemKind::Slashes ? Qt::SizeHorCursor : Qt::SizeAllCursor;
}

void DesignerItem::paintEvent(QPaintEvent *event)
{
    {
        // This painter is closed by its scope before QLabel::paintEvent opens its own, since a
        // widget takes one active painter at a time.
        QPainter painter(this);
        const QColor fill = ChequeColor::toQColor(m_backColor);
        // With autoFillBackground off, an invalid colour leaves the item see-through.
        if (fill.isValid())
            painter.fillRect(rect(), fill);
    }
    QLabel::paintEvent(event);
    if (!m_selected)
        return;
    QPainter painter(this);
    painter.setPen(QPen(Qt::red, 1));
    painter.setBrush(Qt::NoBrush);
    // Shrunk by one pixel so the 1-pixel outline stays inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const int w = width();
    const int h = height();
    // A 3-pixel-high item gets 3-pixel handles; a 100-pixel width with 4-pixel handles centres the
    // middle ones at x 48.
    const int s = std::min({kHandleSize, w, h});
    const int midX = (w - s) / 2;
    const int midY = (h - s) / 2;
    for (const QPoint corner : {QPoint(0, 0), QPoint(midX, 0), QPoint(w - s, 0), QPoint(0, midY), QPoint(w - s, midY),
                                QPoint(0, h - s), QPoint(midX, h - s), QPoint(w - s, h - s)})
        painter.fillRect(QRect(corner, QSize(s, s)), Qt::red);
}

void DesignerItem::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(event);
        return;
    }
    m_dragging = true;
    // The edges are fixed at the press, so a drag begun on an edge keeps resizing even once the
    // mouse leaves that edge.
    m_dragEdges = edgesAt(event->position().toPoint());
    m_pressGlobal = event->globalPosition().toPoint();
    m_pressGeometry = geometry();
    event->accept();
    emit pressed(this);
}

void DesignerItem::mouseMoveEvent(QMouseEvent *event)
{
    // With no left-button drag in progress, the move only updates the cursor for the edge under
    // the mouse.
    if (!m_dragging || !(event->buttons() & Qt::LeftButton)) {
        setCursor(cursorFor(edgesAt(event->position().toPoint())));
        emit hovered(this);
        return;
    }
    // Global positions are used because the item moves under the mouse while dragged, which would
    // shift local coordinates.
    const QPoint delta = event->globalPosition().toPoint() - m_pressGlobal;
    QRect box = m_pressGeometry;
    if (!m_dragEdges) {
        box.translate(delta);
    } else {
        if (m_dragEdges & Qt::LeftEdge)
            box.setLeft(std::min(box.left() + delta.x(), box.right() + 1 - kMinimumSide));
        if (m_dragEdges & Qt::RightEdge)
            box.setRight(std::max(box.right() + delta.x(), box.left() + kMinimumSide - 1));
        if (m_dragEdges & Qt::TopEdge)
            box.setTop(std::min(box.top() + delta.y(), box.bottom() + 1 - kMinimumSide));
        if (m_dragEdges & Qt::BottomEdge)
            box.setBottom(std::max(box.bottom() + delta.y(), box.top() + kMinimumSide - 1));
    }
    event->accept();
    // An unchanged box emits nothing.
    if (box != geometry()) {
        setGeometry(box);
        emit geometryEdited(this);
    }
    emit hovered(this);
}

void DesignerItem::mouseReleaseEvent(QMouseEvent *event)
{
    // Only the left button's release ends the drag that its press began.
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    event->accept();
}
