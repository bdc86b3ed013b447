#pragma once

#include <QObject>

#include <functional>

class QWidget;

// What becomes of a window that has agreed to close: nothing (it stays open),
// hidden, or destroyed once its close handler has returned.
enum CloseAction { caNone, caHide, caFree };

// A window's close handler: runs after the window's own close query agreed,
// and may change the action.
using CloseEvent = std::function<void(QWidget *sender, CloseAction &action)>;

// Gives any widget a replaceable close handler, so that the window that hosts
// it (the main window for its working windows and the tip of the day) learns
// that it closed itself and can free it together with its tab page. The
// widget's own closeEvent runs first and may refuse; the handler runs only
// when it agreed.
//
//   SetCloseHandler(window, [this](QWidget *w, CloseAction &a) { TabFormClose(w, a); });
//   const CloseEvent kept = CloseHandler(window);
//   SetCloseHandler(window, {});   // closes without the handler
class FormCloseHook : public QObject
{
    Q_OBJECT

public:
    explicit FormCloseHook(QWidget *window);

    CloseEvent handler;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    bool m_delivering = false;
};

// Installs `handler` as the close handler of `window`; an empty handler
// removes it.
void SetCloseHandler(QWidget *window, CloseEvent handler);
// The close handler of `window`; empty when it has none.
CloseEvent CloseHandler(QWidget *window);
