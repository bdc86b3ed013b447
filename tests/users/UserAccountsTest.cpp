// The roles and the administrator's work on the users, without any window:
// who may do what, the rules that keep an administrator able to log in, and
// the logins of the users made.

#include "TempProgramFolder.h"

#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"
#include "platform/notify/UserError.h"
#include "users/Login.h"
#include "users/UserAccounts.h"
#include "users/UserRoles.h"

#include <gtest/gtest.h>

namespace {

using enum UserRole;
using enum UserAction;

// A fixed day string given to every UserAccountContext, so the add_date written for a new user can
// be compared exactly.
const QString kToday = u"14030512"_qs;

// Each test opens its own database file in a fresh temporary folder, so users added by one test
// never reach another; the tests expect a newly opened database to already hold the delivered
// admin user.
class UserAccountsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // ASSERT stops SetUp here, so no database is opened at a path in a folder that could not
        // be made.
        ASSERT_TRUE(folder.isValid());
        database.open(folder.path(u"cheque.db"_qs));
    }

    // The user named here is the one doing the work: the administrator-only rules and the rule
    // against disabling oneself are judged against him.
    UserAccountContext as(const QString &user) { return {database, user, kToday}; }
    // The message of the UserError `work` throws; empty when it throws none.
    static QString refusal(const std::function<void()> &work)
    {
        try {
            work();
        } catch (const UserError &error) {
            // Only UserError is caught; any other exception escapes and fails the test instead of
            // passing as a refusal.
            return error.message();
        }
        // Reached only when the work returned normally, so an empty result means nothing was
        // refused.
        return {};
    }
    std::optional<UserAccount> account(const QString &name)
    {
        for (const UserAccount &each : ReadUserAccounts(database)) {
            if (each.name == name)
                return each;
        }
        return std::nullopt;
    }

    // Members are destroyed in reverse order, so the database is closed before the folder holding
    // its file goes away.
    TempProgramFolder folder;
    SqlDatabase database;
};

// Every row is checked for all three roles, so an action given to or taken from any role shows up
// as a mismatch on that row.
TEST(UserRolesTest, EachRoleMayDoWhatItsRowSaysAndNothingElse)
{
    const struct
    {
        UserAction action;
        bool administrator, clerk, signer;
    } table[] = {
        {ManageUsers, true, false, false},         {ManageBanks, true, false, false},
        {ManageLayouts, true, false, false},       {ManageSettings, true, false, false},
        {SetApprovalCeilings, true, false, false}, {Restore, true, false, false},
        {RecordCheques, true, true, false},        {RecordAccounts, true, true, false},
        {SeeRegisters, true, true, true},          {Approve, true, false, true},
        {PrintAnyCheque, true, false, true},       {PrintUnderCeiling, true, true, true},
    };
    for (const auto &row : table) {
        // The action's number labels any failure, telling which row went wrong.
        SCOPED_TRACE(int(row.action));
        EXPECT_EQ(RoleMay(Administrator, row.action), row.administrator);
        EXPECT_EQ(RoleMay(Clerk, row.action), row.clerk);
        EXPECT_EQ(RoleMay(Signer, row.action), row.signer);
    }
}

// The last row is an unknown key, which no role may open, not even the administrator.
TEST(UserRolesTest, EachWorkingWindowOpensForTheRolesOfItsAction)
{
    const struct
    {
        const char16_t *key;
        bool administrator, clerk, signer;
    } windows[] = {
        {u"frmBank", true, false, false},
        {u"frmBankAcc", true, true, false},
        {u"frmLeafBook", true, true, false},
        {u"frmChequeDef", true, false, false},
        {u"frmPay_chq", true, true, true},
        {u"frmReceivedCheques", true, true, false},
        {u"frmDueList", true, true, true},
        {u"frmCashFlow", true, true, true},
        {u"frmPrinterCalibration", true, false, false},
        {u"frmPrintLog", true, true, true},
        {u"frmUsers", true, false, false},
        {u"frmNoSuchWindow", false, false, false},
    };
    for (const auto &window : windows) {
        const QString key = QString::fromUtf16(window.key);
        SCOPED_TRACE(key.toStdString());
        EXPECT_EQ(RoleMayOpenWindow(Administrator, key), window.administrator);
        EXPECT_EQ(RoleMayOpenWindow(Clerk, key), window.clerk);
        EXPECT_EQ(RoleMayOpenWindow(Signer, key), window.signer);
    }
}

