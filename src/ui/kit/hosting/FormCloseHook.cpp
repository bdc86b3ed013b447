#include "FormCloseHook.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QWidget>

FormCloseHook::FormCloseHook(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    window->installEventFilter(this);
}

bool FormCloseHook::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || event->type() != QEvent::Close || m_delivering || !handler)
        return QObject::eventFilter(watched, event);

    // The window's own close query has to run before the handler, so the
    // event is delivered to it here and the outcome looked at afterwards.
    QPointer<QWidget> window = m_window;
    {
        // Reset even when the close query throws, or the hook would let
        // every later close pass without its handler.
        const QPointer<FormCloseHook> self = this;
        m_delivering = true;
        const auto reset = qScopeGuard([&] {
            if (self)
                m_delivering = false;
        });
        QCoreApplication::sendEvent(watched, event);
    }
    if (!window || !event->isAccepted())
        return true;

    CloseAction action = caHide;
    const CloseEvent run = handler; // the handler may replace itself
    run(window, action);
    if (!window)
        return true;
    if (action == caNone) {
        event->ignore();
    } else if (action == caFree) {
        window->hide();
        window->deleteLater();
    }
    return true;
}

void SetCloseHandler(QWidget *window, CloseEvent handler)
{
    auto *hook = window->findChild<FormCloseHook *>(QString(), Qt::FindDirectChildrenOnly);
    if (!hook)
        hook = new FormCloseHook(window);
    hook->handler = std::move(handler);
}

CloseEvent CloseHandler(QWidget *window)
{
    const auto *hook = window->findChild<FormCloseHook *>(QString(), Qt::FindDirectChildrenOnly);
    return hook ? hook->handler : CloseEvent();
}
