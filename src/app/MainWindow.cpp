#include "MainWindow.h"

#include "BannerWidget.h"
#include "GridFocus.h"
#include "HelpBrowser.h"
#include "NavigationBar.h"
#include "PageControl.h"
#include "SlantedTabBar.h"
#include "StartupSteps.h"
#include "TabSheet.h"
#include "TipWindow.h"
#include "WindowManager.h"
#include "WorkingWindows.h"
#include "desktop/Calculator.h"
#include "desktop/DesktopNotifier.h"
#include "desktop/HelpTopics.h"
#include "desktop/KeyCommandEvent.h"
#include "desktop/KeyCommands.h"
#include "desktop/KeyboardLayout.h"
#include "desktop/ShellSettings.h"
#include "desktop/SiteCheck.h"
#include "ui/kit/hosting/GuardedApplication.h"
#include "ui/kit/hosting/HostedWindow.h"

#include "accounts/DueCheques.h"
#include "accounts/UnregisteredCheques.h"
#include "data/DataModule.h"
#include "data/ProgramFolder.h"
#include "platform/notify/ErrorText.h"
#include "platform/notify/PlainMessage.h"
#include "platform/notify/UserError.h"
#include "texts/Clock.h"
#include "ui/kit/dialogs/EnterKey.h"
#include "ui/kit/dialogs/MessDlgs.h"
#include "ui/safety/BackupsWindow.h"
#include "ui/update/OnlineUpdate.h"
#include "ui/users/PasswordChangeDialog.h"
#include "users/EndProcess.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString MainPageName = u"main"_qs;
const QString HelpPageName = u"myhelp"_qs;

constexpr int NavigationWidth = 170;
constexpr int BottomPanelHeight = 59;
// How often a program left open looks whether a new day has come.
constexpr int DueReminderLookMs = 5 * 60 * 1000;

QIcon closeIcon()
{
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(150, 30, 30), 1.8, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(2.5, 2.5), QPointF(9.5, 9.5));
    painter.drawLine(QPointF(9.5, 2.5), QPointF(2.5, 9.5));
    return QIcon(pixmap);
}

QTabBar::ButtonPosition closeButtonSide(const QTabBar *bar)
{
    return QTabBar::ButtonPosition(bar->style()->styleHint(QStyle::SH_TabBar_CloseButtonPosition, nullptr, bar));
}

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(u"frmMain"_qs);
    setWindowTitle(u"نرم افزار صدور چک"_qs);
    setLayoutDirection(Qt::RightToLeft);
    // The window's type, which the hosted windows inherit; Tahoma stands for
    // an installed Persian face.
    setFont(QFont(u"Tahoma"_qs, 9));
    setWindowState(Qt::WindowMaximized);

    auto *central = new QWidget(this);
    auto *body = new QVBoxLayout(central);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);

    auto *work = new QHBoxLayout;
    work->setContentsMargins(0, 0, 0, 0);
    work->setSpacing(0);
    m_navigation = new NavigationBar(central);
    m_navigation->setFixedWidth(NavigationWidth);
    m_pages = new PageControl(central);
    m_pages->setObjectName(u"pages"_qs);
    // In a right-to-left layout the first widget stands at the right.
    work->addWidget(m_navigation);
    work->addWidget(m_pages, 1);
    body->addLayout(work, 1);

    auto *bottom = new QWidget(central);
    bottom->setObjectName(u"Panel1"_qs);
    bottom->setFixedHeight(BottomPanelHeight);
    buildBottomPanel(bottom);
    body->addWidget(bottom);
    setCentralWidget(central);

    buildNavigationBar();
    buildMainPage();

    connect(m_pages, &QTabWidget::currentChanged, this, [this] { ActivePageChanged(); });
    // Tabs may be dragged into another order, but the main page stays first.
    connect(m_pages->tabBar(), &QTabBar::tabMoved, this,
            [this] { QTimer::singleShot(0, this, [this] { keepMainPageFirst(); }); });
    ActivePageChanged();

    qApp->installEventFilter(this);
    KeyboardLayout::setUnavailableNotifier([this](const QString &text) { showStatusNotice(text); });
    // The program starts with the English layout at the latest here.
    Lang();
    setHelpTopicHandler([this](const QString &topic) { ShowHelpTopic(topic); });
}

