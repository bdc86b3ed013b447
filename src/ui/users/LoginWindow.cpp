#include "LoginWindow.h"

#include "LoginBackground.h"

#include "data/DataModule.h"
#include "platform/notify/BidiText.h"
#include "platform/notify/ErrorText.h"
#include "platform/notify/PlainMessage.h"
#include "ui/kit/dialogs/EnterKey.h"
#include "ui/kit/dialogs/MessDlgs.h"
#include "ui/safety/DatabaseRecovery.h"
#include "users/EndProcess.h"
#include "users/Login.h"
#include "users/UserRoles.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <exception>

namespace {

constexpr int kBandHeight = 64;

// A window that is not drawn by then (hidden behind others) opens the
// database all the same.
constexpr int kLongestWaitToBeDrawnMs = 300;

// Shown for a failure that carries no message of its own.
QString unexpectedErrorMessage()
{
    return u"خطاي پيش بيني نشده اي رخ داد ؛ کار نيمه تمام ماند"_qs;
}

} // namespace

LoginWindow::LoginWindow(QWidget *parent, CredentialStore store)
    : QDialog(parent)
    , m_store(store)
{
    setObjectName(u"frmLogin"_qs);
    setWindowTitle(u"ورود به نرم افزار"_qs);
    setLayoutDirection(Qt::RightToLeft);
    setFont(QFont(u"Tahoma"_qs, 9));
    setFixedSize(440, 250);

    lblUser = new QLabel(u"نام كاربر :"_qs, this);
    edtUser = new QLineEdit(this);
    edtUser->setAlignment(Qt::AlignCenter);
    chkUser = new QCheckBox(u"ذخيره شود"_qs, this);
    lblPass = new QLabel(u"رمز عبور :"_qs, this);
    edtPass = new QLineEdit(this);
    edtPass->setEchoMode(QLineEdit::Password);
    // Right to left as the window reads, whatever the letters typed.
    edtPass->setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    // Each typed character shows as "*", not as the style's bullet.
    edtPass->setStyleSheet(u"lineedit-password-character: 42;"_qs);
    chkPass = new QCheckBox(u"ذخيره شود"_qs, this);
    btnOK = new QPushButton(u"تاييد"_qs, this);
    btnCancel = new QPushButton(u"انصراف"_qs, this);

    const std::pair<QWidget *, const char16_t *> names[] = {
        {lblUser, u"lblUser"}, {edtUser, u"edtUser"}, {chkUser, u"chkUser"}, {lblPass, u"lblPass"},
        {edtPass, u"edtPass"}, {chkPass, u"chkPass"}, {btnOK, u"btnOK"},     {btnCancel, u"btnCancel"},
    };
    for (const auto &[widget, name] : names) {
        widget->setObjectName(QString::fromUtf16(name));
        // Keys reach the window before the control.
        widget->installEventFilter(this);
    }

    QFont labelFont = font();
    labelFont.setBold(true);
    for (QLabel *label : {lblUser, lblPass}) {
        label->setFont(labelFont);
        label->setStyleSheet(u"color: #163a78;"_qs);
    }
    for (QCheckBox *box : {chkUser, chkPass}) {
        // Tab passes them by; a click still reaches them.
        box->setFocusPolicy(Qt::ClickFocus);
        box->setStyleSheet(u"color: #163a78;"_qs);
    }
    for (QLineEdit *edit : {edtUser, edtPass})
        edit->setMinimumHeight(26);
    for (QPushButton *button : {btnOK, btnCancel}) {
        // Enter moves on; only a focused button takes it as a press.
        button->setAutoDefault(false);
        button->setDefault(false);
        button->setMinimumSize(96, 30);
    }

    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(10);
    fields->setVerticalSpacing(12);
    fields->addWidget(lblUser, 0, 0);
    fields->addWidget(edtUser, 0, 1);
    fields->addWidget(chkUser, 0, 2);
    fields->addWidget(lblPass, 1, 0);
    fields->addWidget(edtPass, 1, 1);
    fields->addWidget(chkPass, 1, 2);
    fields->setColumnStretch(1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, kBandHeight + 22, 28, 20);
    layout->addLayout(fields);
    layout->addStretch();
    layout->addLayout(buttons);

    setTabOrder(edtUser, edtPass);
    setTabOrder(edtPass, btnOK);
    setTabOrder(btnOK, btnCancel);

    connect(btnOK, &QPushButton::clicked, this, &LoginWindow::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &LoginWindow::btnCancelClick);
}

