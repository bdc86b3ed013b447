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
//   new TKeyCommandReceiver(this, [this](QKeyEvent *key) { FormKeyDown(key); });
//
// Without a key handler the stroke is sent to the window as an ordinary key
// press (not marked as typed by the user, so the main window does not take it
// for a new command key).
class TKeyCommandReceiver : public QObject
{
    Q_OBJECT

public:
    using KeyHandler = std::function<void(QKeyEvent *key)>;
    using StrokeMap = std::optional<QKeyCombination> (*)(QStringView keyName);
    // Sees every name first; returns true when it dealt with the name itself
    // (a register window passing names on to the designer it hosts).
    using PassOn = std::function<bool(const QString &keyName)>;

    // Watches `window` and lives as its child. `map` chooses the stroke table:
    // RegisterKeyStroke for the register windows, DesignerKeyStroke for the
    // designer.
    TKeyCommandReceiver(QObject *window, KeyHandler handler = {}, StrokeMap map = nullptr);

    void setPassOn(PassOn passOn) { m_passOn = std::move(passOn); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void receive(const QString &keyName);

    QPointer<QObject> m_window;
    KeyHandler m_handler;
    StrokeMap m_map;
    PassOn m_passOn;
};