MainWindow::~MainWindow()
{
    qApp->removeEventFilter(this);
    KeyboardLayout::setUnavailableNotifier({});
    setHelpTopicHandler({});
}

void MainWindow::buildNavigationBar()
{
    m_navigation->addGroup(u"صدور چک"_qs);
    for (const WorkingWindowEntry &window : WorkingWindows()) {
        QAbstractButton *item = m_navigation->addItem(window.caption);
        item->setObjectName(window.key + u"Item"_qs);
        connect(item, &QAbstractButton::clicked, this, [this, key = window.key] { OpenWorkingWindow(key); });
        m_items.insert(window.key, item);
    }
    m_separator = m_navigation->addSeparator();
    m_updateItem = m_navigation->addItem(u"بروز رساني اينترنتي"_qs);
    m_updateItem->setObjectName(u"onlineUpdateItem"_qs);
    connect(m_updateItem, &QAbstractButton::clicked, this, &MainWindow::StartOnlineUpdate);
    m_backupsItem = m_navigation->addItem(u"پشتيبان و بازيابي"_qs);
    m_backupsItem->setObjectName(u"backupsItem"_qs);
    connect(m_backupsItem, &QAbstractButton::clicked, this, &MainWindow::BackupsItemClick);

    // An item whose window is not part of this build says so instead of
    // doing nothing when pressed.
    const QString missing = u"اين بخش در اين نسخه از نرم افزار وجود ندارد"_qs;
    for (QAbstractButton *item : std::as_const(m_items)) {
        item->setEnabled(false);
        item->setToolTip(missing);
    }
    m_updateItem->setEnabled(false);
    m_updateItem->setToolTip(missing);
}

void MainWindow::buildMainPage()
{
    auto *page = new TabSheet(MainPageName);
    page->setStyleSheet(u"TTabSheet#main { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
                        " stop:0 #ffffff, stop:1 #dbe6f7); }"_qs);
    page->setAttribute(Qt::WA_StyledBackground);
    m_helpLabel = new QLabel(u"راهنماي استفاده از نرم افزار"_qs, page);
    m_helpLabel->setObjectName(u"helpLabel"_qs);
    QFont font = m_helpLabel->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 2.2);
    m_helpLabel->setFont(font);
    m_helpLabel->setCursor(Qt::PointingHandCursor);
    m_helpLabel->setAlignment(Qt::AlignCenter);
    // Reached with Tab and opened with Space or Enter, as a button is.
    m_helpLabel->setFocusPolicy(Qt::StrongFocus);
    m_helpLabel->setStyleSheet(u"QLabel { color: #1d3f86; border: 1px solid transparent; padding: 4px; }"
                               " QLabel:focus { border: 1px dotted #1d3f86; }"_qs);
    auto *layout = static_cast<QVBoxLayout *>(page->layout());
    layout->addStretch(1);
    layout->addWidget(m_helpLabel, 0, Qt::AlignCenter);
    layout->addStretch(2);
    m_helpLabel->installEventFilter(this);
    m_pages->addTab(page, u"صفحه اصلي"_qs);
}

