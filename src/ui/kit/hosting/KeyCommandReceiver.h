#pragma once

#include <QKeyCombination>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

class QKeyEvent;

// The receiving end of WM_KEYCMD for a working window: it turns each key name
// back into a key stroke and runs the window's own key handler with it, so the
// toolbar shortcuts act the same whether the keys reach the window directly or
// through the main window. Every name is reported handled.
//
//   // in the bank register's constructor
//   new KeyCommandReceiver(this, [this](QKeyEvent *key) { FormKeyDown(key); });
//
// Without a key handler the stroke is sent to the window as an ordinary key
// press (not marked as typed by the user, so the main window does not take it
// for a new command key).
class KeyCommandReceiver : public QObject
{
    Q_OBJECT

public:
    using KeyHandler = std::function<void(QKeyEvent *key)>;
    using StrokeMap = std::optional<QKeyCombination> (*)(QStringView keyName);
    // Hands a name on, to the designer a register window hosts. Before the
    // window's own handler it returns true when it took the name (the
    // window's handler then does not run); after it the answer is not used.
    using PassOn = std::function<bool(const QString &keyName)>;
    enum class PassOnOrder {
        BeforeOwnHandler, // the definitions window: the designer takes the names
        AfterOwnHandler   // the issued-cheque register: acts, then hands on
    };

    // Watches `window` and lives as its child. `map` chooses the stroke table:
    // RegisterKeyStroke for the register windows, DesignerKeyStroke for the
    // designer.
    KeyCommandReceiver(QObject *window, KeyHandler handler = {}, StrokeMap map = nullptr);

    void setPassOn(PassOn passOn, PassOnOrder order = PassOnOrder::BeforeOwnHandler)
    {
        m_passOn = std::move(passOn);
        m_passOnOrder = order;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void receive(const QString &keyName);
    void runOwnHandler(const QString &keyName);

    QPointer<QObject> m_window;
    KeyHandler m_handler;
    StrokeMap m_map;
    PassOn m_passOn;
    PassOnOrder m_passOnOrder = PassOnOrder::BeforeOwnHandler;
};
