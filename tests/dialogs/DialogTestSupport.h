#pragma once

#include "platform/fonts/FontSubstitutions.h"
#include "ui/kit/dialogs/MessDlgs.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// Every dialog test starts from the look the dialogs have before the program
// sets its own, with Tahoma and Verdana resolving to installed Persian fonts,
// and leaves no settings, help handler or queued answer behind.
class DialogTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        static const bool registered = (registerFontSubstitutions(), true);
        (void)registered;
    }

    void TearDown() override
    {
        MsgDlgSettings() = MessageDialogSettings{};
        setMsgDlgHelpHandler({});
        MsgDlgTesting::reset();
    }
};

// Runs `action` on the message window once it is shown modally, the way a
// person would answer it. Polling, not a fixed delay: the window appears when
// the event loop of the modal call starts.
inline void whenShown(std::function<void(MessageForm &form)> action)
{
    auto *timer = new QTimer;
    timer->setInterval(5);
    auto polls = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, polls, action] {
        auto *form = qobject_cast<MessageForm *>(QApplication::activeModalWidget());
        if (form && form->isVisible()) {
            timer->stop();
            timer->deleteLater();
            action(*form);
            return;
        }
        // A call that never shows its window would otherwise leave this
        // timer running for the rest of the program.
        if (++*polls > 2000) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no message window was shown";
        }
    });
    timer->start();
}

// What a modal call returns when the window was still open after the test's
// answer and the test had to close it.
inline constexpr int kStillOpen = -1;

// Closes a window the answer left open, so that a failing test ends instead of
// waiting for a person.
inline void closeIfStillOpen(MessageForm &form)
{
    if (form.isVisible())
        form.done(kStillOpen);
}
