#pragma once

#include "shell/KeyCommandReceiver.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidget>

// A working window as the register windows are built: two editors, a grid,
// an exit button, a close query that can refuse, a Ctrl+S shortcut of its
// own, and a key handler reached through the key names.
class HostedTestWindow : public QWidget
{
public:
    explicit HostedTestWindow(const QString &caption)
        : first(new QLineEdit(this))
        , second(new QLineEdit(this))
        , grid(new QTableWidget(2, 2, this))
        , exitButton(new QPushButton(u"خروج"_qs, this))
        , saveAction(new QAction(this))
    {
        setWindowTitle(caption);
        for (int row = 0; row < grid->rowCount(); ++row) {
            for (int column = 0; column < grid->columnCount(); ++column)
                grid->setItem(row, column, new QTableWidgetItem);
        }
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(first);
        layout->addWidget(second);
        layout->addWidget(grid);
        layout->addWidget(exitButton);
        connect(exitButton, &QPushButton::clicked, this, &QWidget::close);

        saveAction->setShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_S));
        saveAction->setShortcutContext(Qt::WindowShortcut);
        addAction(saveAction);
        connect(saveAction, &QAction::triggered, this, [this] { ++shortcutHits; });

        auto *receiver = new TKeyCommandReceiver(this, [this](QKeyEvent *key) { FormKeyDown(key); });
        receiver->setPassOn([this](const QString &name) {
            names.append(name);
            return false;
        });
    }

    QLineEdit *first;
    QLineEdit *second;
    QTableWidget *grid;
    QPushButton *exitButton;
    QAction *saveAction;

    QStringList names;                 // every key name received
    QList<QKeyCombination> strokes;    // what reached the key handler
    int shortcutHits = 0;
    bool allowClose = true;
    int closeQueries = 0;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        ++closeQueries;
        event->setAccepted(allowClose);
    }

private:
    void FormKeyDown(QKeyEvent *key)
    {
        strokes.append(key->keyCombination());
        if (key->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_F4))
            close();
    }
};
