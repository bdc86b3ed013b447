#include "FormCloseHook.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

TFormCloseHook::TFormCloseHook(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    window->installEventFilter(this);
}

bool TFormCloseHook::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || event->type() != QEvent::Close || m_delivering || !handler)
        return QObject::eventFilter(watched, event);

    // The window's own close query has to run before the handler, so the
    // event is delivered to it here and the outcome looked at afterwards.
    QPointer<QWidget> window = m_window;
    m_delivering = true;
    QCoreApplication::sendEvent(watched, event);
    if (!window)
        return true;
    m_delivering = false;
    if (!event->isAccepted())
        return true;

    TCloseAction action = caHide;
    const TCloseEvent run = handler; // the handler may replace itself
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

void SetCloseHandler(QWidget *window, TCloseEvent handler)
{
    auto *hook = window->findChild<TFormCloseHook *>(QString(), Qt::FindDirectChildrenOnly);
    if (!hook)
        hook = new TFormCloseHook(window);
    hook->handler = std::move(handler);
}

TCloseEvent CloseHandler(QWidget *window)
{
    const auto *hook = window->findChild<TFormCloseHook *>(QString(), Qt::FindDirectChildrenOnly);
    return hook ? hook->handler : TCloseEvent();
}