void MainWindow::buildBottomPanel(QWidget *panel)
{
    panel->setStyleSheet(u"QWidget#Panel1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
                         " stop:0 #e8eef8, stop:1 #c7d7f0); border-top: 1px solid #9db4da; }"_qs);
    panel->setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(4, 0, 8, 0);
    layout->setSpacing(8);
    layout->addWidget(new BannerWidget(panel));
    // Notices of the program (the keyboard layout that cannot be switched)
    // stand in the panel; the window has no status bar of its own.
    m_statusNotice = new QLabel(panel);
    m_statusNotice->setObjectName(u"statusNotice"_qs);
    m_statusNotice->setStyleSheet(u"color: #1d3f86;"_qs);
    m_statusNotice->setWordWrap(true);
    layout->addWidget(m_statusNotice, 1);
    m_passwordButton = new QPushButton(u"تغيير رمز عبور"_qs, panel);
    m_passwordButton->setObjectName(u"passwordButton"_qs);
    m_calculatorButton = new QPushButton(u"ماشين حساب"_qs, panel);
    m_calculatorButton->setObjectName(u"calculatorButton"_qs);
    for (QPushButton *button : {m_passwordButton, m_calculatorButton}) {
        button->setMinimumWidth(120);
        button->setMinimumHeight(30);
        button->setCursor(Qt::PointingHandCursor);
        layout->addWidget(button);
    }
    connect(m_passwordButton, &QPushButton::clicked, this, &MainWindow::ShowPasswordChange);
    connect(m_calculatorButton, &QPushButton::clicked, this, &MainWindow::OpenCalculator);
}

void MainWindow::setWorkingWindowFactory(const QString &windowName, WorkingWindowFactory factory)
{
    QAbstractButton *item = m_items.value(windowName);
    if (!item)
        return;
    m_factories.insert(windowName, factory);
    item->setEnabled(bool(factory));
    item->setToolTip(QString());
}

void MainWindow::setOnlineUpdateHandler(std::function<void()> handler)
{
    m_onlineUpdate = std::move(handler);
    m_updateItem->setEnabled(bool(m_onlineUpdate));
    m_updateItem->setToolTip(QString());
}

void MainWindow::setUserRole(UserRole role)
{
    m_role = role;
    for (auto item = m_items.cbegin(); item != m_items.cend(); ++item)
        item.value()->setVisible(mayOpen(item.key()));
    m_backupsItem->setVisible(RoleMay(role, UserAction::Restore));
    m_updateItem->setVisible(RoleMay(role, UserAction::ManageSettings));
    m_separator->setVisible(!m_backupsItem->isHidden() || !m_updateItem->isHidden());
}

bool MainWindow::mayOpen(const QString &windowName) const
{
    return !m_role || RoleMayOpenWindow(*m_role, windowName);
}

QAbstractButton *MainWindow::navigationItem(const QString &windowName) const
{
    return m_items.value(windowName);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shown || event->spontaneous())
        return;
    m_shown = true;
    FormShow();
}

