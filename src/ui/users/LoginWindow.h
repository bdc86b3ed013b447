#pragma once

#include "users/CredentialStore.h"

#include <QDialog>
#include <QPixmap>

#include <memory>

class DatabaseOpening;

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The login window. The data module shows it once, modally, before the main
// window exists; it returns only after a correct user name and password
// (DM->CurrentUser() is then the name as typed). A wrong pair or Cancel ends
// the process through EndProcess.
//
// Every show runs FormShow: open the database, tell the default account on
// the first runs, put in the remembered values, focus the user name. The
// window shows and takes typing at once: once it is drawn, the database's
// check runs on a thread (DataModule::StartOpeningDatabase), and the rest of
// the show step once it has finished; what was typed meanwhile stays, and
// the remembered values are then not put in. OK pressed before then waits for it, the
// window still drawn and answering, with the busy pointer. A step
// that fails shows its error in the plain message box and the later steps are
// skipped; a database that another program holds at that moment is opened
// again by OK. A cheque.db that cannot be worked on (missing, damaged, not
// the program's) is told with the offer of the newest good backup. The window refuses to close until OK succeeds or
// Cancel is chosen; Enter moves to the next control as Tab does, and presses a focused button. An error while OK runs
// is shown in the plain message box and leaves the window as it was; a correct login whose remembering fails (a
// settings folder that cannot be written) still goes through, with one plain message. A remembered password dropped
// because its key file was not trusted is told once, in the plain message box.
class LoginWindow : public QDialog
{
    Q_OBJECT

public:
    explicit LoginWindow(QWidget *parent = nullptr, CredentialStore store = CredentialStore());
    ~LoginWindow() override;

    bool AllowClose() const { return m_allowClose; }
    // The show step has run to its end, the database's check included.
    bool ShowStepDone() const { return m_showStep == ShowStep::Done; }
    const CredentialStore &credentialStore() const { return m_store; }

    // The first line of the plain message of a login that was not remembered.
    static QString NotRememberedMessage();

    QLabel *lblUser;
    QLineEdit *edtUser;
    QCheckBox *chkUser;
    QLabel *lblPass;
    QLineEdit *edtPass;
    QCheckBox *chkPass;
    QPushButton *btnOK;
    QPushButton *btnCancel;

public slots:
    void FormShow();
    void btnOKClick();
    void btnCancelClick();
    // Escape.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The show step's opening of the database, once the window is drawn.
    void beginOpeningDatabase();
    // The show step after the database's check.
    void finishShowStep();
    // Runs the events until the opening under way has finished.
    void waitForDatabase();
    // Writes the remembered values as the boxes are ticked.
    void Remember(const QString &user, const QString &password);

    CredentialStore m_store;
    bool m_allowClose = false;
    // The show step found the database held by another program, or unusable
    // with the offered backup declined: OK opens it again.
    bool m_reopenDatabase = false;
    std::unique_ptr<DatabaseOpening> m_opening;
    enum class ShowStep { NotShown, Pending, Done };
    ShowStep m_showStep = ShowStep::NotShown;
    bool m_openWhenDrawn = false;
    bool m_okWaiting = false;
    QPixmap m_background;
};