LoginWindow::~LoginWindow() = default;

void LoginWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    FormShow();
}

void LoginWindow::FormShow()
{
    m_reopenDatabase = false;
    m_showStep = ShowStep::Pending;
    m_opening.reset();
    // The window takes typing at once. The database is opened once the
    // window is on the screen, so that its check, however long, never holds
    // the window up; a window the screen does not draw opens it a moment
    // later, or at OK.
    edtUser->setFocus();
    m_openWhenDrawn = true;
    QTimer::singleShot(kLongestWaitToBeDrawnMs, this, &LoginWindow::beginOpeningDatabase);
}

void LoginWindow::beginOpeningDatabase()
{
    m_openWhenDrawn = false;
    if (m_showStep != ShowStep::Pending || m_opening)
        return;
    m_opening = DM->StartOpeningDatabase();
    if (m_opening->isFinished())
        finishShowStep();
    else
        connect(m_opening.get(), &DatabaseOpening::finished, this, &LoginWindow::finishShowStep);
}

void LoginWindow::finishShowStep()
{
    // What was typed while the database was checked stays as it was typed.
    const bool typed = !edtUser->text().isEmpty() || !edtPass->text().isEmpty();
    m_showStep = ShowStep::Done;
    try {
        DM->FinishOpeningDatabase(*m_opening);
    } catch (const DatabaseUnusableError &error) {
        // A damaged or foreign file is never worked on; the newest good
        // backup may take its place. Declined, OK tries the file again and
        // says what is wrong with it, not that no database is open.
        if (!OfferNewestGoodBackup(error)) {
            m_reopenDatabase = true;
            return;
        }
    } catch (const std::exception &error) {
        // Another program holding the database lets go of it sooner or
        // later: OK opens it again. Any other failure stays.
        m_reopenDatabase = IsDatabaseBusy(error);
        ShowPlainMessage(ErrorText(error));
        return;
    } catch (...) {
        ShowPlainMessage(unexpectedErrorMessage());
        return;
    }

    try {
        const QString runNum = DM->GetParam(u"run_num"_qs);
        const std::optional<qint64> runs = RunNumber(runNum);
        if (!runs) {
            ShowPlainMessage(u"«"_qs + Isolated(runNum) + u"» يک عدد صحيح معتبر نيست (تعداد اجراي نرم افزار، "_qs
                             + Isolated(u"run_num"_qs) + u")."_qs);
            return;
        }
        if (*runs <= kLastRunWithNotice && InitialPasswordStillValid(DM->Connection()))
            ShowMsg(FirstRunNotice(DM->Connection()));
    } catch (const std::exception &error) {
        ShowPlainMessage(ErrorText(error));
        return;
    } catch (...) {
        ShowPlainMessage(unexpectedErrorMessage());
        return;
    }
    if (typed)
        return;

    try {
        if (const std::optional<CredentialStore::Remembered> remembered = m_store.read()) {
            chkUser->setChecked(remembered->userRemembered);
            chkPass->setChecked(remembered->passwordRemembered);
            edtUser->setText(remembered->user);
            edtPass->setText(remembered->password);
            if (!remembered->notice.isEmpty())
                ShowPlainMessage(remembered->notice);
        }
    } catch (const std::exception &error) {
        ShowPlainMessage(ErrorText(error));
        return;
    } catch (...) {
        ShowPlainMessage(unexpectedErrorMessage());
        return;
    }

    edtUser->setFocus();
    m_allowClose = false;
}