void MainWindow::FormShow()
{
    // The delivered files are read from the program folder; the database and
    // the scratch folder are the user's (the same folder but on a packaged
    // install).
    const QString folder = ProgramFolder();
    const QString dataFolder = DataFolder();
    if (!QFileInfo::exists(dataFolder + u"cheque.db"_qs)) {
        ShowMsg(u"در مسيري که نرم افزار نصب شده است ، فايل cheque.db وجود ندارد ، نرم افزار قابل اجرا نيست"_qs);
        EndProcess(0);
        return;
    }
    setHelpFile(folder + u"Delvan_cheque.chm"_qs);
    // The online update is part of the program; a handler set before the
    // first showing stands.
    if (!m_onlineUpdate)
        setOnlineUpdateHandler([this] { RunOnlineUpdate(this); });
    try {
        // A scratch folder that stays is a warning: the start goes on, so
        // the start is still counted and the first-run notice ends.
        if (!RemoveTempFolder(dataFolder))
            ShowPlainMessage(TempFolderErrorMessage(dataFolder));
        if (!CountProgramStart(DM->Connection())) {
            ShowPlainMessage(RunCounterErrorMessage(DM->GetParam(u"run_num"_qs)));
            return;
        }
        DM->setReportsFolder(folder + u"reports/"_qs);

        auto *tip = new TipWindow(this);
        SetCloseHandler(tip, [this](QWidget *sender, CloseAction &action) { TabFormClose(sender, action); });
        m_tip = tip;
        // Shown once the main window itself is on the screen, so that the
        // tip comes above it and takes the keyboard (Esc closes it).
        QTimer::singleShot(0, tip, [tip] {
            tip->show();
            tip->raise();
            tip->activateWindow();
        });

        // Said in the status bar, so that it holds nothing up: the week's
        // cheques to pay and to collect. A cheque the sums cannot read (an
        // amount that is not whole Rials) is said there too, and the start
        // goes on to the site check.
        QString due;
        try {
            due = DueNotice(ReadDueFlow(DM->Connection(), Clock::today()));
        } catch (const UserError &error) {
            due = ErrorText(error);
        }
        showStatusNotice(due);
        startDueReminders();
        // Cheques printed long ago and not registered in the Sayad system are
        // told beside them once counted: the bank refuses such a cheque.
        const int hours = RegisterWithinHours();
        auto *late = new UnregisteredChequeCount(DM->Connection().location(), Clock::now(), hours, this);
        connect(late, &UnregisteredChequeCount::counted, this,
                [this, late, due, hours](int count, const QString &failure) {
                    const QString told = count < 0 ? failure : UnregisteredNotice(count, hours);
                    if (!told.isEmpty())
                        showStatusNotice(due + u' ' + told);
                    late->deleteLater();
                });
        late->start();

        // The answer is not needed at start, so the check runs while the
        // window goes on working.
        m_siteCheck = new SiteCheck(ShellSettings::SiteBaseUrl(), this);
        connect(m_siteCheck, &SiteCheck::finished, m_siteCheck, &QObject::deleteLater);
        m_siteCheck->start();
    } catch (const std::exception &error) {
        ShowPlainMessage(ErrorText(error));
    }
}

void MainWindow::StartOnlineUpdate()
{
    // A failure of the update is shown in the error box; the program goes on
    // and nothing has been replaced.
    if (m_onlineUpdate && (!m_role || RoleMay(*m_role, UserAction::ManageSettings)))
        RunShowingErrors(m_onlineUpdate);
}

void MainWindow::BackupsItemClick()
{
    if (m_role && !RoleMay(*m_role, UserAction::Restore))
        return;
    RunShowingErrors([this] { ShowBackupsWindow(this, [this] { return closeWorkingWindows(); }); });
}

void MainWindow::OpenWorkingWindow(const QString &windowName)
{
    if (!mayOpen(windowName) || ActivateTabByName(windowName))
        return;
    const WorkingWindowFactory factory = m_factories.value(windowName);
    if (!factory)
        return;
    QWidget *form = nullptr;
    if (!RunShowingErrors([&] { form = factory(); }) || !form)
        return;
    form->setObjectName(windowName);
    // Before the window shows: a show step that closes the window must find
    // the handler that frees its page.
    SetCloseHandler(form, [this](QWidget *sender, CloseAction &action) { TabFormClose(sender, action); });
    DockFormOnTab(form);
}

bool MainWindow::ActivateTabByName(const QString &name)
{
    bool found = false;
    for (int i = 0; i < m_pages->count(); ++i) {
        if (m_pages->page(i)->name() == name) {
            m_pages->setCurrentIndex(i);
            found = true;
        }
    }
    return found;
}

void MainWindow::DockFormOnTab(QWidget *form)
{
    auto *page = new TabSheet(form->objectName());
    const int index = m_pages->addTab(page, form->windowTitle().left(TabCaptionLength));
    // As a child the window loses its frame, title bar and title buttons.
    form->setParent(page, Qt::Widget);
    page->layout()->addWidget(form);
    m_pages->setCurrentIndex(index);
    page->setHostedWindow(form);
    const QPointer<QWidget> shown = form;
    RunShowingErrors([&] {
        form->show();
        // The window's own show step runs here once, never again when its
        // page comes back to the front.
        if (auto *hosted = qobject_cast<HostedWindow *>(shown.data()))
            hosted->runShowStep();
    });
}

