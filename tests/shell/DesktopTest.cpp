// What only a real window manager shows: which window is above which, where
// the keyboard is after the start, the main window's size when un-maximised,
// and the screen filled where no manager maximises.

#include "DesktopSession.h"
#include "ShellTestSupport.h"

#include "app/MainWindow.h"
#include "app/WindowManager.h"
#include "ui/users/PasswordChangeDialog.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>

QString desktopSkipReason();
QString desktopFailure();

namespace {

// Where `window` stands in the window manager's stacking order (higher is
// above); -1 when it is not managed.
int stackingIndex(const QWidget *window)
{
    return int(DesktopSession::stackingOrder().indexOf(quint64(window->winId())));
}

bool isAbove(const QWidget *upper, const QWidget *lower)
{
    const int up = stackingIndex(upper);
    const int low = stackingIndex(lower);
    return up >= 0 && low >= 0 && up > low;
}

} // namespace

class DesktopTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        if (!desktopSkipReason().isEmpty())
            GTEST_SKIP() << desktopSkipReason().toStdString();
        ASSERT_TRUE(desktopFailure().isEmpty()) << desktopFailure().toStdString();
        ShellFixture::SetUp();
    }

    void TearDown() override
    {
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (desktopSkipReason().isEmpty() && desktopFailure().isEmpty())
            ShellFixture::TearDown();
    }

    // Starts the main window as the program does and waits for the tip.
    MainWindow &startMain()
    {
        m_window = std::make_unique<MainWindow>();
        m_window->showMaximisedOnScreen();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        return *m_window;
    }

    // Runs `whileOpen` once the modal window opened by `open` is up and
    // managed, then closes it.
    void withModal(const std::function<void()> &open, const std::function<void(QWidget *modal)> &whileOpen)
    {
        bool ran = false;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (ran || !modal || stackingIndex(modal) < 0)
                return;
            ran = true;
            poll.stop();
            whileOpen(modal);
            modal->close();
        });
        poll.start();
        open();
        EXPECT_TRUE(ran);
    }

    std::unique_ptr<MainWindow> m_window;
};

TEST_F(DesktopTest, TheTipHasTheKeyboardAndStaysBelowTheModalWindows)
{
    MainWindow &main = startMain();
    QPointer<TipWindow> tip = main.tipWindow();
    ASSERT_FALSE(tip.isNull());

    // After the start the tip is above the main window and has the keyboard.
    EXPECT_TRUE(QTest::qWaitFor([&] { return tip->isActiveWindow() && isAbove(tip, &main); }, 15000));
    EXPECT_TRUE(tip->isAncestorOf(QApplication::focusWidget()));

    // The password change and a message box open above it, and take the
    // keyboard from it.
    const auto checkAboveTip = [&](QWidget *modal) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return isAbove(modal, tip) && modal->isActiveWindow(); }, 15000))
            << "stacking " << stackingIndex(modal) << " over " << stackingIndex(tip);
    };
    withModal([&] { main.ShowPasswordChange(); }, checkAboveTip);
    withModal([&] { MsgDlg(u"پيام آزمايشي"_qs, mtInformation, {mbOK}, 0); }, checkAboveTip);

    // Still there, and Esc closes it.
    ASSERT_FALSE(tip.isNull());
    tip->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == tip; }, 15000));
    QTest::keyClick(tip->focusWidget() ? tip->focusWidget() : tip.data(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return tip.isNull() || !tip->isVisible(); }, 15000));
}

TEST_F(DesktopTest, UnMaximisedTheMainWindowFitsTheScreenCentred)
{
    MainWindow &main = startMain();
    const QRect available = main.screen()->availableGeometry();
    EXPECT_TRUE(QTest::qWaitFor([&] { return main.frameGeometry().width() >= available.width() - 2; }, 15000));

    main.showNormal();
    EXPECT_TRUE(QTest::qWaitFor([&] { return main.frameGeometry().width() < available.width() - 20; }, 15000));
    const QRect frame = main.frameGeometry();
    EXPECT_TRUE(available.contains(frame))
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    EXPECT_LE((frame.center() - available.center()).manhattanLength(), 40);
}

TEST_F(DesktopTest, WithoutAWindowManagerTheMainWindowFillsTheScreen)
{
    EXPECT_TRUE(WindowManagerRunning());
    desktop().stopWindowManager();
    ASSERT_TRUE(QTest::qWaitFor([] { return !WindowManagerRunning(); }, 15000));

    MainWindow &main = startMain();
    const QRect available = main.screen()->availableGeometry();
    EXPECT_TRUE(QTest::qWaitFor([&] { return main.geometry() == available; }, 15000))
        << main.geometry().width() << "x" << main.geometry().height();
}
