#pragma once

#include "cheque/ChequeDef.h"
#include "cheque/ItemFont.h"

#include <QLabel>
#include <QPoint>
#include <QRect>

// One printed item on the designer's canvas: a text box of fixed size that
// the user moves by dragging it and resizes by dragging its edges and
// corners, in whole pixels. Its frame is invisible until it is selected; the
// selected item shows a red frame of 1 pixel with handles on its corners and
// edges. Its clicks still reach the designer (pressed) while it is movable.
class DesignerItem : public QLabel
{
    Q_OBJECT

public:
    DesignerItem(ChequeItemKind kind, QWidget *parent);

    ChequeItemKind kind() const { return m_kind; }
    QString name() const { return ChequeItemNamesOf(m_kind).designerName.toString(); }

    // Face, size, bold, side and text colour, as the font text describes them.
    const ItemFont &itemFont() const { return m_font; }
    void setItemFont(const ItemFont &font);

    // The fill as a colour code; "no colour" leaves the box transparent.
    qint64 backColor() const { return m_backColor; }
    void setBackColor(qint64 code);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    // The part of the box a press at `pos` drags: the edges it lies near,
    // none of them for the inside (the whole box moves).
    Qt::Edges edgesAt(QPoint pos) const;

signals:
    void pressed(DesignerItem *item);
    // The box was moved or resized by the mouse.
    void geometryEdited(DesignerItem *item);
    // The pointer moved over the box, without a button or while dragging.
    void hovered(DesignerItem *item);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void applyLook();
    Qt::CursorShape cursorFor(Qt::Edges edges) const;

    ChequeItemKind m_kind;
    ItemFont m_font;
    qint64 m_backColor = 0;
    bool m_selected = false;

    bool m_dragging = false;
    Qt::Edges m_dragEdges;
    QPoint m_pressGlobal;
    QRect m_pressGeometry;
};