void LoginWindow::waitForDatabase()
{
    // The window keeps drawing and answering while it waits; only a second
    // OK is not taken.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_okWaiting = true;
    QEventLoop loop;
    connect(m_opening.get(), &DatabaseOpening::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    loop.exec();
    m_okWaiting = false;
    QApplication::restoreOverrideCursor();
}

void LoginWindow::btnOKClick()
{
    if (m_okWaiting)
        return;
    if (m_showStep == ShowStep::Pending) {
        beginOpeningDatabase();
        if (m_showStep == ShowStep::Pending)
            waitForDatabase();
        // What stood in the way of the database has just been told.
        if (!DM->Connection().isOpen())
            return;
    }
    try {
        if (m_reopenDatabase) {
            m_opening = DM->StartOpeningDatabase();
            if (!m_opening->isFinished())
                waitForDatabase();
            DM->FinishOpeningDatabase(*m_opening);
            m_reopenDatabase = false;
        }
        const QString user = edtUser->text();
        const QString password = edtPass->text();
        const bool accepted = CheckLogin(DM->Connection(), user, password);
        // A disabled user is told so only once his password is right, so the
        // message tells a stranger nothing about the names.
        const bool disabled = accepted && IsUserDisabled(DM->Connection(), user);
        if (!accepted || disabled) {
            ShowMsg(disabled ? DisabledLoginMessage() : WrongLoginMessage());
            EndProcess(0);
            // Reached only when a test has replaced the ending of the process.
            m_allowClose = true;
            done(Rejected);
            return;
        }
        DM->setCurrentUser(user);
        Remember(user, password);
        m_allowClose = true;
        accept();
    } catch (const std::exception &error) {
        ShowPlainMessage(ErrorText(error));
    } catch (...) {
        ShowPlainMessage(unexpectedErrorMessage());
    }
}

void LoginWindow::Remember(const QString &user, const QString &password)
{
    // The login has succeeded: a failure to remember it is told once and
    // does not hold the login back.
    QString reason;
    try {
        m_store.write(chkUser->isChecked() ? user : QString(),
                      chkPass->isChecked() ? std::optional<QString>(password) : std::nullopt);
        return;
    } catch (const std::exception &error) {
        reason = ErrorText(error);
    } catch (...) {
        reason = unexpectedErrorMessage();
    }
    ShowPlainMessage(NotRememberedMessage() + u'\n' + reason);
}

QString LoginWindow::NotRememberedMessage()
{
    return u"ورود انجام شد، ولي نام کاربر و رمز عبور براي ورود بعدي به خاطر سپرده نشد."_qs;
}

void LoginWindow::btnCancelClick()
{
    m_allowClose = true;
    EndProcess(0);
    // Reached only when a test has replaced the ending of the process.
    done(Rejected);
}

void LoginWindow::reject()
{
    btnCancelClick();
}

void LoginWindow::closeEvent(QCloseEvent *event)
{
    // QDialog would take a close request as Cancel; here it is refused until
    // OK or Cancel has allowed it.
    if (m_allowClose)
        event->accept();
    else
        event->ignore();
}

void LoginWindow::paintEvent(QPaintEvent *)
{
    const qreal ratio = devicePixelRatioF();
    if (m_background.deviceIndependentSize().toSize() != size() || m_background.devicePixelRatio() != ratio)
        m_background = LoginBackground(size(), kBandHeight, ratio);
    QPainter(this).drawPixmap(0, 0, m_background);
    if (m_openWhenDrawn) {
        m_openWhenDrawn = false;
        QMetaObject::invokeMethod(this, &LoginWindow::beginOpeningDatabase, Qt::QueuedConnection);
    }
}

bool LoginWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (EnterMovesOnOrPresses(watched, event, [this] { focusNextChild(); }))
        return true;
    return QDialog::eventFilter(watched, event);
}