TEST(UserRolesTest, StoredCodesReadBackAndANullCodeIsAnAdministrator)
{
    // Every role must survive being stored as a code and read back.
    for (const UserRole role : UserRoles())
        EXPECT_EQ(UserRoleFromCode(UserRoleCode(role)), role);
    // A null code reads as Administrator, while an unknown code such as boss gives no role at all
    // rather than a default.
    EXPECT_EQ(UserRoleFromCode(QString()), Administrator);
    EXPECT_EQ(UserRoleFromCode(u"boss"_qs), std::nullopt);
}

TEST_F(UserAccountsTest, TheDeliveredAdminIsAnEnabledAdministrator)
{
    EXPECT_EQ(RoleOf(database, u"admin"_qs), Administrator);
    EXPECT_FALSE(IsUserDisabled(database, u"admin"_qs));
    // A name that is no user has the narrowest role.
    EXPECT_EQ(RoleOf(database, u"nobody"_qs), Clerk);
}

TEST_F(UserAccountsTest, AnAddedUserLogsInWithHisPasswordAndRoleUntilDisabled)
{
    AddUserAccount(as(u"admin"_qs), u"مريم"_qs, u"pass-1"_qs, u"pass-1"_qs, Signer);
    EXPECT_TRUE(CheckLogin(database, u"مريم"_qs, u"pass-1"_qs));
    EXPECT_FALSE(CheckLogin(database, u"مريم"_qs, u"pass-2"_qs));
    EXPECT_EQ(RoleOf(database, u"مريم"_qs), Signer);
    SqlQuery audit(database);
    // The query checks only that a hash is stored, not its value; whether it matches is shown
    // through CheckLogin above.
    audit.prepare(u"select add_user, add_date, pass_hash is not null from users where userid = 'مريم'"_qs);
    ASSERT_TRUE(audit.next());
    EXPECT_EQ(audit.value(0).toString(), u"admin"_qs);
    EXPECT_EQ(audit.value(1).toString(), kToday);
    EXPECT_TRUE(audit.value(2).toBool());
    audit.close();

    // Disabling and then enabling again checks that the state changes in both directions.
    SetUserDisabled(as(u"admin"_qs), u"مريم"_qs, true);
    EXPECT_TRUE(IsUserDisabled(database, u"مريم"_qs));
    SetUserDisabled(as(u"admin"_qs), u"مريم"_qs, false);
    EXPECT_FALSE(IsUserDisabled(database, u"مريم"_qs));

    ResetUserPassword(as(u"admin"_qs), u"مريم"_qs, u"new-pass"_qs, u"new-pass"_qs);
    EXPECT_TRUE(CheckLogin(database, u"مريم"_qs, u"new-pass"_qs));
    // After a reset, the old password no longer logs in.
    EXPECT_FALSE(CheckLogin(database, u"مريم"_qs, u"pass-1"_qs));
}

TEST_F(UserAccountsTest, TheLastEnabledAdministratorIsNeitherDisabledNorDemoted)
{
    // The name is wrapped in the isolate marks U+2068 and U+2069. The rest of the text holds no
    // Latin admin, so the replace at the end swaps just the name.
    const QString lastAdmin =
        u"«\u2068admin\u2069» تنها مدير فعال نرم افزار است. ابتدا کاربر ديگري را مدير کنيد، سپس نقش يا وضعيت اين "
        u"کاربر را تغيير دهيد."_qs;
    AddUserAccount(as(u"admin"_qs), u"boss"_qs, u"p"_qs, u"p"_qs, Administrator);
    // A disabled administrator does not count, so admin is now the only enabled one.
    SetUserDisabled(as(u"admin"_qs), u"boss"_qs, true);
    // boss is an administrator, but a disabled one: admin is the last enabled.
    EXPECT_EQ(refusal([&] { SetUserRole(as(u"admin"_qs), u"admin"_qs, Clerk); }), lastAdmin);
    // The refused change left the role as it was.
    EXPECT_EQ(RoleOf(database, u"admin"_qs), Administrator);

    SetUserDisabled(as(u"admin"_qs), u"boss"_qs, false);
    // Two enabled administrators: either may go, then the other is the last.
    SetUserRole(as(u"boss"_qs), u"admin"_qs, Signer);
    EXPECT_EQ(RoleOf(database, u"admin"_qs), Signer);
    // The new clerk is an enabled user but not an administrator, so boss is still the last enabled
    // administrator below.
    AddUserAccount(as(u"boss"_qs), u"clerk"_qs, u"p"_qs, u"p"_qs, Clerk);
    EXPECT_EQ(refusal([&] { SetUserRole(as(u"boss"_qs), u"boss"_qs, Clerk); }),
              QString(lastAdmin).replace(u"admin"_qs, u"boss"_qs));
    EXPECT_EQ(RoleOf(database, u"boss"_qs), Administrator);
}

