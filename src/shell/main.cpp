// The program's start: the message dialogs' settings, the login shown by the
// data module, then the main window and the event loop.

#include "MainWindow.h"
#include "PlainMessageBox.h"
#include "Tlang.h"

#include "data/DataModule.h"
#include "dialogs/MsgDlgSettings.h"
#include "platform/fonts/FontSubstitutions.h"
#include "users/ui/LoginWindow.h"

#include <QApplication>
#include <QScreen>

#include <memory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    registerFontSubstitutions();
    installPlainMessageBox();
    setProgramMsgDlgSettings();

    auto frmLogin = std::make_unique<TfrmLogin>();
    // The keyboard is switched to English before the login is typed. The
    // login returns only after a correct user name and password; a wrong
    // pair or Cancel ends the process inside it.
    TDM dm([&](TDM &) { Lang(); frmLogin->exec(); });

    auto frmMain = std::make_unique<TfrmMain>();
    frmLogin.reset();
    // Fill the screen first, so the window covers it even where no window
    // manager carries out the request to maximise.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        frmMain->setGeometry(screen->availableGeometry());
    frmMain->showMaximized();
    return app.exec();
}
