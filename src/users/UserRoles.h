#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class SqlDatabase;

// What a user of the program may do is given by his role, through one table
// of actions and the roles that may take each. A database whose schema has
// not yet been given roles treats every user as an administrator, as every
// user was before roles existed.

enum class UserRole {
    Administrator, // users, banks, layouts, settings, restore, and everything else
    Clerk,         // records cheques, accounts and books; prints what is approved or under the ceiling
    Signer,        // approves and prints, and sees the registers
};

enum class UserAction {
    ManageUsers,
    ManageBanks,
    ManageLayouts,  // the cheque layouts and their designer
    ManageSettings, // the printers' offsets, the online update
    SetApprovalCeilings,
    Restore, // the backups window, which restores the database
    RecordCheques,
    RecordAccounts, // bank accounts and cheque books
    SeeRegisters,
    Approve,
    PrintAnyCheque,
    PrintUnderCeiling, // a cheque of the register that is approved or not above its account's ceiling
};

bool RoleMay(UserRole role, UserAction action);

// Whether `role` may open the working window whose key is `windowKey`
// ("frmBank"); false for a key the table does not know.
bool RoleMayOpenWindow(UserRole role, const QString &windowKey);
// Every key of a working window the table knows.
QStringList KnownWindowKeys();

QList<UserRole> UserRoles();
// As users.role stores it: "admin", "clerk", "signer".
QString UserRoleCode(UserRole role);
// The role of a stored code; an administrator for null (rows of a database
// before roles), nothing for any other text.
std::optional<UserRole> UserRoleFromCode(const QString &code);
// The role's Persian name.
QString UserRoleName(UserRole role);

// The schema step that gives the users their roles and states.
inline constexpr int kUserRolesSchemaStep = 11;

// The role of `user` as stored (the name matched exactly). An administrator
// before the schema has roles; a Clerk, the narrowest role, for a name that
// is no user or a role the program does not know.
UserRole RoleOf(SqlDatabase &database, const QString &user);
// Whether `user` has been disabled by an administrator.
bool IsUserDisabled(SqlDatabase &database, const QString &user);
// The message of the login of a disabled user.
QString DisabledLoginMessage();
