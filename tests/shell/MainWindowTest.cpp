// The main window as a person uses it: start-up steps, working windows on
// tabs, the two ways of closing them, the key names, the help tab and the
// buttons of the bottom panel.

#include "HostedTestWindow.h"
#include "ShellTestSupport.h"

#include "app/HelpBrowser.h"
#include "app/MainWindow.h"
#include "app/PageControl.h"
#include "app/TabSheet.h"
#include "desktop/ChmArchive.h"
#include "desktop/HelpTopics.h"
#include "desktop/KeyCommandEvent.h"
#include "platform/db/SqlQuery.h"
#include "texts/Clock.h"
#include "texts/SolarHijri.h"
#include "ui/accounts/BankAccountsWindow.h"
#include "ui/accounts/CashFlowWindow.h"
#include "ui/accounts/ChequeBooksWindow.h"
#include "ui/accounts/DueChequesWindow.h"
#include "ui/printing/BatchPrintDialog.h"
#include "ui/printing/InstalmentDialog.h"
#include "ui/printing/PrintLogWindow.h"
#include "ui/printing/PrinterCalibrationWindow.h"
#include "ui/safety/BackupsWindow.h"
#include "ui/update/ProgressWindow.h"
#include "ui/users/PasswordChangeDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <memory>

namespace {

// Delivers every pending deleteLater request at once, so a QPointer to a window that closed itself
// turns null without going back to the event loop. Tests call it after a close to prove the window
// was freed.
void processDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Records the key presses that reach a widget past the main window's preview.
class KeyRecorder : public QObject
{
public:
    // The recorder is not the target's child and lives on the test's stack. Qt removes an event
    // filter when its object is destroyed, so nothing outlives the test.
    explicit KeyRecorder(QObject *target) { target->installEventFilter(this); }
    // Key codes in the order they arrived, Shift and Control left out.
    QList<int> keys;

protected:
    // Returns false for every event, so recording never changes what the target does with a key.
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The modifier keys themselves name no command and pass.
        if (event->type() != QEvent::KeyPress)
            return false;
        // The cast is valid only because the type was checked as KeyPress just above.
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Shift && key->key() != Qt::Key_Control)
            keys.append(key->key());
        return false;
    }
};

} // namespace

// Builds the main window lazily through window(), so a test can change the database or the program
// folder before the window exists and starts. The database, folder, message and site helpers used
// below come from ShellFixture.
class MainWindowTest : public ShellFixture
{
protected:
    // The main window goes first, then the deferred deletes it scheduled are run. This way its
    // working windows and tip are freed before the base fixture tears down what they use.
    void TearDown() override
    {
        m_window.reset();
        processDeferredDeletes();
        ShellFixture::TearDown();
    }

    // After m_window.reset(), the next call builds a fresh MainWindow. That is how a test runs the
    // start again, as the run-counter loop does for each value.
    MainWindow &window()
    {
        if (!m_window)
            m_window = std::make_unique<MainWindow>();
        return *m_window;
    }

    // Shows the main window as the program does, then gives it the keyboard
    // (the tip of the day takes it first).
    void start()
    {
        window().show();
        // A fatal assertion here ends only this helper, not the calling test; the test goes on and
        // fails at its own checks.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
        // The tip is null when the start stopped early, for example without cheque.db or with a
        // bad run counter, so it is waited for only when it exists.
        if (window().tipWindow()) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(window().tipWindow()));
        }
        activateMain();
    }

    // The main window itself, not the tip on it: a window counts as active
    // for Qt while one of its dialogs has the keyboard.
    void activateMain()
    {
        // Without this the tip keeps the keyboard, and keys sent by a test would go to the tip
        // instead of the working window.
        window().activateWindow();
        // qWaitFor polls with the event loop running until the main window itself is active. It
        // returns false after its default timeout, which fails the assertion.
        ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == &window(); }));
    }

    // Makes `windowName`'s navigation item open a HostedTestWindow and
    // presses the item.
    HostedTestWindow *open(const QString &windowName, const QString &caption = u"بانک"_qs,
                           std::function<void(HostedTestWindow *)> prepare = {})
    {
        // Replaces any earlier factory for this name. Caption and prepare are captured by value
        // because the factory runs later, at the click. Each window it builds is recorded in
        // m_created.
        window().setWorkingWindowFactory(windowName, [this, caption, prepare] {
            auto *created = new HostedTestWindow(caption);
            if (prepare)
                prepare(created);
            m_created.append(created);
            return created;
        });
        // A second click on an item whose page is already open builds nothing and only activates
        // that page, as ChoosingAnItemTwiceOpensOnePage checks.
        QTest::mouseClick(window().navigationItem(windowName), Qt::LeftButton);
        // Returns the last window built, which is the earlier one if this click built none. It
        // returns null if nothing was ever built. Entries are QPointer, so a freed window reads as
        // null here too.
        return m_created.isEmpty() ? nullptr : static_cast<HostedTestWindow *>(m_created.last().data());
    }

    // Page names in tab order, for example {"main", "frmBank"} after opening the bank window.
    QStringList pageNames()
    {
        QStringList names;
        for (int i = 0; i < window().pageControl()->count(); ++i)
            names.append(window().pageControl()->page(i)->name());
        return names;
    }
    // Dereferences the active page unchecked, so it needs a page control with at least one page.
    QString activePageName() { return window().pageControl()->activePage()->name(); }

    // Returns the close button of the tab at index, or nullptr when that tab has none; tests use
    // nullptr to mean "no close button".
    QWidget *closeButton(int index)
    {
        QTabBar *bar = window().pageControl()->tabBar();
        // The close button sits on the left or the right of a tab depending on the style. The side
        // is asked of the style so the lookup finds the button under any style.
        const auto side =
            QTabBar::ButtonPosition(bar->style()->styleHint(QStyle::SH_TabBar_CloseButtonPosition, nullptr, bar));
        return bar->tabButton(index, side);
    }
    void pressCloseButton()
    {
        // qobject_cast gives nullptr when the current tab has no button, and the assertion below
        // then ends the helper without clicking.
        auto *button = qobject_cast<QAbstractButton *>(closeButton(window().pageControl()->currentIndex()));
        ASSERT_NE(button, nullptr);
        button->click();
    }

    // ActivateTabByName returns false for a name no page has, so a misspelled page name fails
    // here.
    void activate(const QString &name) { ASSERT_TRUE(window().ActivateTabByName(name)); }

    std::unique_ptr<MainWindow> m_window;
    // Every window the factories built, in creation order. QPointer makes freed windows read as
    // null instead of dangling.
    QList<QPointer<QWidget>> m_created;
};

