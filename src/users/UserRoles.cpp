/*
 * Decides what each role may do from one static table of actions and their roles, and maps window
 * keys to the action that opening each window is. A second table holds the role codes and Persian
 * names. RoleOf and IsUserDisabled read the users row and fall back to fixed answers when the
 * schema predates roles. A role missing from an action's entry, an unknown action or an unknown
 * window key is refused.
 */
#include "UserRoles.h"

#include "data/safety/SchemaUpgrade.h"
#include "platform/db/SqlQuery.h"

#include <QHash>

namespace {

using enum UserRole;
using enum UserAction;

struct ActionRoles
{
    UserAction action;
    QList<UserRole> roles;
};

// The one table of who may do what.
const QList<ActionRoles> &actionTable()
{
    // RoleMay stops at the first entry for an action, so a later duplicate entry would never be
    // consulted.
    static const QList<ActionRoles> table = {
        {ManageUsers, {Administrator}},
        {ManageBanks, {Administrator}},
        {ManageLayouts, {Administrator}},
        {ManageSettings, {Administrator}},
        {SetApprovalCeilings, {Administrator}},
        {Restore, {Administrator}},
        {RecordCheques, {Administrator, Clerk}},
        {RecordAccounts, {Administrator, Clerk}},
        {SeeRegisters, {Administrator, Clerk, Signer}},
        {Approve, {Administrator, Signer}},
        {PrintAnyCheque, {Administrator, Signer}},
        {PrintUnderCeiling, {Administrator, Clerk, Signer}},
    };
    return table;
}

// Each working window by the action its opening is.
const QHash<QString, UserAction> &windowActions()
{
    // A window key not listed here opens for no role.
    static const QHash<QString, UserAction> windows = {
        {u"frmBank"_qs, ManageBanks},
        {u"frmBankAcc"_qs, RecordAccounts},
        {u"frmLeafBook"_qs, RecordAccounts},
        {u"frmChequeDef"_qs, ManageLayouts},
        // The clerk records cheques there, the signer approves and prints them.
        {u"frmPay_chq"_qs, SeeRegisters},
        {u"frmReceivedCheques"_qs, RecordCheques},
        {u"frmDueList"_qs, SeeRegisters},
        {u"frmCashFlow"_qs, SeeRegisters},
        {u"frmPrinterCalibration"_qs, ManageSettings},
        {u"frmPrintLog"_qs, SeeRegisters},
        {u"frmUsers"_qs, ManageUsers},
    };
    return windows;
}

// Each role as users.role stores it and by its Persian name.
struct RoleTexts
{
    QString code;
    QString name;
};
const QHash<UserRole, RoleTexts> &roleTexts()
{
    // A role absent from this table would give an empty code and name through QHash::value.
    static const QHash<UserRole, RoleTexts> texts = {
        {Administrator, {u"admin"_qs, u"مدير"_qs}},
        {Clerk, {u"clerk"_qs, u"کارمند"_qs}},
        {Signer, {u"signer"_qs, u"امضاکننده"_qs}},
    };
    return texts;
}

// A column of the users row whose name is exactly `user` (case counts);
// nothing when there is no such row.
std::optional<QVariant> userColumn(SqlDatabase &database, const QString &user, const QString &column)
{
    SqlQuery query(database);
    // The loop checks each returned userid again, so only a row equal to `user` character for
    // character counts.
    query.prepare(u"select userid, "_qs + column + u" from users where userid = :userid"_qs);
    query.bindValue(u":userid"_qs, user);
    while (query.next()) {
        if (query.value(0).toString() == user)
            return query.value(1);
    }
    return std::nullopt;
}

} // namespace

bool RoleMay(UserRole role, UserAction action)
{
    for (const ActionRoles &entry : actionTable()) {
        // For example, RoleMay(Signer, Approve) is true and RoleMay(Clerk, Approve) is false.
        if (entry.action == action)
            return entry.roles.contains(role);
    }
    return false;
}

bool RoleMayOpenWindow(UserRole role, const QString &windowKey)
{
    const auto found = windowActions().constFind(windowKey);
    // For example, frmUsers maps to ManageUsers, so only Administrator may open it.
    return found != windowActions().cend() && RoleMay(role, *found);
}

QStringList KnownWindowKeys()
{
    return windowActions().keys();
}

QList<UserRole> UserRoles()
{
    return {Administrator, Clerk, Signer};
}

QString UserRoleCode(UserRole role)
{
    return roleTexts().value(role).code;
}

std::optional<UserRole> UserRoleFromCode(const QString &code)
{
    // A null code, as a null role column gives, means Administrator. A non-null code that matches
    // no stored code gives nothing.
    if (code.isNull())
        return Administrator;
    for (const UserRole role : UserRoles()) {
        if (UserRoleCode(role) == code)
            return role;
    }
    return std::nullopt;
}

QString UserRoleName(UserRole role)
{
    return roleTexts().value(role).name;
}

UserRole RoleOf(SqlDatabase &database, const QString &user)
{
    // Before roles exist, every user is treated as Administrator.
    if (SchemaStepOf(database) < kUserRolesSchemaStep)
        return Administrator;
    const std::optional<QVariant> role = userColumn(database, user, u"role"_qs);
    // A user with no row counts as Clerk, a null role as Administrator and an unknown code as
    // Clerk.
    if (!role)
        return Clerk;
    return UserRoleFromCode(role->isNull() ? QString() : role->toString()).value_or(Clerk);
}

bool IsUserDisabled(SqlDatabase &database, const QString &user)
{
    if (SchemaStepOf(database) < kUserRolesSchemaStep)
        return false;
    // A missing row or a null column gives a QVariant whose toInt is 0, so such a user is not
    // disabled.
    return userColumn(database, user, u"disabled"_qs).value_or(QVariant()).toInt() == 1;
}

QString DisabledLoginMessage()
{
    return u"اين کاربر غيرفعال شده است و نمي تواند وارد شود؛ براي فعال شدن دوباره آن با مدير نرم افزار تماس بگيريد."_qs;
}
