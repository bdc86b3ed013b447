/*
 * Carries out the administrator's changes to the users table. Each public function first checks,
 * through RoleOf and IsUserDisabled, that context.user is an enabled administrator. It then
 * validates the target and the input, and writes inside an SqlTransaction that is committed only
 * at the end. Role and disable changes lock users before reading the accounts again, so the
 * last-administrator rule is judged on current rows, and updateAccount stamps chg_user and
 * chg_date.
 */
#include "UserAccounts.h"

#include "Login.h"
#include "PassChange.h"
#include "PasswordDigest.h"

#include "data/safety/SchemaUpgrade.h"
#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"
#include "platform/notify/BidiText.h"
#include "platform/notify/UserError.h"

namespace {

void refuseUnlessAdministrator(const UserAccountContext &context)
{
    // A disabled administrator is refused like any user who is not an administrator.
    if (RoleOf(context.database, context.user) != UserRole::Administrator
        || IsUserDisabled(context.database, context.user))
        throw UserError(u"کاربران را فقط مدير نرم افزار تعريف و تغيير مي دهد."_qs);
}

std::optional<UserAccount> findAccount(SqlDatabase &database, const QString &name)
{
    // Compares the name exactly against each row ReadUserAccounts returns; every call reads the
    // whole table.
    for (const UserAccount &account : ReadUserAccounts(database)) {
        if (account.name == name)
            return account;
    }
    return std::nullopt;
}

UserAccount existingAccount(SqlDatabase &database, const QString &name)
{
    std::optional<UserAccount> account = findAccount(database, name);
    if (!account)
        throw UserError(QStringLiteral("کاربر «%1» وجود ندارد؛ فهرست کاربران را دوباره باز کنيد.").arg(Isolated(name)));
    return *account;
}

// The administrators who could still log in if `changed` were no longer one.
int otherEnabledAdministrators(SqlDatabase &database, const QString &changed)
{
    int count = 0;
    for (const UserAccount &account : ReadUserAccounts(database)) {
        // `changed` itself is left out of the count. For example, with administrators A and B
        // enabled and C disabled, changing A gives 1.
        if (account.name != changed && account.role == UserRole::Administrator && !account.disabled)
            ++count;
    }
    return count;
}

void refuseLosingLastAdministrator(SqlDatabase &database, const UserAccount &account)
{
    // Only an enabled administrator can be the last one, so demoting or disabling a clerk, a
    // signer or a disabled administrator always passes.
    if (account.role == UserRole::Administrator && !account.disabled
        && otherEnabledAdministrators(database, account.name) == 0)
        throw UserError(QStringLiteral("«%1» تنها مدير فعال نرم افزار است. ابتدا کاربر ديگري را مدير کنيد، "
                                       "سپس نقش يا وضعيت اين کاربر را تغيير دهيد.")
                            .arg(Isolated(account.name)));
}

void refuseUnusablePassword(const QString &password, const QString &repeatedPassword)
{
    if (password.trimmed().isEmpty())
        throw UserError(PassChangeMessage(PasswordChangeCheck::EmptyNewPassword));
    if (password != repeatedPassword)
        throw UserError(PassChangeMessage(PasswordChangeCheck::NewPasswordsDiffer));
}

// Records who changed a user's row and when, with one column set (none when
// `column` is empty).
void updateAccount(const UserAccountContext &context, const QString &name, const QString &column = {},
                   const QVariant &value = {})
{
    SqlQuery query(context.database);
    // For example, column "role" gives "update users set role = :value, chg_user = :user, chg_date
    // = :today where userid = :userid", while an empty column leaves only the two stamp
    // assignments.
    query.prepare(u"update users set "_qs + (column.isEmpty() ? QString() : column + u" = :value, "_qs)
                  + u"chg_user = :user, chg_date = :today where userid = :userid"_qs);
    if (!column.isEmpty())
        query.bindValue(u":value"_qs, value);
    query.bindValue(u":user"_qs, context.user);
    query.bindValue(u":today"_qs, context.today);
    query.bindValue(u":userid"_qs, name);
    query.exec();
}

} // namespace