TEST_F(MainWindowTest, StartCountsTheRunSetsTheFoldersAndShowsTheTip)
{
    // The counter starts at 5, so one start must leave it at 6.
    execSql(u"update parameter set var_value = '5' where var_name = 'run_num'"_qs);
    start();

    EXPECT_EQ(selectValue(u"select var_value from parameter where var_name = 'run_num'"_qs).toString(), u"6"_qs);
    // The reports folder is the program folder plus "reports/", with the trailing slash.
    EXPECT_EQ(DM->ReportsFolder(), folder() + u"reports/"_qs);
    EXPECT_EQ(HelpFile(), folder() + u"Delvan_cheque.chm"_qs);
    EXPECT_EQ(window().windowTitle(), u"نرم افزار صدور چک"_qs);
    // The window starts maximized and right-to-left.
    EXPECT_TRUE(window().windowState().testFlag(Qt::WindowMaximized));
    EXPECT_EQ(window().layoutDirection(), Qt::RightToLeft);

    TipWindow *tip = window().tipWindow();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->isVisible());
    // Above the main window only, not above every other program.
    EXPECT_FALSE(tip->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The native window handle is checked so that transientParent can tie the tip to the main
    // window's handle.
    ASSERT_NE(tip->windowHandle(), nullptr);
    EXPECT_EQ(tip->windowHandle()->transientParent(), window().windowHandle());
    EXPECT_EQ(tip->windowModality(), Qt::NonModal);
    // A positive id shows that a tip was read from the database and shown.
    EXPECT_GT(tip->shownTipId(), 0);
    // A normal start raises no plain messages.
    EXPECT_TRUE(takePlainMessages().isEmpty());
}