void MainWindow::TabFormClose(QWidget *sender, CloseAction &action)
{
    action = caFree;
    sender->hide();
    for (int i = 0; i < m_pages->count(); ++i) {
        TabSheet *page = m_pages->page(i);
        if (page->hostedWindow() == sender) {
            page->setHostedWindow(nullptr);
            sender->setParent(nullptr);
            removePage(page);
            break;
        }
    }
    m_pages->setCurrentIndex(m_pages->count() - 1);
}

void MainWindow::ActivePageChanged()
{
    QTabBar *bar = m_pages->tabBar();
    const QTabBar::ButtonPosition side = closeButtonSide(bar);
    const int current = m_pages->currentIndex();
    for (int i = 0; i < m_pages->count(); ++i) {
        QWidget *button = bar->tabButton(i, side);
        const bool wanted = i == current && m_pages->page(i)->name() != MainPageName;
        if (button && !wanted) {
            bar->setTabButton(i, side, nullptr);
            button->deleteLater();
        } else if (!button && wanted) {
            auto *close = new QToolButton(bar);
            close->setObjectName(u"tabCloseButton"_qs);
            close->setIcon(closeIcon());
            close->setAutoRaise(true);
            close->setFixedSize(18, 18);
            close->setFocusPolicy(Qt::NoFocus);
            close->setToolTip(u"بستن"_qs);
            connect(close, &QToolButton::clicked, this, &MainWindow::closeActivePage);
            bar->setTabButton(i, side, close);
        }
    }
}

void MainWindow::ActivePageClosing(bool &allowClose)
{
    TabSheet *page = m_pages->activePage();
    allowClose = page && page->name() != MainPageName;
    if (!page || page->name() == MainPageName || page->name() == HelpPageName)
        return;
    allowClose = closeHostedWindow(page);
}

bool MainWindow::closeHostedWindow(TabSheet *page)
{
    QWidget *form = page->hostedWindow();
    if (!form)
        return true;
    // Closing by the tab is the main window's doing: the window's own close
    // handler must not run and free the page under our feet.
    const CloseEvent kept = CloseHandler(form);
    SetCloseHandler(form, {});
    // A close query that fails keeps the window open, as one that refuses.
    RunShowingErrors([&] { form->close(); });
    const bool closed = form->isHidden();
    if (closed) {
        page->setHostedWindow(nullptr);
        form->setParent(nullptr);
    }
    SetCloseHandler(form, kept);
    // Freed later, as a window that closes itself is: the window may be in
    // the middle of one of its own handlers.
    if (closed)
        form->deleteLater();
    return closed;
}

void MainWindow::closeActivePage()
{
    bool allowClose = false;
    ActivePageClosing(allowClose);
    if (!allowClose)
        return;
    const int index = m_pages->currentIndex();
    removePage(m_pages->page(index));
    m_pages->setCurrentIndex(qMax(index - 1, 0));
}

void MainWindow::removePage(TabSheet *page)
{
    const int index = m_pages->indexOf(page);
    if (index >= 0)
        m_pages->removeTab(index);
    delete page;
}

TabSheet *MainWindow::pageByName(const QString &name) const
{
    for (int i = 0; i < m_pages->count(); ++i) {
        if (m_pages->page(i)->name() == name)
            return m_pages->page(i);
    }
    return nullptr;
}

QWidget *MainWindow::keyReceiver() const
{
    const TabSheet *page = m_pages->activePage();
    return page ? page->hostedWindow() : nullptr;
}

void MainWindow::ShowHelpTab()
{
    if (ActivateTabByName(HelpPageName))
        return;
    auto *page = new TabSheet(HelpPageName);
    page->setHostsHelpViewer(true);
    m_pages->setCurrentIndex(m_pages->addTab(page, u"راهنماي نرم افزار"_qs));

    auto *browser = new HelpBrowser(page);
    page->layout()->setContentsMargins(5, 5, 5, 5);
    page->layout()->addWidget(browser);
    m_helpBrowser = browser;
    if (browser->openHelpFile(helpFilePath()))
        browser->showPage(QString());
}

