#pragma once

#include "users/UserRoles.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

// The name, role and password of a new user, or the new password of an
// existing one (the name shown, no role). "تاييد" hands the dialog to the
// window's `apply`; a UserError it throws is shown and the dialog stays open
// with what was typed, so the user mends it.
class UserAccountDialog : public QDialog
{
    Q_OBJECT

public:
    // A new user when `name` is empty, else a password reset of `name`.
    UserAccountDialog(const QString &name, std::function<void(const UserAccountDialog &)> apply,
                      QWidget *parent = nullptr);

    QString name() const;
    UserRole role() const;
    QString password() const;
    QString repeatedPassword() const;

    QLineEdit *nameBox() const { return m_name; }
    QComboBox *roleBox() const { return m_role; }
    QLineEdit *passwordBox() const { return m_password; }
    QLineEdit *repeatBox() const { return m_repeat; }
    QPushButton *okButton() const { return m_ok; }

    void OkClick();

private:
    std::function<void(const UserAccountDialog &)> m_apply;
    QLineEdit *m_name;
    QComboBox *m_role;
    QLineEdit *m_password;
    QLineEdit *m_repeat;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};