TEST_F(MainWindowTest, StartEmptiesAndRemovesTheTempFolder)
{
    ASSERT_TRUE(QDir().mkpath(path(u"temp"_qs)));
    // Files with two extensions and one with none all go, together with the folder itself.
    for (const QString &name : {u"update.zip"_qs, u"update.bat"_qs, u"no_extension"_qs}) {
        QFile file(path(u"temp/"_qs + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    start();
    EXPECT_FALSE(QFileInfo::exists(path(u"temp"_qs)));
    EXPECT_TRUE(takePlainMessages().isEmpty());
}

// A scratch folder that cannot be removed is a warning: the rest of the start
// still runs, so the start is counted and the first-run notice comes to an end.
TEST_F(MainWindowTest, TempFolderThatStaysIsAWarningAndTheStartGoesOn)
{
    // A subfolder inside temp is what keeps temp from being removed in this test.
    ASSERT_TRUE(QDir().mkpath(path(u"temp/sub"_qs)));
    start();

    const QStringList messages = takePlainMessages();
    // Exactly one warning, naming the folder. The counter then reads 1, the first start counted on
    // the fixture's database.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(u"temp"_qs));
    EXPECT_EQ(selectValue(u"select var_value from parameter where var_name = 'run_num'"_qs).toString(), u"1"_qs);
    EXPECT_EQ(DM->ReportsFolder(), folder() + u"reports/"_qs);
    EXPECT_NE(window().tipWindow(), nullptr);
}

// Links are removed as links: nothing they point at is ever deleted.
TEST_F(MainWindowTest, TempFolderLinksAreRemovedWithoutFollowingThem)
{
    // A folder outside the program folder holding kept.txt and inside/kept.txt. These are the link
    // targets that must survive.
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString kept = elsewhere.filePath(u"kept.txt"_qs);
    {
        QFile file(kept);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir().mkpath(elsewhere.filePath(u"inside"_qs)));
    const QString keptInside = elsewhere.filePath(u"inside/kept.txt"_qs);
    ASSERT_TRUE(QFile::copy(kept, keptInside));

    // temp itself a link to another folder.
    ASSERT_TRUE(QFile::link(elsewhere.path(), path(u"temp"_qs)));
    start();
    // Neither the link nor anything else is left at the temp path.
    EXPECT_FALSE(QFileInfo(path(u"temp"_qs)).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(path(u"temp"_qs)));
    EXPECT_TRUE(QFileInfo::exists(kept));
    EXPECT_TRUE(QFileInfo::exists(keptInside));
    EXPECT_TRUE(takePlainMessages().isEmpty());
    // Ends the first program run before the second layout is built and started.
    m_window.reset();

    // temp a folder holding links to a file and to a folder.
    ASSERT_TRUE(QDir().mkpath(path(u"temp"_qs)));
    // One link to a file and one to a folder inside a real temp folder.
    ASSERT_TRUE(QFile::link(kept, path(u"temp/file_link"_qs)));
    ASSERT_TRUE(QFile::link(elsewhere.filePath(u"inside"_qs), path(u"temp/folder_link"_qs)));
    start();
    EXPECT_FALSE(QFileInfo::exists(path(u"temp"_qs)));
    EXPECT_TRUE(QFileInfo::exists(kept));
    EXPECT_TRUE(QFileInfo::exists(keptInside));
    EXPECT_TRUE(takePlainMessages().isEmpty());
}

TEST_F(MainWindowTest, RunCounterThatIsNoSaneCountStopsTheStartWithAMessage)
{
    // Three values the start refuses: one with a letter, a negative one and a very large one. The
    // next test shows 2147483647 is still accepted and counted, so the refusal limit lies between.
    for (const QString &value : {u"x5"_qs, u"-5"_qs, u"1000000000000000"_qs}) {
        execSql(u"update parameter set var_value = '"_qs + value + u"' where var_name = 'run_num'"_qs);
        // Each value needs a new start, so the earlier window is destroyed and window() builds
        // another.
        m_window.reset();
        start();

        const QStringList messages = takePlainMessages();
        ASSERT_EQ(messages.size(), 1) << value.toStdString();
        // The message quotes the bad value, the value stays as it was, and no reports folder or
        // tip is set, so the start stopped before those steps.
        EXPECT_TRUE(messages[0].contains(value)) << value.toStdString();
        EXPECT_EQ(selectValue(u"select var_value from parameter where var_name = 'run_num'"_qs).toString(), value);
        EXPECT_TRUE(DM->ReportsFolder().isEmpty());
        EXPECT_EQ(window().tipWindow(), nullptr);
    }
}

TEST_F(MainWindowTest, RunCounterCountsPastTheThirtyTwoBitRange)
{
    // 2147483647 is the largest 32-bit int. The stored count becomes 2147483648, so it is not kept
    // in a 32-bit int.
    execSql(u"update parameter set var_value = '2147483647' where var_name = 'run_num'"_qs);
    start();
    EXPECT_EQ(selectValue(u"select var_value from parameter where var_name = 'run_num'"_qs).toString(),
              u"2147483648"_qs);
    EXPECT_TRUE(takePlainMessages().isEmpty());
}

TEST_F(MainWindowTest, MissingDatabaseSaysSoAndEndsTheProcess)
{
    // Without cheque.db the start shows a message box. The prepared answer mrOk closes it without
    // a person.
    ASSERT_TRUE(QFile::remove(path(u"cheque.db"_qs)));
    MsgDlgTesting::setNextAnswer(mrOk);
    start();

    EXPECT_EQ(
        takeShownTexts(),
        QStringList{u"در مسيري که نرم افزار نصب شده است ، فايل cheque.db وجود ندارد ، نرم افزار قابل اجرا نيست"_qs});
    // One request to end the process, carrying 0. No tip and no site check follow.
    EXPECT_EQ(m_endRequests, QList<int>{0});
    EXPECT_EQ(window().tipWindow(), nullptr);
    EXPECT_EQ(window().siteCheck(), nullptr);
}

TEST_F(MainWindowTest, SiteIsCheckedOnceWhileTheWindowGoesOn)
{
    m_site.setStatus(0); // the site never answers
    start();

    ASSERT_NE(window().siteCheck(), nullptr);
    EXPECT_TRUE(window().siteCheck()->isRunning());
    // timerRan turns true only once the event loop has run, so the wait covers at least one turn
    // of the loop as well as the site request. It gives up after 3 s.
    bool timerRan = false;
    QTimer::singleShot(0, [&] { timerRan = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return timerRan && !m_site.requestedPaths().isEmpty(); }, 3000));
    EXPECT_NE(window().siteCheck(), nullptr) << "the check is still waiting for the site";
    // The site is asked exactly once, for one path.
    EXPECT_EQ(m_site.requestedPaths(), QStringList{u"/check_avail.html"_qs});
}

TEST_F(MainWindowTest, AnUnreadableDueChequeIsToldAndTheStartGoesOn)
{
    // A cheque due today whose amount is not whole Rials, written around the
    // program: the due notice says so and the site is still checked.
    SqlQuery bank(DM->Connection());
    // The cheque below refers to bank_id 1, so that bank row is written first.
    bank.prepare(u"insert into bank (bank_code, bank_name) values (1, 'x')"_qs);
    bank.exec();
    SqlQuery insert(DM->Connection());
    insert.prepare(u"insert into cheque_book (id, chq_no, with_date, chq_date, amount, vajh, bank_id) "
                   u"values ('140500001', '1', 1, :today, 12.5, 'x', 1)"_qs);
    // The due date is today's date in the Solar Hijri text form the table holds, which makes the
    // cheque due at this start.
    insert.bindValue(u":today"_qs, SolarHijri::ShamsiFromDate(Clock::today()));
    insert.exec();
    m_site.setStatus(0);
    start();

    auto *notice = window().findChild<QLabel *>(u"statusNotice"_qs);
    ASSERT_NE(notice, nullptr);
    // The notice names the cheque by its id.
    EXPECT_TRUE(notice->text().contains(u"140500001"_qs)) << notice->text().toStdString();
    EXPECT_NE(window().siteCheck(), nullptr);
    // The unreadable amount opens no message box.
    EXPECT_TRUE(takeShownTexts().isEmpty());
}

TEST_F(MainWindowTest, ChequesPrintedAndNotRegisteredAreToldOnceCountedBesideTheDueOnes)
{
    SqlQuery insert(DM->Connection());
    // One query object serves three statements; each prepare replaces the statement before it.
    insert.prepare(u"insert into bank (bank_code, bank_name) values (1, 'x'); "_qs);
    insert.exec();
    insert.prepare(u"insert into cheque_book (id, chq_no, with_date, chq_date, amount, vajh, bank_id) "
                   u"values ('140500001', '1', 1, '14990101', 1000, 'x', 1)"_qs);
    insert.exec();
    insert.prepare(u"insert into print_log (cheque_id, output, source, print_date, print_time) "
                   u"values ('140500001', 'x.pdf', 'designer', :date, '00:00:00')"_qs);
    // Printed three days ago, so more than 24 hours have passed since the print.
    insert.bindValue(u":date"_qs, SolarHijri::ShamsiFromDate(Clock::today().addDays(-3)));
    insert.exec();
    m_site.setStatus(0);
    start();

    auto *notice = window().findChild<QLabel *>(u"statusNotice"_qs);
    ASSERT_NE(notice, nullptr);
    const QString late = u"1 چک بيش از 24 ساعت پيش چاپ شده و هنوز در سامانه صياد ثبت نشده است."_qs;
    // The count of late prints can reach the notice after the start. This polls every 20 ms for
    // about 10 s until the notice ends with that sentence.
    for (int waited = 0; waited < 10000 && !notice->text().endsWith(late); waited += 20)
        QTest::qWait(20);
    EXPECT_TRUE(notice->text().endsWith(late)) << notice->text().toStdString();
    // The sentence about printed cheques is added after the due part; it does not replace it.
    EXPECT_TRUE(notice->text().contains(u"سررسيد"_qs)) << notice->text().toStdString();
}

TEST_F(MainWindowTest, NavigationItemsWithoutAWindowAreDisabled)
{
    const QStringList windows{u"frmBank"_qs, u"frmChequeDef"_qs, u"frmPay_chq"_qs};
    // Each item without a working-window factory is disabled.
    for (const QString &name : windows)
        EXPECT_FALSE(window().navigationItem(name)->isEnabled()) << name.toStdString();
    EXPECT_FALSE(window().onlineUpdateItem()->isEnabled());
    EXPECT_EQ(window().navigationItem(u"frmBank"_qs)->text(), u"بــــانــــک"_qs);
    EXPECT_EQ(window().navigationItem(u"frmChequeDef"_qs)->text(), u"تنظيم چک"_qs);
    EXPECT_EQ(window().navigationItem(u"frmPay_chq"_qs)->text(), u"صدور چک"_qs);
    EXPECT_EQ(window().onlineUpdateItem()->text(), u"بروز رساني اينترنتي"_qs);

    // Setting a factory enables only its own item; frmPay_chq stays disabled.
    window().setWorkingWindowFactory(u"frmBank"_qs, [] { return new QWidget; });
    EXPECT_TRUE(window().navigationItem(u"frmBank"_qs)->isEnabled());
    EXPECT_FALSE(window().navigationItem(u"frmPay_chq"_qs)->isEnabled());

    int updates = 0;
    // A click on a disabled widget does nothing, so the handler runs once only because setting it
    // enabled the update item.
    window().setOnlineUpdateHandler([&] { ++updates; });
    QTest::mouseClick(window().onlineUpdateItem(), Qt::LeftButton);
    EXPECT_EQ(updates, 1);
}

TEST_F(MainWindowTest, ChoosingAnItemTwiceOpensOnePage)
{
    start();
    HostedTestWindow *bank = open(u"frmBank"_qs);
    ASSERT_NE(bank, nullptr);
    // The main page stays first, and the new page becomes active.
    EXPECT_EQ(pageNames(), (QStringList{u"main"_qs, u"frmBank"_qs}));
    EXPECT_EQ(activePageName(), u"frmBank"_qs);
    // The tab shows the window's caption, and the window carries the item's name.
    EXPECT_EQ(window().pageControl()->tabText(1), u"بانک"_qs);
    EXPECT_EQ(bank->objectName(), u"frmBank"_qs);
    // The window is embedded in its page as a child, not shown as a window of its own. It receives
    // the command keys.
    EXPECT_FALSE(bank->isWindow());
    EXPECT_EQ(bank->parentWidget(), window().pageByName(u"frmBank"_qs));
    EXPECT_TRUE(bank->isVisible());
    EXPECT_EQ(window().keyReceiver(), bank);

    // Going back to main first shows that the second click re-activates the existing page.
    activate(u"main"_qs);
    QTest::mouseClick(window().navigationItem(u"frmBank"_qs), Qt::LeftButton);
    EXPECT_EQ(m_created.size(), 1);
    EXPECT_EQ(pageNames(), (QStringList{u"main"_qs, u"frmBank"_qs}));
    EXPECT_EQ(activePageName(), u"frmBank"_qs);
}

TEST_F(MainWindowTest, TabCaptionIsTheFirst25CharactersOfTheWindowCaption)
{
    start();
    const QString caption = u"چک هاي پرداختي سال مالي يکهزار و چهارصد و سه"_qs;
    // The caption must be longer than 25 characters for the cut to be visible.
    ASSERT_GT(caption.size(), 25);
    open(u"frmPay_chq"_qs, caption);
    EXPECT_EQ(window().pageControl()->tabText(1), caption.left(25));
}

TEST_F(MainWindowTest, OnlyTheActiveWorkingPageHasACloseButton)
{
    start();
    open(u"frmBank"_qs);
    open(u"frmChequeDef"_qs, u"معرفي چک"_qs);
    // With three pages open, only the active one at index 2 has a close button.
    EXPECT_EQ(closeButton(0), nullptr);
    EXPECT_EQ(closeButton(1), nullptr);
    EXPECT_NE(closeButton(2), nullptr);

    activate(u"main"_qs);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(closeButton(i), nullptr) << i;
    // Closing while main is active closes nothing; all three pages stay.
    window().closeActivePage();
    EXPECT_EQ(pageNames().size(), 3);

    // The button moves with activation, from index 2 to index 1.
    activate(u"frmBank"_qs);
    EXPECT_NE(closeButton(1), nullptr);
    EXPECT_EQ(closeButton(2), nullptr);
}

TEST_F(MainWindowTest, WindowClosingItselfFreesItsPageAndActivatesTheLastPage)
{
    start();
    QPointer<HostedTestWindow> bank = open(u"frmBank"_qs);
    open(u"frmChequeDef"_qs, u"معرفي چک"_qs);
    open(u"frmPay_chq"_qs, u"چک هاي پرداختي"_qs);
    activate(u"frmBank"_qs);

    // The window closes itself with its own exit button, not through the tab.
    QTest::mouseClick(bank->exitButton, Qt::LeftButton);

    EXPECT_EQ(pageNames(), (QStringList{u"main"_qs, u"frmChequeDef"_qs, u"frmPay_chq"_qs}));
    // The last page becomes active, not a neighbour of the closed one.
    EXPECT_EQ(activePageName(), u"frmPay_chq"_qs);
    // The page goes at once, but the window is only freed once the deferred deletes run.
    processDeferredDeletes();
    EXPECT_TRUE(bank.isNull());

    // Opening it again creates a fresh window.
    QPointer<HostedTestWindow> again = open(u"frmBank"_qs);
    // Four windows in all: the bank item built a new window instead of reusing the freed one.
    EXPECT_EQ(m_created.size(), 4);
    EXPECT_EQ(activePageName(), u"frmBank"_qs);
}

TEST_F(MainWindowTest, TabCloseButtonRunsTheWindowsCloseQuery)
{
    start();
    QPointer<HostedTestWindow> bank = open(u"frmBank"_qs);
    QPointer<HostedTestWindow> definitions = open(u"frmChequeDef"_qs, u"معرفي چک"_qs);
    open(u"frmPay_chq"_qs, u"چک هاي پرداختي"_qs);

    // Refused: page and window stay, and the window still closes itself
    // through its close handler afterwards.
    activate(u"frmChequeDef"_qs);
    // With allowClose false, the close query refuses the tab's close button and counts one query.
    definitions->allowClose = false;
    pressCloseButton();
    EXPECT_EQ(definitions->closeQueries, 1);
    EXPECT_EQ(pageNames(), (QStringList{u"main"_qs, u"frmBank"_qs, u"frmChequeDef"_qs, u"frmPay_chq"_qs}));
    EXPECT_EQ(activePageName(), u"frmChequeDef"_qs);
    ASSERT_FALSE(definitions.isNull());
    EXPECT_TRUE(definitions->isVisible());

    definitions->allowClose = true;
    // After a refusal, the window's own exit button still closes it and its page.
    QTest::mouseClick(definitions->exitButton, Qt::LeftButton);
    EXPECT_EQ(pageNames(), (QStringList{u"main"_qs, u"frmBank"_qs, u"frmPay_chq"_qs}));

    // Agreed: the page goes at once, the page before becomes active, and the
    // window is freed as a window that closes itself is, once control is
    // back in the event loop.
    activate(u"frmBank"_qs);
    // The tab's close button first asks the window's close query, which now agrees.
    pressCloseButton();
    ASSERT_FALSE(bank.isNull());
    // The window is hidden at once but still alive until the deferred deletes run.
    EXPECT_FALSE(bank->isVisible());
    processDeferredDeletes();
    EXPECT_TRUE(bank.isNull());
    EXPECT_EQ(pageNames(), (QStringList{u"main"_qs, u"frmPay_chq"_qs}));
    // Main, the page before frmBank, becomes active here. A window that closes itself activates
    // the last page instead.
    EXPECT_EQ(activePageName(), u"main"_qs);
}

TEST_F(MainWindowTest, CommandKeysBecomeKeyNamesForTheWindowOnTheActiveTab)
{
    start();
    HostedTestWindow *bank = open(u"frmBank"_qs);
    bank->first->setFocus();
    // Plain letters are no command and reach the editor.
    QTest::keyClicks(bank->first, u"ab"_qs);

    QTest::keyClick(bank->first, Qt::Key_Insert);
    QTest::keyClick(bank->first, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(bank->first, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(bank->first, Qt::Key_Down, Qt::ShiftModifier | Qt::ControlModifier);
    QTest::keyClick(bank->first, Qt::Key_Escape);
    QTest::keyClick(bank->first, Qt::Key_Delete); // no command: reaches the editor

    // Five key names in order. Shift+Ctrl+Down becomes "shift_down", and Delete gives no name.
    EXPECT_EQ(bank->names, (QStringList{u"insert"_qs, u"shift_left"_qs, u"ctrl_s"_qs, u"shift_down"_qs, u"escape"_qs}));
    // A separate record of three keystrokes, with the values expected exactly as listed. The two
    // Shift combinations are not in it.
    EXPECT_EQ(bank->strokes,
              (QList<QKeyCombination>{QKeyCombination(Qt::Key_Insert), QKeyCombination(Qt::ControlModifier, Qt::Key_S),
                                      QKeyCombination(Qt::ControlModifier, Qt::Key_Escape)}));
    // None of the command keys reached the editor or the window's own shortcut.
    EXPECT_FALSE(bank->first->hasSelectedText());
    EXPECT_EQ(bank->first->text(), u"ab"_qs);
    EXPECT_EQ(bank->shortcutHits, 0);

    // Plain keys reach the editor again. The cursor at the end of "ab" moves left, between a and
    // b, and Delete removes b, leaving "a".
    QTest::keyClick(bank->first, Qt::Key_Left);
    QTest::keyClick(bank->first, Qt::Key_Delete);
    EXPECT_EQ(bank->first->text(), u"a"_qs);
}

TEST_F(MainWindowTest, KeysOnTheMainAndHelpPagesReachNobody)
{
    start();
    HostedTestWindow *bank = open(u"frmBank"_qs);
    activate(u"main"_qs);
    // Keys sent to the help label while main is active must not get through to it.
    KeyRecorder onLabel(window().helpLabel());
    QTest::keyClick(window().helpLabel(), Qt::Key_Insert);
    QTest::keyClick(window().helpLabel(), Qt::Key_Return);
    EXPECT_TRUE(onLabel.keys.isEmpty());

    window().ShowHelpTab();
    ASSERT_NE(window().helpBrowser(), nullptr);
    // No window receives key names while the help page is active.
    EXPECT_EQ(window().keyReceiver(), nullptr);
    KeyRecorder onHelp(window().helpBrowser());
    QTest::keyClick(window().helpBrowser(), Qt::Key_F5);
    QTest::keyClick(window().helpBrowser(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_TRUE(onHelp.keys.isEmpty());
    // The bank window stays open behind these pages but receives no names from them.
    EXPECT_TRUE(bank->names.isEmpty());

    // The main window itself takes no key names.
    EXPECT_FALSE(SendKeyCommand(&window(), u"insert"_qs));
}

TEST_F(MainWindowTest, CtrlF4ClosesTheWindowThroughItsOwnKeyHandler)
{
    start();
    // The key is sent in the second field to show it does not matter which field has the focus.
    QPointer<HostedTestWindow> bank = open(u"frmBank"_qs);
    bank->second->setFocus();
    QTest::keyClick(bank->second, Qt::Key_F4, Qt::ControlModifier);
    // Only main is left, and the window is freed after the deferred deletes.
    EXPECT_EQ(pageNames(), QStringList{u"main"_qs});
    processDeferredDeletes();
    EXPECT_TRUE(bank.isNull());
}

TEST_F(MainWindowTest, EnterMovesToTheNextFieldOutsideGrids)
{
    start();
    HostedTestWindow *bank = open(u"frmBank"_qs);
    bank->first->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), bank->first);
    // Enter moves the focus from the first field to the second and is also handed to the window as
    // the name "return".
    QTest::keyClick(bank->first, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), bank->second);
    EXPECT_EQ(bank->names, QStringList{u"return"_qs});

    bank->grid->setFocus();
    // Inside a grid, Enter does not move the focus out.
    QTest::keyClick(bank->grid, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), bank->grid);

    // An editor open in a cell keeps the focus in the grid and gets Enter.
    bank->grid->setCurrentCell(0, 0);
    // editItem opens the cell editor, which takes the focus as a child of the grid.
    bank->grid->editItem(bank->grid->item(0, 0));
    QWidget *editor = QApplication::focusWidget();
    ASSERT_NE(editor, bank->grid);
    ASSERT_TRUE(bank->grid->isAncestorOf(editor));
    QTest::keyClicks(editor, u"12"_qs);
    QTest::keyClick(editor, Qt::Key_Return);
    // The grid finishes the edit once the key has been handled.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bank->grid->item(0, 0)->text() == u"12"_qs; }, 2000));
    EXPECT_EQ(QApplication::focusWidget(), bank->grid);
}

TEST_F(MainWindowTest, HelpLabelOpensOneHelpPageWithTheViewerInset)
{
    start();
    // The second click, after going back to main, must re-activate the same help page, not add
    // another.
    QTest::mouseClick(window().helpLabel(), Qt::LeftButton);
    activate(u"main"_qs);
    QTest::mouseClick(window().helpLabel(), Qt::LeftButton);

    EXPECT_EQ(pageNames(), (QStringList{u"main"_qs, u"myhelp"_qs}));
    EXPECT_EQ(activePageName(), u"myhelp"_qs);
    EXPECT_EQ(window().pageControl()->tabText(1), u"راهنماي نرم افزار"_qs);
    HelpBrowser *browser = window().helpBrowser();
    ASSERT_NE(browser, nullptr);
    // Without a topic the help opens at its index page.
    EXPECT_EQ(browser->currentPage(), u"/index.htm"_qs);
    const TabSheet *page = window().pageByName(u"myhelp"_qs);
    // The page may not be laid out yet. This waits up to 2 s for a visible browser and a page
    // wider than 100 px before comparing geometry.
    EXPECT_TRUE(QTest::qWaitFor([&] { return browser->isVisible() && page->width() > 100; }, 2000));
    // The browser fills the page inset by 5 px on each side.
    EXPECT_EQ(browser->geometry(), page->rect().adjusted(5, 5, -5, -5));

    // The help page has a close button like a working page.
    pressCloseButton();
    EXPECT_EQ(pageNames(), QStringList{u"main"_qs});
}

TEST_F(MainWindowTest, HelpTopicsOpenTheirPagesOnTheOneHelpPage)
{
    start();
    // A bare topic and one already ending in ".htm" both map to "/<name>.htm".
    const QList<std::pair<QString, QString>> topics{
        {u"bank"_qs, u"/bank.htm"_qs},
        {u"chq_design"_qs, u"/chq_design.htm"_qs},
        {u"chq_create.htm"_qs, u"/chq_create.htm"_qs},
    };
    for (const auto &[topic, page] : topics) {
        // Main is activated each round, so every topic must bring the help page forward again.
        activate(u"main"_qs);
        OpenHelpTopic(topic);
        ASSERT_NE(window().helpBrowser(), nullptr);
        EXPECT_EQ(window().helpBrowser()->currentPage(), page) << topic.toStdString();
        EXPECT_EQ(activePageName(), u"myhelp"_qs);
    }
    // Every topic opens on the one help page.
    EXPECT_EQ(pageNames(), (QStringList{u"main"_qs, u"myhelp"_qs}));
    EXPECT_TRUE(takePlainMessages().isEmpty());
}

TEST_F(MainWindowTest, MissingHelpFileIsSaidOnTheHelpPage)
{
    // The help file is removed before the start.
    ASSERT_TRUE(QFile::remove(path(u"Delvan_cheque.chm"_qs)));
    start();
    window().ShowHelpTab();
    ASSERT_NE(window().helpBrowser(), nullptr);
    // The help page names the file it could not open and shows no page.
    EXPECT_TRUE(window().helpBrowser()->toPlainText().contains(u"Delvan_cheque.chm"_qs));
    EXPECT_TRUE(window().helpBrowser()->currentPage().isEmpty());
}

TEST_F(MainWindowTest, PasswordButtonShowsThePasswordChangeModally)
{
    start();
    QString seen;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto *form = qobject_cast<PasswordChangeDialog *>(QApplication::activeModalWidget())) {
            seen = form->windowTitle();
            form->CancelClick();
        }
    });
    poll.start();
    QTest::mouseClick(window().findChild<QPushButton *>(u"passwordButton"_qs), Qt::LeftButton);
    poll.stop();
    EXPECT_EQ(seen, u"تغيير رمز ورود"_qs);
    // After the cancel, no password dialog is left among the main window's children.
    EXPECT_EQ(window().findChild<PasswordChangeDialog *>(), nullptr);
}

