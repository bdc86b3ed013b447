#pragma once

#include <QObject>

#include <functional>

class QWidget;

// What becomes of a window that has agreed to close: nothing (it stays open),
// hidden, or destroyed once its close handler has returned.
enum TCloseAction { caNone, caHide, caFree };

// A window's close handler: runs after the window's own close query agreed,
// and may change the action.
using TCloseEvent = std::function<void(QWidget *sender, TCloseAction &action)>;

// Gives any widget a replaceable close handler, so that the window that hosts
// it (the main window for its working windows and the tip of the day) learns
// that it closed itself and can free it together with its tab page. The
// widget's own closeEvent runs first and may refuse; the handler runs only
// when it agreed.
//
//   SetCloseHandler(window, [this](QWidget *w, TCloseAction &a) { TabFormClose(w, a); });
//   const TCloseEvent kept = CloseHandler(window);
//   SetCloseHandler(window, {});   // closes without the handler
class TFormCloseHook : public QObject
{
    Q_OBJECT

public:
    explicit TFormCloseHook(QWidget *window);

    TCloseEvent handler;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    bool m_delivering = false;
};

// Installs `handler` as the close handler of `window`; an empty handler
// removes it.
void SetCloseHandler(QWidget *window, TCloseEvent handler);
// The close handler of `window`; empty when it has none.
TCloseEvent CloseHandler(QWidget *window);
