/*
 * Starts, ends and hands over the program. StartProgram first sets the right-to-left layout,
 * translations, styles and message handlers. It then creates the data module, whose callback
 * switches the keyboard and runs the login, and applies the start safeguards. Next it builds the
 * main window with a factory for each working window and the user's role, and returns both owners
 * in a RunningProgram. EndProgram and the destructor free the main window before the data module.
 * HandOverToRunningProgram and BringProgramToFront deal with a start while another instance is
 * running.
 */
#include "ProgramStart.h"

#include "MainWindow.h"
#include "PlainMessageBox.h"
#include "QtDialogsInPersian.h"
#include "SingleInstance.h"
#include "TextDirectionStyle.h"
#include "WorkingWindows.h"
#include "desktop/HelpTopics.h"
#include "desktop/KeyboardLayout.h"

#include "data/DataModule.h"
#include "data/ProgramFolder.h"
#include "data/safety/DatabaseBackups.h"
#include "data/safety/StartSafeguards.h"
#include "platform/fonts/FontSubstitutions.h"
#include "platform/notify/PlainMessage.h"
#include "printing/KeptProgramFiles.h"
#include "printing/PrinterOffsets.h"
#include "ui/kit/dialogs/MessDlgs.h"
#include "ui/kit/dialogs/MsgDlgSettings.h"
#include "ui/users/LoginWindow.h"
#include "users/CredentialStore.h"
#include "users/UserRoles.h"

#include <QApplication>

RunningProgram::RunningProgram() = default;
RunningProgram::RunningProgram(RunningProgram &&) noexcept = default;
RunningProgram::~RunningProgram()
{
    // The main window goes before the data module it uses.
    mainWindow.reset();
    dm.reset();
}

RunningProgram StartProgram(const LoginRunner &runLogin)
{
    QApplication::setLayoutDirection(Qt::RightToLeft);
    InstallQtPersianTranslations();
    KeepFilePathsLeftToRight();
    UseTextDirectionStyle();
    registerFontSubstitutions();
    installPlainMessageBox();
    setProgramMsgDlgSettings();
    // The Help button of a message box opens the help tab at its topic.
    setMsgDlgHelpTopicHandler([](const QString &topic) { OpenHelpTopic(topic); });

    RunningProgram program;
    // The data module's callback captures frmLogin by reference, so the login window is kept until
    // the role has been read and is freed just before the main window shows.
    auto frmLogin = std::make_unique<LoginWindow>();
    // The keyboard is switched to English before the login is typed.
    program.dm = std::make_unique<DataModule>([&](DataModule &) {
        Lang();
        runLogin(*frmLogin);
    });

    // Each failure from SafeguardAtStart is shown in turn; when the list is empty nothing is shown
    // and the start goes on.
    for (const QString &failure : SafeguardAtStart(program.dm->Connection(), DataFolder(), BackupsToKeep()))
        ShowPlainMessage(failure);
    // Every page printed from here on lands where its printer's offset says,
    // and never over a file the program keeps.
    UseStoredPrinterOffsets([]() -> SqlDatabase * { return DM ? &DM->Connection() : nullptr; });
    KeepProgramFiles({CredentialStore::settingsFilePath(), CredentialStore::keyFilePath()});

    program.mainWindow = std::make_unique<MainWindow>();
    // Each entry's key becomes a factory name, which is what enables that entry's navigation item.
    for (const WorkingWindowEntry &window : WorkingWindows())
        program.mainWindow->setWorkingWindowFactory(window.key, window.create);
    // The role is set before the first showing, so from the start the navigation bar shows only
    // what the user may open.
    program.mainWindow->setUserRole(RoleOf(program.dm->Connection(), program.dm->CurrentUser()));
    frmLogin.reset();
    program.mainWindow->showMaximisedOnScreen();
    return program;
}

// The main window is freed first. CloseAtCleanEnd runs only while the data module still exists.
void EndProgram(RunningProgram &program)
{
    program.mainWindow.reset();
    if (program.dm)
        program.dm->CloseAtCleanEnd();
}

// Returns the exit code for this start: 0 when the running instance came to the front, 1 after a
// message. While a restore holds the lock, the user is told so and no activation is tried.
int HandOverToRunningProgram(const SingleInstance &instance)
{
    QString told;
    if (instance.holder() == ProgramLock::Holder::Restore) {
        told = u"پايگاه داده اين پوشه در حال بازيابي از پشتيبان است. "
               u"وقتي بازيابي تمام شد برنامه را دوباره اجرا کنيد."_qs;
    } else if (instance.activateRunning()) {
        return 0;
    } else {
        told = u"برنامه روي همين پوشه در حال اجراست و به درخواست آمدن به جلو پاسخ نداد. "
               u"پنجره آن را از نوار وظيفه پيدا کنيد، يا اگر در حال بسته شدن است کمي بعد دوباره اجرا کنيد."_qs;
    }
    // This path skips StartProgram, so the direction and the message handler are set here before
    // the message is shown.
    QApplication::setLayoutDirection(Qt::RightToLeft);
    installPlainMessageBox();
    ShowPlainMessage(told);
    return 1;
}

// Prefers the active modal widget, so a dialog comes forward rather than the window behind it.
// Without one, it takes the last visible MainWindow among the top-level widgets.
void BringProgramToFront()
{
    QWidget *window = QApplication::activeModalWidget();
    if (!window) {
        for (QWidget *topLevel : QApplication::topLevelWidgets()) {
            if (qobject_cast<MainWindow *>(topLevel) && !topLevel->isHidden())
                window = topLevel;
        }
    }
    if (!window)
        return;
    // Clears only the minimised flag and adds WindowActive, so a maximised state is kept.
    if (window->isMinimized())
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->raise();
    window->activateWindow();
}