TEST_F(MainWindowTest, ClosingTheMainWindowAsksTheWorkingWindowsFirst)
{
    start();
    HostedTestWindow *bank = open(u"frmBank"_qs);
    bank->allowClose = false;
    // close() returns false and leaves the window and its pages as they were while a working
    // window refuses.
    EXPECT_FALSE(window().close());
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(pageNames(), (QStringList{u"main"_qs, u"frmBank"_qs}));

    bank->allowClose = true;
    // Once the window agrees, close() returns true.
    EXPECT_TRUE(window().close());
}

TEST_F(MainWindowTest, TipWindowClosesThroughTheCloseHandler)
{
    start();
    open(u"frmBank"_qs);
    open(u"frmChequeDef"_qs, u"معرفي چک"_qs);
    activate(u"main"_qs);
    QPointer<TipWindow> tip = window().tipWindow();
    ASSERT_FALSE(tip.isNull());
    QTest::mouseClick(tip->findChild<QPushButton *>(u"exitButton"_qs), Qt::LeftButton);
    // The tip is hidden at once and freed after the deferred deletes.
    EXPECT_FALSE(tip->isVisible());
    // frmChequeDef, the last page, becomes active although main was active before. This is what
    // happens after a working window closes itself.
    EXPECT_EQ(activePageName(), u"frmChequeDef"_qs);
    processDeferredDeletes();
    EXPECT_TRUE(tip.isNull());
}

