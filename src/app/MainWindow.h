#pragma once

#include "HelpBrowser.h"
#include "TipWindow.h"
#include "desktop/DueReminder.h"
#include "desktop/SiteCheck.h"
#include "ui/kit/hosting/FormCloseHook.h"
#include "users/UserRoles.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;
class QKeyEvent;
class QPushButton;
class BannerWidget;
class DesktopNotifier;
class NavigationBar;
class PageControl;
class TabSheet;

// The main window: the navigation bar, the tab area in which every working
// window runs on a page of its own (at most one page per window), the help
// tab, the bottom panel with the password-change and calculator buttons, and
// the key preview that turns command keys into key names for the window on
// the active tab.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Creates the working window of a navigation item (a key of
    // WorkingWindows()). An item is enabled only once its window has a
    // factory.
    using WorkingWindowFactory = std::function<QWidget *()>;
    void setWorkingWindowFactory(const QString &windowName, WorkingWindowFactory factory);
    // The online update; its item is enabled once it is set.
    void setOnlineUpdateHandler(std::function<void()> handler);
    // The logged-in user's role: the navigation bar shows only what it may
    // open (RoleMayOpenWindow, the backups for Restore, the online update
    // for ManageSettings), and nothing else opens, whatever asks. Before it
    // is set every item shows.
    void setUserRole(UserRole role);
    // Whether the role set may open the working window `windowName`.
    bool mayOpen(const QString &windowName) const;

    // Shows the window maximised. Un-maximised it is a centred window that
    // fits the screen; where no window manager maximises it (a bare X
    // server) it is given the whole screen itself.
    void showMaximisedOnScreen();

    // The start-up steps of the first showing.
    void FormShow();

    // "بروز رساني اينترنتي": the online update.
    void StartOnlineUpdate();
    // "پشتيبان و بازيابي": the backups window, modal.
    void BackupsItemClick();

    // Closes every working window, each after its close query, as closing
    // the program does. False, with the rest left open, when one refuses.
    bool closeWorkingWindows();

    // Makes every page named `name` the active page; false when none is.
    bool ActivateTabByName(const QString &name);
    // Hosts a created working window on a new page, named after the window
    // and captioned with the first 25 characters of its caption, and shows it.
    void DockFormOnTab(QWidget *form);
    // The close handler of every hosted window and of the tip window: the
    // window is freed, its page destroyed and the last page made active.
    void TabFormClose(QWidget *sender, CloseAction &action);
    // After every change of the active page: the close button on the active
    // tab, unless it is the main page.
    void ActivePageChanged();
    // The close button of the active tab was pressed: asks the hosted window
    // to close (its close query may refuse) and says whether the page goes.
    void ActivePageClosing(bool &allowClose);
    // The help label: opens the help tab, or activates it when it is open.
    void ShowHelpTab();
    // "ماشين حساب": starts the desktop calculator without waiting.
    void OpenCalculator();
    // "تغيير رمز عبور": the password change, modal.
    void ShowPasswordChange();

    // Key preview. FormKeyDown names a command key, sends the name to the
    // window on the active tab and consumes the key (key becomes 0).
    // FormKeyPress moves the focus on with Enter outside grids.
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift);
    void FormKeyPress(QChar &key);

    // Opens a navigation item's working window, or activates its page.
    void OpenWorkingWindow(const QString &windowName);
    // Opens the help tab at a topic ("bank", "chq_design.htm", ...).
    void ShowHelpTopic(const QString &topic);
    // The help at `topic` in a window of its own above `window` (a dialog).
    void ShowHelpAbove(QWidget *window, const QString &topic);
    // What the close button of the active tab does.
    void closeActivePage();

    PageControl *pageControl() const { return m_pages; }
    TabSheet *pageByName(const QString &name) const;
    // The window that receives key names: the one on the active page; null on
    // the main and help pages.
    QWidget *keyReceiver() const;
    QAbstractButton *navigationItem(const QString &windowName) const;
    QAbstractButton *onlineUpdateItem() const { return m_updateItem; }
    QAbstractButton *backupsItem() const { return m_backupsItem; }
    TipWindow *tipWindow() const { return m_tip; }
    HelpBrowser *helpBrowser() const { return m_helpBrowser; }
    SiteCheck *siteCheck() const { return m_siteCheck; }
    QLabel *helpLabel() const { return m_helpLabel; }

    static constexpr int TabCaptionLength = 25;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMainPage();
    void buildBottomPanel(QWidget *panel);
    void buildNavigationBar();
    bool previewKey(QKeyEvent *event);
    void removePage(TabSheet *page);
    void showStatusNotice(const QString &text);
    void startDueReminders();
    void remindDueCheques();
    void openDueListInFront();
    bool closeHostedWindow(TabSheet *page);
    QWidget *focusScope(QWidget *focus) const;
    void keepMainPageFirst();
    QString activeHelpTopic() const;
    static QString helpFilePath();

    NavigationBar *m_navigation = nullptr;
    PageControl *m_pages = nullptr;
    QLabel *m_helpLabel = nullptr;
    QLabel *m_statusNotice = nullptr;
    QPushButton *m_passwordButton = nullptr;
    QPushButton *m_calculatorButton = nullptr;
    QHash<QString, QAbstractButton *> m_items;
    QHash<QString, WorkingWindowFactory> m_factories;
    QWidget *m_separator = nullptr;
    QAbstractButton *m_updateItem = nullptr;
    QAbstractButton *m_backupsItem = nullptr;
    std::function<void()> m_onlineUpdate;
    QPointer<TipWindow> m_tip;
    QPointer<HelpBrowser> m_helpBrowser;
    QPointer<SiteCheck> m_siteCheck;
    DesktopNotifier *m_desktopNotifier = nullptr;
    DueReminder m_dueReminder;
    std::optional<UserRole> m_role;
    bool m_shown = false;
};
