#pragma once

#include "ui/kit/hosting/HostedWindow.h"
#include "users/UserAccounts.h"

class QComboBox;
class QKeyEvent;
class QPushButton;
class QTableWidget;

// "کاربران": the administrator's list of the users with their roles and
// states. "کاربر جديد" adds one (UserAccountDialog), "غيرفعال / فعال"
// disables or enables the chosen one, "تعيين رمز" gives him a password the
// administrator types, and the role box with "تعيين نقش" gives him a role.
// The rules are UserAccounts'; a refusal is shown and nothing changes.
// Escape or "خروج" closes it. A working window on a page of the main
// window, "frmUsers".
class UsersWindow : public HostedWindow
{
    Q_OBJECT

public:
    explicit UsersWindow(QWidget *parent = nullptr);
    QString helpTopic() const override { return u"user_roles"_qs; }

    QTableWidget *table() const { return m_table; }
    QComboBox *roleBox() const { return m_role; }
    QPushButton *disableButton() const { return m_disable; }

    void AddUserClick();
    void DisableClick();
    void ResetPasswordClick();
    void ChooseRoleClick();
    // Reads the users again, keeping the chosen one.
    void Reload();
    // The name of the chosen user; empty when none is.
    QString chosenUser() const;

protected:
    void FormShow() override;

private:
    UserAccountContext context() const;
    void chosenChanged();
    void FormKeyDown(QKeyEvent *key);

    QList<UserAccount> m_accounts;
    QPushButton *m_add;
    QPushButton *m_disable;
    QPushButton *m_password;
    QComboBox *m_role;
    QPushButton *m_setRole;
    QPushButton *m_exit;
    QTableWidget *m_table;
};