TEST_F(MainWindowTest, TheTipOfTheDayTakesTheKeyboardAfterTheStart)
{
    // Without start(), so the tip keeps the keyboard it took.
    window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
    QPointer<TipWindow> tip = window().tipWindow();
    ASSERT_FALSE(tip.isNull());
    ASSERT_TRUE(QTest::qWaitForWindowActive(tip));
    // Escape goes to the focus widget inside the tip, or to the tip itself when there is none.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : tip.data(), Qt::Key_Escape);
    EXPECT_FALSE(tip->isVisible());
}

TEST_F(MainWindowTest, ErrorsOfAWorkingWindowAreShownAndTheProgramGoesOn)
{
    start();
    // Every failure below must show exactly this one text.
    const QStringList failure{HostedTestWindow::FailureText};

    // The show step: the window stays on its page.
    QPointer<HostedTestWindow> bank =
        open(u"frmBank"_qs, u"بانک"_qs, [](HostedTestWindow *w) { w->failShowStep = true; });
    // A failing show step shows the text once; the page and window stay.
    EXPECT_EQ(takePlainMessages(), failure);
    EXPECT_EQ(pageNames(), (QStringList{u"main"_qs, u"frmBank"_qs}));
    ASSERT_FALSE(bank.isNull());

    // A key name: the key is still consumed, the window still takes the next.
    bank->failKeyHandler = true;
    bank->first->setFocus();
    QTest::keyClick(bank->first, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(takePlainMessages(), failure);
    bank->failKeyHandler = false;
    QTest::keyClick(bank->first, Qt::Key_F5);
    // Both Ctrl+S, whose handler failed, and F5 are recorded, so the failure did not stop the
    // window taking keys.
    EXPECT_EQ(bank->strokes.size(), 2);

    // The close query, by the tab's close button and by the main window:
    // the window and its page stay.
    bank->failCloseQuery = true;
    pressCloseButton();
    EXPECT_EQ(takePlainMessages(), failure);
    EXPECT_EQ(pageNames(), (QStringList{u"main"_qs, u"frmBank"_qs}));
    EXPECT_TRUE(bank->isVisible());
    // The main window's close asks the same query, shows the failure and stays open.
    EXPECT_FALSE(window().close());
    EXPECT_EQ(takePlainMessages(), failure);
    EXPECT_TRUE(window().isVisible());

    // The close query failing once leaves the close handler working.
    bank->failCloseQuery = false;
    QTest::mouseClick(bank->exitButton, Qt::LeftButton);
    EXPECT_EQ(pageNames(), QStringList{u"main"_qs});
    EXPECT_TRUE(takePlainMessages().isEmpty());

    // Any other handler, run from the event loop.
    QTimer::singleShot(0, [] { throw std::runtime_error(HostedTestWindow::FailureText.toStdString()); });
    // m_plainMessages fills asynchronously here, so the check waits up to 2 s for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_plainMessages.isEmpty(); }, 2000));
    EXPECT_EQ(takePlainMessages(), failure);
    EXPECT_TRUE(window().isVisible());
}

TEST_F(MainWindowTest, TheShowStepRunsOnceWhenTheWindowIsDocked)
{
    start();
    HostedTestWindow *bank = open(u"frmBank"_qs);
    open(u"frmChequeDef"_qs, u"معرفي چک"_qs);
    // Ends on frmBank after three tab changes, two of them onto frmBank.
    for (const QString &page : {u"main"_qs, u"frmBank"_qs, u"frmChequeDef"_qs, u"frmBank"_qs})
        activate(page);
    EXPECT_TRUE(bank->isVisible());
    // Showing the page again does not repeat the show step.
    EXPECT_EQ(bank->showSteps, 1);
}

TEST_F(MainWindowTest, AWindowThatClosesInItsShowStepTakesItsPageWithIt)
{
    start();
    QPointer<HostedTestWindow> bank =
        open(u"frmBank"_qs, u"بانک"_qs, [](HostedTestWindow *w) { w->closeInShowStep = true; });
    EXPECT_EQ(pageNames(), QStringList{u"main"_qs});
    processDeferredDeletes();
    EXPECT_TRUE(bank.isNull());
}

// Typing a form with the keyboard alone: Enter moves on from a check box
// ("بدون تاريخ" on an edit page) as from a box and leaves it as it was;
// Space ticks it; a push button is still pressed by Enter. The window then
// shows where the focus went, as after Tab.
TEST_F(MainWindowTest, EnterMovesOnFromACheckBoxAndSpaceTicksIt)
{
    start();
    QCheckBox *undated = nullptr;
    QRadioButton *choice = nullptr;
    // Adds a check box and a radio button after the second field and sets the Tab order second,
    // undated, choice, grid.
    HostedTestWindow *bank = open(u"frmBank"_qs, u"بانک"_qs, [&](HostedTestWindow *w) {
        undated = new QCheckBox(u"بدون تاريخ"_qs, w);
        choice = new QRadioButton(u"ماهانه"_qs, w);
        w->layout()->addWidget(undated);
        w->layout()->addWidget(choice);
        QWidget::setTabOrder(w->second, undated);
        QWidget::setTabOrder(undated, choice);
        QWidget::setTabOrder(choice, w->grid);
    });
    // Null here means the prepare callback never ran.
    ASSERT_TRUE(undated && choice);
    // The attribute that makes focus frames show is off until the keyboard moves the focus.
    EXPECT_FALSE(window().testAttribute(Qt::WA_KeyboardFocusChange));
    bank->second->setFocus();
    QTest::keyClick(bank->second, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), undated);
    // After Enter moves the focus, the attribute is on, as after Tab.
    EXPECT_TRUE(window().testAttribute(Qt::WA_KeyboardFocusChange));
    // Both the main Enter key and the keypad Enter.
    for (const Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter}) {
        undated->setFocus();
        QTest::keyClick(undated, enter);
        // Enter leaves the box unticked and moves on to the radio button.
        EXPECT_FALSE(undated->isChecked());
        EXPECT_EQ(QApplication::focusWidget(), choice);
        QTest::keyClick(choice, enter);
        // Enter neither selects the radio button nor stays on it; the focus goes to the grid.
        EXPECT_FALSE(choice->isChecked());
        EXPECT_EQ(QApplication::focusWidget(), bank->grid);
    }
    undated->setFocus();
    QTest::keyClick(undated, Qt::Key_Space);
    // Space ticks the box and keeps the focus on it.
    EXPECT_TRUE(undated->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), undated);

    // A push button takes Enter as a press.
    bank->exitButton->setFocus();
    QTest::keyClick(bank->exitButton, Qt::Key_Return);
    // Enter pressed the exit button, so the bank window closed and only main is left.
    EXPECT_EQ(pageNames(), QStringList{u"main"_qs});
}

