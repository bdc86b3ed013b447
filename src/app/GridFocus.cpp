#include "GridFocus.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QWidget>

namespace {

bool isGrid(const QWidget *widget)
{
    return qobject_cast<const QAbstractItemView *>(widget) != nullptr;
}

// Cell editors are children of the view's viewport.
bool isCellEditor(const QWidget *widget)
{
    if (!widget || !widget->parentWidget())
        return false;
    const QWidget *parent = widget->parentWidget();
    if (isGrid(parent))
        return true;
    const auto *view = qobject_cast<const QAbstractItemView *>(parent->parentWidget());
    return view && view->viewport() == parent;
}

} // namespace

bool IsGridFocused()
{
    const QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return false;
    return isGrid(focus) || isCellEditor(focus) || isCellEditor(focus->parentWidget());
}

void FocusNextControl(QWidget *from, QWidget *scope)
{
    if (!from)
        return;
    if (!scope)
        scope = from->window();
    // The focus chain runs through the whole top-level window; following it
    // round and keeping to the scope wraps inside the scope.
    for (QWidget *next = from->nextInFocusChain(); next && next != from; next = next->nextInFocusChain()) {
        const bool takesTab = (next->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
        if (takesTab && (next == scope || scope->isAncestorOf(next)) && next->isEnabled()
            && next->isVisibleTo(scope->window()) && !next->focusProxy()) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}
