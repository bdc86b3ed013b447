#pragma once

#include "ui/kit/hosting/HostedWindow.h"
#include "ui/kit/hosting/KeyCommandReceiver.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <stdexcept>

// A working window as the register windows are built: editors, a grid, an
// exit button, a show step, a close query that can refuse, a Ctrl+S shortcut
// of its own, and a key handler reached through the key names. Each of its
// steps can be made to fail with an error.
class HostedTestWindow : public HostedWindow
{
public:
    explicit HostedTestWindow(const QString &caption)
        : first(new QLineEdit(this))
        , second(new QLineEdit(this))
        , grid(new QTableWidget(2, 2, this))
        , exitButton(new QPushButton(u"خروج"_qs, this))
        , last(new QLineEdit(this))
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
        layout->addWidget(last);
        connect(exitButton, &QPushButton::clicked, this, &QWidget::close);

        saveAction->setShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_S));
        saveAction->setShortcutContext(Qt::WindowShortcut);
        addAction(saveAction);
        connect(saveAction, &QAction::triggered, this, [this] { ++shortcutHits; });

        auto *receiver = new KeyCommandReceiver(this, [this](QKeyEvent *key) { FormKeyDown(key); });
        receiver->setPassOn([this](const QString &name) {
            names.append(name);
            return false;
        });
    }

    QLineEdit *first;
    QLineEdit *second;
    QTableWidget *grid;
    QPushButton *exitButton;
    QLineEdit *last;
    QAction *saveAction;

    QStringList names;              // every key name received
    QList<QKeyCombination> strokes; // what reached the key handler
    int shortcutHits = 0;
    bool allowClose = true;
    int closeQueries = 0;
    int showSteps = 0;
    QString topic;

    // Steps that fail with this error, and a show step that closes the window.
    bool failShowStep = false;
    bool failCloseQuery = false;
    bool failKeyHandler = false;
    bool closeInShowStep = false;
    static inline const QString FailureText = u"خطاي آزمايشي پنجره"_qs;

    QString helpTopic() const override { return topic; }

protected:
    void FormShow() override
    {
        ++showSteps;
        if (failShowStep)
            throw std::runtime_error(FailureText.toStdString());
        if (closeInShowStep)
            close();
    }

    void closeEvent(QCloseEvent *event) override
    {
        ++closeQueries;
        if (failCloseQuery)
            throw std::runtime_error(FailureText.toStdString());
        event->setAccepted(allowClose);
    }

private:
    void FormKeyDown(QKeyEvent *key)
    {
        strokes.append(key->keyCombination());
        if (failKeyHandler)
            throw std::runtime_error(FailureText.toStdString());
        if (key->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_F4))
            close();
    }
};
