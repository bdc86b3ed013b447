#include "ProgramStart.h"

#include "HelpTopics.h"
#include "MainWindow.h"
#include "PlainMessageBox.h"
#include "Tlang.h"

#include "banks/BankForm.h"
#include "banks/ChequeDefForm.h"
#include "data/DataModule.h"
#include "issuing/PayChequeForm.h"
#include "dialogs/MessDlgs.h"
#include "dialogs/MsgDlgSettings.h"
#include "platform/fonts/FontSubstitutions.h"
#include "users/ui/LoginWindow.h"

#include <QApplication>

TRunningProgram::TRunningProgram() = default;
TRunningProgram::TRunningProgram(TRunningProgram &&) noexcept = default;
TRunningProgram::~TRunningProgram()
{
    // The main window goes before the data module it uses.
    mainWindow.reset();
    dm.reset();
}

TRunningProgram StartProgram(const TLoginRunner &runLogin)
{
    QApplication::setLayoutDirection(Qt::RightToLeft);
    registerFontSubstitutions();
    installPlainMessageBox();
    setProgramMsgDlgSettings();
    // The Help button of a message box opens the help tab at its topic.
    setMsgDlgHelpTopicHandler([](const QString &topic) { OpenHelpTopic(topic); });

    TRunningProgram program;
    auto frmLogin = std::make_unique<TfrmLogin>();
    // The keyboard is switched to English before the login is typed.
    program.dm = std::make_unique<TDM>([&](TDM &) {
        Lang();
        runLogin(*frmLogin);
    });

    program.mainWindow = std::make_unique<TfrmMain>();
    program.mainWindow->setWorkingWindowFactory(u"frmBank"_qs, [] { return new TfrmBank; });
    program.mainWindow->setWorkingWindowFactory(u"frmChequeDef"_qs, [] { return new TfrmChequeDef; });
    program.mainWindow->setWorkingWindowFactory(u"frmPay_chq"_qs, [] { return new TfrmPay_chq; });
    frmLogin.reset();
    program.mainWindow->showMaximisedOnScreen();
    return program;
}
