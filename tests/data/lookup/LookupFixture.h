#pragma once

// A fresh copy of the delivered database, with banks, and the lookup window
// driven as a person drives it while ShowLookup runs it modally.

#include "TestDatabaseFolder.h"

#include "data/DataModule.h"
#include "platform/notify/PlainMessage.h"
#include "ui/kit/dialogs/MessDlgs.h"
#include "ui/kit/lookup/LookupWindow.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

class LookupFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        dm.OpenDatabase();
        // Bank 2 is not active: the delivered lookup leaves it out.
        dm.Connection().execute(u"insert into bank (bank_code, bank_name, active) values "
                                "(1, 'ملت', 1), (2, 'ملي', 0), (3, 'صادرات', 1), (7, 'تجارت', 1), "
                                "(8, 'کشاورزي', 1), (9, 'مسکن', 1)"_qs);
        m_previousPlain = setPlainMessageHandler([this](const QString &message) { plainMessages.append(message); });
    }

    void TearDown() override
    {
        setPlainMessageHandler(m_previousPlain);
        MsgDlgTesting::reset();
    }

    // Runs `act` on the lookup window once it shows (ShowLookup runs it
    // modally); counts the windows that showed.
    // The returned timer may be deleted to stop waiting.
    QTimer *whenShown(std::function<void(LookupWindow &)> act)
    {
        auto *timer = new QTimer;
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, timer, [this, timer, act] {
            auto *window = qobject_cast<LookupWindow *>(QApplication::activeModalWidget());
            if (!window || !window->isVisible())
                return;
            timer->stop();
            timer->deleteLater();
            ++windowsShown;
            act(*window);
        });
        timer->start();
        return timer;
    }

    TestDatabaseFolder folder;
    DataModule dm;
    QStringList plainMessages;
    int windowsShown = 0;

private:
    PlainMessageHandler m_previousPlain;
};
