#pragma once

#include "UserRoles.h"

#include <QList>
#include <QString>

class SqlDatabase;

// The administrator's work on the users: the one writer of the users table
// apart from the passwords a user changes himself. Each function checks that
// `context.user` is an administrator, and throws UserError with a Persian
// message that says what to do when a rule refuses; nothing is written then.
// The password is stored as StorePassword stores it.

struct UserAccountContext
{
    SqlDatabase &database;
    QString user;  // who makes the change
    QString today; // yyyymmdd
};

struct UserAccount
{
    QString name;
    UserRole role = UserRole::Clerk;
    bool disabled = false;
};

// Every user, by name.
QList<UserAccount> ReadUserAccounts(SqlDatabase &database);

// A new user: a name not taken (case counts, as at the login), not empty and
// without spaces at its ends, and a password not empty once trimmed that is
// typed the same twice.
void AddUserAccount(const UserAccountContext &context, const QString &name, const QString &password,
                    const QString &repeatedPassword, UserRole role);
// A role chosen for a user; the last enabled administrator keeps his.
void SetUserRole(const UserAccountContext &context, const QString &name, UserRole role);
// A user disabled or enabled again; nobody disables himself, and the last
// enabled administrator stays enabled.
void SetUserDisabled(const UserAccountContext &context, const QString &name, bool disabled);
// A password the administrator types for a user who has forgotten his.
void ResetUserPassword(const UserAccountContext &context, const QString &name, const QString &password,
                       const QString &repeatedPassword);
