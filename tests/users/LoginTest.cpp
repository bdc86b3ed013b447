// The login check and the first-run notice, without the window.

#include "LoginTestSupport.h"

#include "data/DataModule.h"
#include "platform/db/Cp1256Codec.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"
#include "users/Login.h"
#include "users/PasswordDigest.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// The data module is an optional, so TearDown can destroy it before the base TearDown clears the
// handlers and the environment it relies on.
class LoginCheckTest : public LoginFixture
{
protected:
    void SetUp() override
    {
        LoginFixture::SetUp();
        dm.emplace();
        dm->OpenDatabase();
    }
    void TearDown() override
    {
        dm.reset();
        LoginFixture::TearDown();
    }
    std::optional<DataModule> dm;
};

TEST_F(LoginCheckTest, TheDeliveredAdminLogsInWithTheDeliveredPassword)
{
    // The delivered database keeps admin's first password in the admin_init_pass parameter.
    const QString initial = dm->GetParam(u"admin_init_pass"_qs);
    ASSERT_FALSE(initial.isEmpty());
    EXPECT_TRUE(CheckLogin(dm->Connection(), u"admin"_qs, initial));
}

// A password kept as the older digest logs in as before and is kept
// strongly from then on; the digest is gone, and a check that writes nothing
// (the first-run notice's) leaves it as it is.
TEST_F(LoginCheckTest, AnOlderDigestIsStoredStronglyAtItsFirstGoodLogin)
{
    const QString initial = dm->GetParam(u"admin_init_pass"_qs);
    // The hash column is returned as a QVariant, so a NULL column stays visible through isNull.
    const auto stored = [this] {
        SqlQuery query(dm->Connection());
        query.prepare(u"select pass, pass_hash from users where userid = 'admin'"_qs);
        EXPECT_TRUE(query.next());
        return std::pair{query.value(0).toString(), query.value(1)};
    };
    // InitialPasswordStillValid only checks, so after it pass_hash is still NULL.
    EXPECT_TRUE(InitialPasswordStillValid(dm->Connection()));
    EXPECT_TRUE(stored().second.isNull()) << "a check that writes nothing";
    EXPECT_FALSE(CheckLogin(dm->Connection(), u"admin"_qs, initial + u'x'));
    EXPECT_TRUE(stored().second.isNull()) << "a wrong password changes nothing";

    // The first good login replaces pass with kReplacedDigest and fills pass_hash with an argon2id
    // hash. Later logins must match through that hash.
    EXPECT_TRUE(CheckLogin(dm->Connection(), u"admin"_qs, initial));
    const auto [pass, hash] = stored();
    EXPECT_EQ(pass, kReplacedDigest);
    EXPECT_TRUE(hash.toString().startsWith(u"$argon2id$"_qs)) << hash.toString().toStdString();
    EXPECT_TRUE(CheckLogin(dm->Connection(), u"admin"_qs, initial));
    EXPECT_FALSE(CheckLogin(dm->Connection(), u"admin"_qs, initial + u' '));
    EXPECT_TRUE(InitialPasswordStillValid(dm->Connection()));
    // Each hash has its own salt; a text that is no hash matches nothing.
    EXPECT_NE(PasswordHash(initial), PasswordHash(initial));
    EXPECT_FALSE(PasswordHashMatches(u"not a hash"_qs, initial));
    // The login comes before the schema steps: on a database that has no
    // pass_hash yet, the digest logs in and stays.
    execSql(u"update users set pass = ? where userid = 'admin'"_qs, {PasswordDigest(initial)});
    execSql(u"alter table users drop column pass_hash"_qs, {});
    EXPECT_FALSE(HasStrongPasswords(dm->Connection()));
    EXPECT_TRUE(CheckLogin(dm->Connection(), u"admin"_qs, initial));
    EXPECT_FALSE(CheckLogin(dm->Connection(), u"admin"_qs, initial + u'x'));
    execSql(u"alter table users add column pass_hash text"_qs, {});
    // With the column back, pass still holds the digest, so the login on the earlier layout
    // upgraded nothing.
    EXPECT_EQ(stored().first, PasswordDigest(initial));
    // The digits of the code page are one, as the older digest had them.
    StorePassword(dm->Connection(), u"admin"_qs, u"رمز ۱۲۳"_qs);
    EXPECT_TRUE(CheckLogin(dm->Connection(), u"admin"_qs, u"رمز 123"_qs));
}