QString MainWindow::helpFilePath()
{
    return HelpFile().isEmpty() ? ProgramFolder() + u"Delvan_cheque.chm"_qs : HelpFile();
}

void MainWindow::ShowHelpAbove(QWidget *window, const QString &topic)
{
    // A modal dialog keeps the keyboard and the mouse from the help tab
    // behind it; a window of the dialog's own is read while it stays open.
    auto *help = new QDialog(window, Qt::Window);
    help->setObjectName(u"helpWindow"_qs);
    help->setAttribute(Qt::WA_DeleteOnClose);
    help->setWindowTitle(u"راهنماي نرم افزار"_qs);
    help->setLayoutDirection(Qt::RightToLeft);
    auto *browser = new HelpBrowser(help);
    auto *layout = new QVBoxLayout(help);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->addWidget(browser);
    if (browser->openHelpFile(helpFilePath()))
        browser->showPage(HelpTopicPage(topic));
    help->resize(760, 560);
    help->show();
}

void MainWindow::ShowHelpTopic(const QString &topic)
{
    ShowHelpTab();
    if (m_helpBrowser && m_helpBrowser->isHelpFileOpen())
        m_helpBrowser->showPage(topic.isEmpty() ? QString() : HelpTopicPage(topic));
}

void MainWindow::OpenCalculator()
{
    const QString problem = StartCalculator(ShellSettings::CalculatorProgram());
    if (!problem.isEmpty())
        ShowMsg(problem);
}

void MainWindow::ShowPasswordChange()
{
    PasswordChangeDialog form(this);
    form.exec();
}

void MainWindow::FormKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    const QString name = KeyCommandName(key, shift);
    if (name.isEmpty())
        return;
    QWidget *receiver = keyReceiver();
    RunShowingErrors([&] { SendKeyCommand(receiver, name); });
    key = 0;
}

void MainWindow::FormKeyPress(QChar &key)
{
    if (key != u'\r' || IsGridFocused())
        return;
    QWidget *focus = QApplication::focusWidget();
    // A focused button, and the help label, are pressed by Enter.
    if (focus == m_helpLabel) {
        ShowHelpTab();
        return;
    }
    if (EnterPresses(focus)) {
        static_cast<QAbstractButton *>(focus)->click();
        return;
    }
    ShowFocusMovedByKeyboard(this);
    FocusNextControl(focus, focusScope(focus));
}

QWidget *MainWindow::focusScope(QWidget *focus) const
{
    // Enter moves on inside the working window and wraps to its first field;
    // it never leaves it for the tab bar or the navigation bar.
    for (int i = 0; i < m_pages->count(); ++i) {
        QWidget *hosted = m_pages->page(i)->hostedWindow();
        if (hosted && hosted->isAncestorOf(focus))
            return hosted;
    }
    return focus ? focus->window() : nullptr;
}

void MainWindow::keepMainPageFirst()
{
    const TabSheet *main = pageByName(MainPageName);
    const int index = main ? m_pages->indexOf(const_cast<TabSheet *>(main)) : 0;
    if (index > 0)
        m_pages->tabBar()->moveTab(index, 0);
}

QString MainWindow::activeHelpTopic() const
{
    const auto *hosted = qobject_cast<const HostedWindow *>(keyReceiver());
    return hosted ? hosted->helpTopic() : QString();
}

