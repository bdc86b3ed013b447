#pragma once

// The fixture of the register windows' tests: a fresh program folder with
// the data module logged in as admin, today fixed at 1403/05/12, the message
// boxes answered by the test, and the window opened as the main window docks
// it (shown, then its show step).

#include "PreviewProbe.h"
#include "TestDatabaseFolder.h"

#include "data/DataModule.h"
#include "desktop/KeyCommandEvent.h"
#include "platform/db/SqlDatabase.h"
#include "platform/notify/PlainMessage.h"
#include "texts/Clock.h"
#include "ui/kit/dialogs/MessDlgs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QPrintPreviewDialog>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

template <class Window>
class RegisterWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        Clock::setFixedToday(QDate(2024, 8, 2)); // 1403/05/12
        MsgDlgTesting::reset();
        setPlainMessageHandler([this](const QString &message) { m_plainMessages.append(message); });
        m_dm.emplace([](DataModule &dm) {
            dm.OpenDatabase();
            dm.setCurrentUser(u"admin"_qs);
        });
    }

    void TearDown() override
    {
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_dm.reset();
        MsgDlgTesting::reset();
        setPlainMessageHandler({});
        Clock::setFixedToday(QDate());
    }

    Window &open()
    {
        m_window = std::make_unique<Window>();
        m_window->resize(1000, 640);
        m_window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        m_window->runShowStep();
        return *m_window;
    }

    // A statement on a connection of its own, as another program would run it.
    void exec(const QString &sql)
    {
        SqlDatabase database;
        m_folder.open(database);
        database.execute(sql);
    }

    // Sends a key name as the main window does.
    void command(const QString &name) { ASSERT_TRUE(SendKeyCommand(m_window.get(), name)); }

    // Runs `action` and tells whether it opened the print preview (closed
    // again at once).
    static bool opensPreview(const std::function<void()> &action) { return OpensPrintPreview(action); }

    // The texts of the message boxes shown since the last call.
    QStringList shownTexts()
    {
        QStringList texts;
        for (const auto &shown : MsgDlgTesting::takeShownMessages())
            texts.append(shown.text);
        return texts;
    }

    TestDatabaseFolder m_folder;
    std::optional<DataModule> m_dm;
    std::unique_ptr<Window> m_window;
    QStringList m_plainMessages;
};