TEST_F(UserAccountsTest, EachRefusalSaysWhatToDoAndWritesNothing)
{
    AddUserAccount(as(u"admin"_qs), u"clerk"_qs, u"p"_qs, u"p"_qs, Clerk);
    // Two spaces give the empty-name message, not the spaces one, so a blank name counts as empty.
    // A password of one space is refused as empty, and the repetition case targets clerk with
    // passwords that differ.
    const struct
    {
        const char *name;
        std::function<void()> work;
        QString message;
    } cases[] = {
        {"himself", [&] { SetUserDisabled(as(u"admin"_qs), u"admin"_qs, true); },
         u"کاربري که وارد شده است خودش را غيرفعال نمي کند؛ با کاربر مدير ديگري وارد شويد."_qs},
        {"not an administrator", [&] { AddUserAccount(as(u"clerk"_qs), u"x"_qs, u"p"_qs, u"p"_qs, Clerk); },
         u"کاربران را فقط مدير نرم افزار تعريف و تغيير مي دهد."_qs},
        {"clerk resets", [&] { ResetUserPassword(as(u"clerk"_qs), u"admin"_qs, u"p"_qs, u"p"_qs); },
         u"کاربران را فقط مدير نرم افزار تعريف و تغيير مي دهد."_qs},
        {"taken name", [&] { AddUserAccount(as(u"admin"_qs), u"clerk"_qs, u"p"_qs, u"p"_qs, Clerk); },
         u"کاربر «\u2068clerk\u2069» وجود دارد؛ نام ديگري انتخاب کنيد."_qs},
        {"empty name", [&] { AddUserAccount(as(u"admin"_qs), u"  "_qs, u"p"_qs, u"p"_qs, Clerk); },
         u"نام کاربر را وارد کنيد."_qs},
        {"spaces", [&] { AddUserAccount(as(u"admin"_qs), u" x"_qs, u"p"_qs, u"p"_qs, Clerk); },
         u"نام کاربر با فاصله شروع يا تمام نمي شود؛ فاصله هاي دو سر آن را برداريد."_qs},
        {"empty password", [&] { AddUserAccount(as(u"admin"_qs), u"x"_qs, u" "_qs, u" "_qs, Clerk); },
         u"رمز ورود نبايد خالي باشد"_qs},
        {"repetition", [&] { ResetUserPassword(as(u"admin"_qs), u"clerk"_qs, u"a"_qs, u"b"_qs); },
         u"رمز عبور جديد و تكرار آن برابر نيست"_qs},
        {"no such user", [&] { SetUserRole(as(u"admin"_qs), u"ghost"_qs, Signer); },
         u"کاربر «\u2068ghost\u2069» وجود ندارد؛ فهرست کاربران را دوباره باز کنيد."_qs},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(refusal(c.work), c.message);
    }
    // Two accounts means only admin and the clerk added above, so no case added a user.
    EXPECT_EQ(ReadUserAccounts(database).size(), 2);
    EXPECT_FALSE(IsUserDisabled(database, u"admin"_qs));
    // The refused reset with a mismatched repetition left clerk's password as it was.
    EXPECT_TRUE(CheckLogin(database, u"clerk"_qs, u"p"_qs));
}

TEST_F(UserAccountsTest, ADatabaseBeforeRolesHasEveryUserAnEnabledAdministrator)
{
    // With the schema_step parameter set to that value, admin is still expected to read as an
    // enabled Administrator.
    database.execute(u"update parameter set var_value = '10' where var_name = 'schema_step'"_qs);
    EXPECT_EQ(RoleOf(database, u"admin"_qs), Administrator);
    EXPECT_FALSE(IsUserDisabled(database, u"admin"_qs));
}

} // namespace