QList<UserAccount> ReadUserAccounts(SqlDatabase &database)
{
    // Before the roles step these columns do not exist, so nulls are selected. A null role becomes
    // a null QString, which UserRoleFromCode maps to Administrator.
    const bool roles = SchemaStepOf(database) >= kUserRolesSchemaStep;
    SqlQuery query(database);
    query.prepare(roles ? u"select userid, role, disabled from users order by userid"_qs
                        : u"select userid, null, null from users order by userid"_qs);
    QList<UserAccount> accounts;
    while (query.next()) {
        const QVariant role = query.value(1);
        accounts.append({query.value(0).toString(),
                         UserRoleFromCode(role.isNull() ? QString() : role.toString()).value_or(UserRole::Clerk),
                         query.value(2).toInt() == 1});
    }
    return accounts;
}

void AddUserAccount(const UserAccountContext &context, const QString &name, const QString &password,
                    const QString &repeatedPassword, UserRole role)
{
    refuseUnlessAdministrator(context);
    if (name.trimmed().isEmpty())
        throw UserError(u"نام کاربر را وارد کنيد."_qs);
    // The trimmed-empty check comes first, so a name made only of spaces gets the enter-a-name
    // message rather than the spaces message.
    if (name != name.trimmed())
        throw UserError(u"نام کاربر با فاصله شروع يا تمام نمي شود؛ فاصله هاي دو سر آن را برداريد."_qs);
    // Taken names are compared exactly, so "Admin" is a different user from "admin".
    if (findAccount(context.database, name))
        throw UserError(QStringLiteral("کاربر «%1» وجود دارد؛ نام ديگري انتخاب کنيد.").arg(Isolated(name)));
    refuseUnusablePassword(password, repeatedPassword);

    SqlTransaction transaction(context.database);
    SqlQuery query(context.database);
    query.prepare(u"insert into users (userid, pass, role, disabled, add_user, add_date) "
                  u"values (:userid, :pass, :role, 0, :user, :today)"_qs);
    query.bindValue(u":userid"_qs, name);
    // The row is inserted with kReplacedDigest in pass, then StorePassword writes the hash; both
    // steps fall inside the one transaction.
    query.bindValue(u":pass"_qs, kReplacedDigest);
    query.bindValue(u":role"_qs, UserRoleCode(role));
    query.bindValue(u":user"_qs, context.user);
    query.bindValue(u":today"_qs, context.today);
    query.exec();
    StorePassword(context.database, name, password);
    transaction.commit();
}

void SetUserRole(const UserAccountContext &context, const QString &name, UserRole role)
{
    refuseUnlessAdministrator(context);
    // Two administrators demoting each other at once on the office's server
    // take turns here, so that the second sees the first's change.
    SqlTransaction transaction(context.database);
    context.database.lockForNumbering(u"users"_qs);
    // The account is read after the lock, so a change that another program has already committed
    // is seen.
    const UserAccount account = existingAccount(context.database, name);
    // An unchanged role returns before any check or write, so even the last administrator may be
    // set to Administrator again.
    if (account.role == role)
        return;
    refuseLosingLastAdministrator(context.database, account);
    updateAccount(context, name, u"role"_qs, UserRoleCode(role));
    transaction.commit();
}

void SetUserDisabled(const UserAccountContext &context, const QString &name, bool disabled)
{
    refuseUnlessAdministrator(context);
    const UserAccount account = existingAccount(context.database, name);
    if (account.disabled == disabled)
        return;
    // Disabling oneself is refused before the lock; enabling oneself is not touched by this check.
    if (disabled && name == context.user)
        throw UserError(u"کاربري که وارد شده است خودش را غيرفعال نمي کند؛ با کاربر مدير ديگري وارد شويد."_qs);
    SqlTransaction transaction(context.database);
    context.database.lockForNumbering(u"users"_qs);
    if (disabled)
        refuseLosingLastAdministrator(context.database, existingAccount(context.database, name));
    updateAccount(context, name, u"disabled"_qs, disabled ? 1 : 0);
    transaction.commit();
}

void ResetUserPassword(const UserAccountContext &context, const QString &name, const QString &password,
                       const QString &repeatedPassword)
{
    refuseUnlessAdministrator(context);
    // Called only for its throw when the name is unknown; its result is discarded.
    existingAccount(context.database, name);
    refuseUnusablePassword(password, repeatedPassword);
    SqlTransaction transaction(context.database);
    StorePassword(context.database, name, password);
    // With no column given, this only stamps chg_user and chg_date on the row.
    updateAccount(context, name);
    transaction.commit();
}
