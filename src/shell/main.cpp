// The program's start: the message dialogs' settings, the login shown by the
// data module, then the main window and the event loop.

#include "PlainMessageBox.h"

#include "data/DataModule.h"
#include "dialogs/MsgDlgSettings.h"
#include "platform/fonts/FontSubstitutions.h"
#include "users/ui/LoginWindow.h"

#include <QApplication>
#include <QMainWindow>

#include <memory>

namespace {

// Stands in for the main window until it exists.
std::unique_ptr<QMainWindow> createPlaceholderMainWindow()
{
    auto window = std::make_unique<QMainWindow>();
    window->setWindowTitle(u"نرم افزار صدور چک"_qs);
    return window;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    registerFontSubstitutions();
    installPlainMessageBox();
    setProgramMsgDlgSettings();

    auto frmLogin = std::make_unique<TfrmLogin>();
    // The login returns only after a correct user name and password; a wrong
    // pair or Cancel ends the process inside it.
    TDM dm([&](TDM &) { frmLogin->exec(); });

    auto frmMain = createPlaceholderMainWindow();
    frmLogin.reset();
    frmMain->showMaximized();
    return app.exec();
}
