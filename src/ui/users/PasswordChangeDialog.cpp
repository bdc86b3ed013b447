/*
 * A modal window that changes the logged-in user's password. Showing it fills the read-only name
 * box from DM->CurrentUser(), centres it on the primary screen and focuses the old password. The
 * event filter on the password boxes and buttons makes Enter move on or press. OK passes the three
 * typed passwords to ChangePassword, shows the message for its result, and then either accepts or
 * moves the focus to the box to mend. Errors keep the boxes as typed.
 */
#include "PasswordChangeDialog.h"

#include "PasswordBoxes.h"

#include "users/PassChange.h"

#include "data/DataModule.h"
#include "platform/db/Cp1256Codec.h"
#include "platform/notify/ErrorText.h"
#include "platform/notify/PlainMessage.h"
#include "ui/kit/dialogs/EnterKey.h"
#include "ui/kit/dialogs/MessDlgs.h"

#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

PasswordChangeDialog::PasswordChangeDialog(QWidget *parent)
    : QDialog(parent)
    , m_user(new QLineEdit(this))
    , m_oldPassword(NewPasswordBox(this, u"edtOldPass"_qs))
    , m_newPassword(NewPasswordBox(this, u"edtNewPass"_qs))
    , m_repeatPassword(NewPasswordBox(this, u"edtRepeatPass"_qs))
    , m_ok(new QPushButton(u"تاييد"_qs, this))
    , m_cancel(new QPushButton(u"انصراف"_qs, this))
{
    setObjectName(u"frmPassChange"_qs);
    setWindowTitle(u"تغيير رمز ورود"_qs);
    setLayoutDirection(Qt::RightToLeft);
    setFont(QFont(u"Tahoma"_qs, 9));
    setModal(true);

    m_user->setObjectName(u"edtUser"_qs);
    m_user->setReadOnly(true);
    m_user->setFrame(false);
    // Read-only, frameless and unfocusable, so Tab never stops on the name.
    m_user->setFocusPolicy(Qt::NoFocus);
    QFont bold = m_user->font();
    bold.setBold(true);
    m_user->setFont(bold);
    m_user->setStyleSheet(u"background: #d4d0c8;"_qs);

    auto *fields = new QFormLayout;
    fields->setLabelAlignment(Qt::AlignRight);
    fields->addRow(u"نام كاربر :"_qs, m_user);
    fields->addRow(u"رمز ورود قبلي :"_qs, m_oldPassword);
    fields->addRow(u"رمز ورود جديد :"_qs, m_newPassword);
    fields->addRow(u"تكرار رمز ورود جديد :"_qs, m_repeatPassword);

    // Enter moves on from a box; only a focused button takes it as a press.
    QHBoxLayout *buttons = OkCancelRow(m_ok, m_cancel);
    connect(m_ok, &QPushButton::clicked, this, &PasswordChangeDialog::ChangePasswordClick);
    connect(m_cancel, &QPushButton::clicked, this, &PasswordChangeDialog::CancelClick);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->addLayout(fields);
    layout->addSpacing(8);
    layout->addLayout(buttons);

    // The window sees the keys of its boxes and buttons first.
    for (QWidget *child :
         {static_cast<QWidget *>(m_oldPassword), static_cast<QWidget *>(m_newPassword),
          static_cast<QWidget *>(m_repeatPassword), static_cast<QWidget *>(m_ok), static_cast<QWidget *>(m_cancel)})
        child->installEventFilter(this);
}

void PasswordChangeDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore after minimizing.
    // Only the program's own show refills the name, recentres and refocuses, so a restore keeps
    // the focus and position the user left.
    if (event->spontaneous())
        return;
    m_user->setText(DM->CurrentUser());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    m_oldPassword->setFocus();
}

bool PasswordChangeDialog::eventFilter(QObject *watched, QEvent *event)
{
    // A true return means the key was taken here and goes no further.
    if (EnterMovesOnOrPresses(watched, event, [this] { focusNextChild(); }))
        return true;
    return QDialog::eventFilter(watched, event);
}

void PasswordChangeDialog::ChangePasswordClick()
{
    // Stays unset only on the paths that return early.
    PasswordChangeCheck check;
    try {
        check = ChangePassword(DM->Connection(), DM->CurrentUser(), m_oldPassword->text(), m_newPassword->text(),
                               m_repeatPassword->text());
    } catch (const EncodingError &error) {
        // A character typed that the database cannot hold: the user's to mend.
        ShowMsg(error.message());
        m_newPassword->setFocus();
        return;
    } catch (const std::exception &error) {
        // Not the user's doing (the database, anything unexpected): the plain
        // error box, and the boxes keep what was typed.
        ShowPlainMessage(ErrorText(error));
        return;
    } catch (...) {
        ShowPlainMessage(u"خطاي پيش بيني نشده اي رخ داد ؛ کار نيمه تمام ماند"_qs);
        return;
    }
    // The result's message is shown for every outcome, success included, before the dialog closes
    // or refocuses.
    ShowMsg(PassChangeMessage(check));
    switch (check) {
    case PasswordChangeCheck::Changed:
        accept();
        break;
    case PasswordChangeCheck::WrongOldPassword:
        m_oldPassword->setFocus();
        break;
    // An empty new password keeps the focus where it was.
    case PasswordChangeCheck::EmptyNewPassword:
        break;
    case PasswordChangeCheck::NewPasswordsDiffer:
        m_newPassword->setFocus();
        break;
    }
}

void PasswordChangeDialog::CancelClick()
{
    reject();
}