TEST_F(LoginCheckTest, OnlyTheExactPairIsAccepted)
{
    // The SQL injection row must be refused like any other unknown name.
    execSql(u"update users set pass = ? where userid = 'admin'"_qs, {PasswordDigest(u"Sepand-4711"_qs)});
    const struct
    {
        QString user;
        QString password;
        bool accepted;
    } cases[] = {
        {u"admin"_qs, u"Sepand-4711"_qs, true},
        {u"Admin"_qs, u"Sepand-4711"_qs, false},
        {u"ADMIN"_qs, u"Sepand-4711"_qs, false},
        {u"admin "_qs, u"Sepand-4711"_qs, false},
        {u" admin"_qs, u"Sepand-4711"_qs, false},
        {u"admin"_qs, u"sepand-4711"_qs, false},
        {u"admin"_qs, u"Sepand-4711 "_qs, false},
        {u"admin"_qs, QString(), false},
        {u"nobody"_qs, u"Sepand-4711"_qs, false},
        {QString(), QString(), false},
        {u"admin' or '1'='1"_qs, u"Sepand-4711"_qs, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CheckLogin(dm->Connection(), c.user, c.password), c.accepted)
            << c.user.toStdString() << " / " << c.password.toStdString();
}

TEST_F(LoginCheckTest, AnEmptyPasswordIsAcceptedOnlyWhenThePassIsTheDigestOfEmptyInput)
{
    EXPECT_FALSE(CheckLogin(dm->Connection(), u"admin"_qs, QString()));
    // An empty password matches only when pass holds the digest of empty input. A single space
    // does not.
    execSql(u"update users set pass = ? where userid = 'admin'"_qs, {PasswordDigest(QString())});
    EXPECT_TRUE(CheckLogin(dm->Connection(), u"admin"_qs, QString()));
    EXPECT_FALSE(CheckLogin(dm->Connection(), u"admin"_qs, u" "_qs));
}

TEST_F(LoginCheckTest, APersianUserAndPasswordAreComparedInTheDatabasesCodePage)
{
    // The user's name and the digest are both Persian, and the password matches with Persian or
    // ASCII digits.
    execSql(u"insert into users (userid, pass) values (?, ?)"_qs, {u"مدير"_qs, PasswordDigest(u"رمز ۱۲۳"_qs)});
    EXPECT_TRUE(CheckLogin(dm->Connection(), u"مدير"_qs, u"رمز ۱۲۳"_qs));
    EXPECT_TRUE(CheckLogin(dm->Connection(), u"مدير"_qs, u"رمز 123"_qs));
    EXPECT_FALSE(CheckLogin(dm->Connection(), u"مدير"_qs, u"رمز"_qs));
}

TEST_F(LoginCheckTest, ANameOrPasswordTheCodePageCannotHoldIsAnErrorNotARefusal)
{
    // Characters outside the code page throw EncodingError, in either field, instead of returning
    // false.
    EXPECT_THROW(CheckLogin(dm->Connection(), u"admin"_qs, u"密码"_qs), EncodingError);
    EXPECT_THROW(CheckLogin(dm->Connection(), u"管理"_qs, u"1234"_qs), EncodingError);
}

TEST_F(LoginCheckTest, WithoutAnOpenDatabaseTheCheckFails)
{
    SqlDatabase closed;
    // A default SqlDatabase that was never opened makes the check throw DatabaseError.
    EXPECT_THROW(CheckLogin(closed, u"admin"_qs, u"1234"_qs), DatabaseError);
}

TEST_F(LoginCheckTest, TheFirstRunNoticeNamesAdminAndItsDeliveredPassword)
{
    // The notice is built from the admin name and the stored admin_init_pass value.
    execSql(u"update parameter set var_value = ? where var_name = 'admin_init_pass'"_qs, {u"Init-99"_qs});
    EXPECT_EQ(FirstRunNotice(dm->Connection()),
              u"نام کاربر : admin\n"
              u"رمز ورود : Init-99\n"
              u"\n"
              u"نام کاربر و رمز ورود را بخاطر بسپاريد ، بار ديگر نمايش داده نخواهد شد"_qs);
}

TEST_F(LoginCheckTest, OnlyADatabaseHeldByAnotherProgramIsBusy)
{
    // Returns the error that open throws. If open succeeds, it returns an error with an empty
    // message, which the ASSERTs below catch.
    const auto openingError = [](const QString &path) -> DatabaseError {
        try {
            SqlDatabase database;
            database.open(path);
        } catch (const DatabaseError &error) {
            return error;
        }
        return DatabaseError(QString());
    };
    QFile notADatabase(programDir() + u"/not.db"_qs);
    ASSERT_TRUE(notADatabase.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' give a file that exists but is not a database.
    notADatabase.write(QByteArray(4096, 'x'));
    notADatabase.close();

    const DatabaseError missing = openingError(programDir() + u"/missing.db"_qs);
    const DatabaseError garbage = openingError(notADatabase.fileName());
    ASSERT_FALSE(missing.message().isEmpty());
    ASSERT_FALSE(garbage.message().isEmpty());
    EXPECT_FALSE(IsDatabaseBusy(missing)) << missing.what();
    EXPECT_FALSE(IsDatabaseBusy(garbage)) << garbage.what();
    EXPECT_TRUE(garbage.message().contains(u"آسيب ديده"_qs)) << garbage.what();
    // A plain runtime_error whose text reads like a lock must not count as busy.
    EXPECT_FALSE(IsDatabaseBusy(std::runtime_error("database is locked"))) << "not the database's error";
    // A held database: see the login window's test.
}

TEST(RunNumber, IsASaneCountOrNothing)
{
    const struct
    {
        QString text;
        // nullopt marks text that RunNumber must reject.
        std::optional<qint64> number;
    } cases[] = {
        {u"0"_qs, 0},
        {u"2"_qs, 2},
        {u"3"_qs, 3},
        {u"1500"_qs, 1500},
        // Past the 32-bit range: counted on, never wrapped to a negative.
        {u"2147483647"_qs, 2147483647},
        {u"2147483648"_qs, 2147483648},
        {u"999999999999999"_qs, 999999999999999},
        {u"1000000000000000"_qs, std::nullopt},
        {u"-1"_qs, std::nullopt},
        {u"+1"_qs, std::nullopt},
        {u" 1"_qs, std::nullopt},
        {QString(), std::nullopt},
        {u"abc"_qs, std::nullopt},
        {u"2.5"_qs, std::nullopt},
    };
    // Only unsigned decimal digits are accepted, up to 999999999999999. 1000000000000000 is
    // refused, and a sign, a space, a fraction or empty text gives nullopt.
    for (const auto &c : cases)
        EXPECT_EQ(RunNumber(c.text), c.number) << c.text.toStdString();
}

} // namespace