TEST_F(MainWindowTest, EnterWrapsInsideTheWorkingWindow)
{
    start();
    HostedTestWindow *bank = open(u"frmBank"_qs);
    bank->last->setFocus();
    // Enter on the last field goes round to the first field of the same window, not out of it.
    QTest::keyClick(bank->last, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), bank->first);
}

TEST_F(MainWindowTest, TheMainPageStaysFirstWhenTabsAreDragged)
{
    start();
    open(u"frmBank"_qs);
    open(u"frmChequeDef"_qs, u"معرفي چک"_qs);
    QTabBar *bar = window().pageControl()->tabBar();

    // Dragging the last tab over the main page, and the main page away.
    const auto drag = [&](int from, int to) {
        // The drag goes from the centre of one tab to the centre of the other. Ten mouse moves let
        // the tab bar see a drag, not a click.
        const QPoint start = bar->tabRect(from).center();
        const QPoint end = bar->tabRect(to).center();
        QTest::mousePress(bar, Qt::LeftButton, {}, start);
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(bar, start + (end - start) * step / 10);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, end);
        // The sliding tab animates after release, so the check waits 400 ms first.
        QTest::qWait(400); // the tab's slide back ends
    };
    // Dragging the last tab onto main keeps all three pages, with main still first.
    drag(2, 0);
    EXPECT_EQ(pageNames().first(), u"main"_qs);
    EXPECT_EQ(pageNames().size(), 3);
    // Main cannot be dragged away either, and it keeps its caption.
    drag(0, 2);
    EXPECT_EQ(pageNames().first(), u"main"_qs);
    EXPECT_EQ(window().pageControl()->tabText(0), u"صفحه اصلي"_qs);
}

