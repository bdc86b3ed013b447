#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// The password change of the logged-in user, a modal window created for one
// use. OK checks the old password and the repetition of the new one and
// stores the new digest; every failed check leaves the boxes as typed, and
// so does an error that is not the user's (shown in the plain message box).
// The boxes show "*" for each character. Enter moves on from a box as Tab
// does and presses a focused button.
class PasswordChangeDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PasswordChangeDialog(QWidget *parent = nullptr);

    // "تاييد" and "انصراف".
    void ChangePasswordClick();
    void CancelClick();

    QLineEdit *userBox() const { return m_user; }
    QLineEdit *oldPasswordBox() const { return m_oldPassword; }
    QLineEdit *newPasswordBox() const { return m_newPassword; }
    QLineEdit *repeatPasswordBox() const { return m_repeatPassword; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_user;
    QLineEdit *m_oldPassword;
    QLineEdit *m_newPassword;
    QLineEdit *m_repeatPassword;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};