bool MainWindow::previewKey(QKeyEvent *event)
{
    int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    FormKeyDown(key, event->modifiers());
    if (enter) {
        QChar character = u'\r';
        FormKeyPress(character);
        // A grid keeps Enter: it finishes the cell being edited.
        if (IsGridFocused())
            return false;
    }
    return key == 0;
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_helpLabel && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        ShowHelpTab();
        return true;
    }
    if (watched == m_helpLabel && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        ShowHelpTab();
        return true;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return QMainWindow::eventFilter(watched, event);
    auto *widget = qobject_cast<QWidget *>(watched);
    auto *keyEvent = static_cast<QKeyEvent *>(event);
    // F1 in a dialog with a topic of its own (a batch, the backups) opens
    // the help at that topic above it.
    if (widget && widget->window() != this && keyEvent->key() == Qt::Key_F1 && keyEvent->modifiers() == Qt::NoModifier
        && !WindowHelpTopic(widget->window()).isEmpty()) {
        if (event->type() == QEvent::KeyPress)
            ShowHelpAbove(widget->window(), WindowHelpTopic(widget->window()));
        event->accept();
        return true;
    }
    if (!widget || widget->window() != this)
        return QMainWindow::eventFilter(watched, event);

    // F1 is no command key: it opens the help at the active window's topic.
    if (keyEvent->key() == Qt::Key_F1 && keyEvent->modifiers() == Qt::NoModifier) {
        if (event->type() == QEvent::KeyPress)
            ShowHelpTopic(activeHelpTopic());
        event->accept();
        return true;
    }
    if (event->type() == QEvent::ShortcutOverride) {
        // A command key must reach the preview, not a shortcut of a control.
        if (KeyCommandName(keyEvent->key(), keyEvent->modifiers()).isEmpty())
            return false;
        event->accept();
        return true;
    }
    // Key presses the program makes itself (a register window replaying a
    // key name as a key stroke) are not commands typed by the user.
    if (!event->spontaneous())
        return false;
    return previewKey(keyEvent);
}

bool MainWindow::closeWorkingWindows()
{
    // Every working window is asked, as closing its tab asks it, so that no
    // unsaved change is lost.
    for (int i = m_pages->count() - 1; i >= 0; --i) {
        TabSheet *page = m_pages->page(i);
        if (!page->hostedWindow())
            continue;
        m_pages->setCurrentIndex(i);
        if (!closeHostedWindow(page))
            return false;
        removePage(page);
    }
    return true;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!closeWorkingWindows()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void MainWindow::showMaximisedOnScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen) {
        showMaximized();
        return;
    }
    const QRect available = screen->availableGeometry();
    // The size it has when un-maximised: most of the screen, title bar and
    // frame included, centred.
    QSize normal = available.size() * 0.85;
    normal = normal.expandedTo(minimumSizeHint()).boundedTo(available.size() - QSize(40, 60));
    QRect geometry(QPoint(), normal);
    geometry.moveCenter(available.center());
    setGeometry(geometry);
    if (!WindowManagerRunning())
        setGeometry(available);
    showMaximized();
}

void MainWindow::showStatusNotice(const QString &text)
{
    m_statusNotice->setText(text);
}

void MainWindow::startDueReminders()
{
    // Told to the desktop as well, where it is seen over other programs;
    // a desktop without notifications shows nothing and says nothing.
    m_desktopNotifier = new DesktopNotifier(this);
    connect(m_desktopNotifier, &DesktopNotifier::actionInvoked, this, [this] { openDueListInFront(); });
    remindDueCheques();
    auto *dayLook = new QTimer(this);
    connect(dayLook, &QTimer::timeout, this, [this] {
        // Not under a modal window (a restore may be replacing the database
        // the look reads): the day's look waits until it closes.
        if (!QApplication::activeModalWidget())
            remindDueCheques();
    });
    dayLook->start(DueReminderLookMs);
}

void MainWindow::remindDueCheques()
{
    const QDate today = Clock::today();
    if (!m_dueReminder.takeTurn(today))
        return;
    try {
        const DueFlow flow = ReadDueFlow(DM->Connection(), today);
        const qint64 count = flow.total.inCount + flow.total.outCount;
        if (const auto notice = DueChequesNotice(count, DueNotice(flow), mayOpen(u"frmDueList"_qs)))
            m_desktopNotifier->send(*notice);
    } catch (const std::exception &) {
        // Cheques the sums cannot read are told in the status bar after the
        // login and in the due list; a reminder has nothing sure to say.
    }
}

void MainWindow::openDueListInFront()
{
    OpenWorkingWindow(u"frmDueList"_qs);
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    raise();
    activateWindow();
}