TEST_F(MainWindowTest, NoticesStandInTheBottomPanelWithoutAStatusBar)
{
    start();
    // The window has no status bar.
    EXPECT_EQ(window().findChild<QStatusBar *>(), nullptr);
    auto *notice = window().findChild<QLabel *>(u"statusNotice"_qs);
    ASSERT_NE(notice, nullptr);
    // The notice label sits in the bottom panel.
    EXPECT_EQ(notice->parentWidget()->objectName(), u"Panel1"_qs);
}

TEST_F(MainWindowTest, TheHelpIsReachedByKeyboard)
{
    start();
    // Tab reaches the help label, Enter and Space open the help.
    QLabel *label = window().helpLabel();
    // The label must take Tab focus so the keyboard can reach it.
    EXPECT_TRUE(label->focusPolicy() & Qt::TabFocus);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        activate(u"main"_qs);
        label->setFocus();
        QTest::keyClick(label, key);
        EXPECT_EQ(activePageName(), u"myhelp"_qs) << key;
    }
    // Closes the help page, which is active, so the F1 part starts without it.
    window().closeActivePage();

    // F1 opens the help at the topic of the window on the active page.
    HostedTestWindow *bank = open(u"frmBank"_qs, u"بانک"_qs, [](HostedTestWindow *w) { w->topic = u"bank"_qs; });
    bank->first->setFocus();
    QTest::keyClick(bank->first, Qt::Key_F1);
    EXPECT_EQ(activePageName(), u"myhelp"_qs);
    ASSERT_NE(window().helpBrowser(), nullptr);
    EXPECT_EQ(window().helpBrowser()->currentPage(), u"/bank.htm"_qs);
    // F1 opens the help and is not handed to the window as a key name.
    EXPECT_TRUE(bank->names.isEmpty());
}

TEST_F(MainWindowTest, EveryWindowAddedSinceTheHelpWasWrittenHasAPageOfItsOwn)
{
    // The windows on tabs name their topic; the dialogs over the main window
    // carry theirs.
    const auto hostedTopic = [](HostedWindow *form) {
        // Each window is built only to read its topic. Owning it in a unique_ptr frees it again
        // before the next is built.
        const std::unique_ptr<HostedWindow> owned(form);
        return owned->helpTopic();
    };
    const auto dialogTopic = [](QDialog *dialog) {
        const std::unique_ptr<QDialog> owned(dialog);
        return WindowHelpTopic(owned.get());
    };
    // A label for SCOPED_TRACE and the topic each window reported.
    const struct
    {
        const char *window;
        QString topic;
    } windows[] = {
        {"accounts", hostedTopic(new BankAccountsWindow)},  {"cheque books", hostedTopic(new ChequeBooksWindow)},
        {"due list", hostedTopic(new DueChequesWindow)},    {"calibration", hostedTopic(new PrinterCalibrationWindow)},
        {"print log", hostedTopic(new PrintLogWindow)},     {"batch", dialogTopic(new BatchPrintDialog(BatchPlan{}))},
        {"instalments", dialogTopic(new InstalmentDialog)}, {"backups", dialogTopic(new BackupsWindow({}))},
        {"update", dialogTopic(new ProgressWindow)},        {"cash flow", hostedTopic(new CashFlowWindow)},
    };
    ChmArchive help;
    // The real help file of the program folder; the pages are read from it below.
    ASSERT_TRUE(help.open(path(u"Delvan_cheque.chm"_qs)));
    // The pages the help had before these windows came.
    QStringList taken{u"index"_qs, u"bank"_qs, u"chq_design"_qs, u"chq_create"_qs,
                      u"print"_qs, u"keys"_qs, u"users"_qs};
    // Each topic must be new to the help and different from the topics before it in this list,
    // since each is added to taken.
    for (const auto &w : windows) {
        SCOPED_TRACE(w.window);
        ASSERT_FALSE(w.topic.isEmpty());
        EXPECT_FALSE(taken.contains(w.topic)) << w.topic.toStdString();
        taken.append(w.topic);
        // HelpTopicPage gives the page for a topic. The leading slash makes it an archive path,
        // and a page with an <h1> heading counts as written.
        const QString page = QString::fromUtf8(help.read(u'/' + HelpTopicPage(w.topic)));
        EXPECT_TRUE(page.contains(u"<h1>"_qs)) << w.topic.toStdString();
    }
}

TEST_F(MainWindowTest, F1OpensTheHelpAtTheTopicOfTheWindowItIsTypedIn)
{
    start();
    // A window on a tab: the help tab at its page.
    window().setWorkingWindowFactory(u"frmDueList"_qs, [] { return new DueChequesWindow; });
    QTest::mouseClick(window().navigationItem(u"frmDueList"_qs), Qt::LeftButton);
    // keyReceiver is the window on the active tab, the one just opened.
    QWidget *dueList = window().keyReceiver();
    ASSERT_NE(dueList, nullptr);
    QWidget *focus = dueList->focusWidget() ? dueList->focusWidget() : dueList;
    QTest::keyClick(focus, Qt::Key_F1);
    EXPECT_EQ(activePageName(), u"myhelp"_qs);
    ASSERT_NE(window().helpBrowser(), nullptr);
    // The due list's topic maps to "/due_list.htm".
    EXPECT_EQ(window().helpBrowser()->currentPage(), u"/due_list.htm"_qs);

    // A dialog over the main window: the help in a window of the dialog's
    // own, which a modal dialog lets the user read.
    BackupsWindow backups({}, &window());
    backups.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&backups));
    QWidget *inside = backups.focusWidget() ? backups.focusWidget() : &backups;
    QTest::keyClick(inside, Qt::Key_F1);
    // The dialog's help opens in a child dialog named helpWindow, not on the help tab.
    auto *helpWindow = backups.findChild<QDialog *>(u"helpWindow"_qs);
    ASSERT_NE(helpWindow, nullptr);
    EXPECT_TRUE(helpWindow->isVisible());
    auto *browser = helpWindow->findChild<HelpBrowser *>();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->currentPage(), u"/backups.htm"_qs);
    // The help tab is still the active page, and the dialog's help did not change it.
    EXPECT_EQ(activePageName(), u"myhelp"_qs);
}
