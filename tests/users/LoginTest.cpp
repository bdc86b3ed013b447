// The login check and the first-run notice, without the window.

#include "LoginTestSupport.h"

#include "data/DataModule.h"
#include "platform/db/Cp1256Codec.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/SqlDatabase.h"
#include "users/Login.h"
#include "users/PasswordDigest.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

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
    const QString initial = dm->GetParam(u"admin_init_pass"_qs);
    ASSERT_FALSE(initial.isEmpty());
    EXPECT_TRUE(CheckLogin(dm->Connection(), u"admin"_qs, initial));
}

TEST_F(LoginCheckTest, OnlyTheExactPairIsAccepted)
{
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
    execSql(u"update users set pass = ? where userid = 'admin'"_qs, {PasswordDigest(QString())});
    EXPECT_TRUE(CheckLogin(dm->Connection(), u"admin"_qs, QString()));
    EXPECT_FALSE(CheckLogin(dm->Connection(), u"admin"_qs, u" "_qs));
}

TEST_F(LoginCheckTest, APersianUserAndPasswordAreComparedInTheDatabasesCodePage)
{
    execSql(u"insert into users (userid, pass) values (?, ?)"_qs, {u"مدير"_qs, PasswordDigest(u"رمز ۱۲۳"_qs)});
    EXPECT_TRUE(CheckLogin(dm->Connection(), u"مدير"_qs, u"رمز ۱۲۳"_qs));
    EXPECT_TRUE(CheckLogin(dm->Connection(), u"مدير"_qs, u"رمز 123"_qs));
    EXPECT_FALSE(CheckLogin(dm->Connection(), u"مدير"_qs, u"رمز"_qs));
}

TEST_F(LoginCheckTest, ANameOrPasswordTheCodePageCannotHoldIsAnErrorNotARefusal)
{
    EXPECT_THROW(CheckLogin(dm->Connection(), u"admin"_qs, u"密码"_qs), EncodingError);
    EXPECT_THROW(CheckLogin(dm->Connection(), u"管理"_qs, u"1234"_qs), EncodingError);
}

TEST_F(LoginCheckTest, WithoutAnOpenDatabaseTheCheckFails)
{
    SqlDatabase closed;
    EXPECT_THROW(CheckLogin(closed, u"admin"_qs, u"1234"_qs), DatabaseError);
}

TEST_F(LoginCheckTest, TheFirstRunNoticeNamesAdminAndItsDeliveredPassword)
{
    execSql(u"update parameter set var_value = ? where var_name = 'admin_init_pass'"_qs, {u"Init-99"_qs});
    EXPECT_EQ(FirstRunNotice(dm->Connection()),
              u"نام کاربر : admin\n"
              u"رمز ورود : Init-99\n"
              u"\n"
              u"نام کاربر و رمز ورود را بخاطر بسپاريد ، بار ديگر نمايش داده نخواهد شد"_qs);
}

TEST_F(LoginCheckTest, OnlyADatabaseHeldByAnotherProgramIsBusy)
{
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
    notADatabase.write(QByteArray(4096, 'x'));
    notADatabase.close();

    const DatabaseError missing = openingError(programDir() + u"/missing.db"_qs);
    const DatabaseError garbage = openingError(notADatabase.fileName());
    ASSERT_FALSE(missing.message().isEmpty());
    ASSERT_FALSE(garbage.message().isEmpty());
    EXPECT_FALSE(IsDatabaseBusy(missing)) << missing.what();
    EXPECT_FALSE(IsDatabaseBusy(garbage)) << garbage.what();
    EXPECT_TRUE(garbage.message().contains(u"آسيب ديده"_qs)) << garbage.what();
    EXPECT_FALSE(IsDatabaseBusy(std::runtime_error("database is locked"))) << "not the database's error";
    // A held database: see the login window's test.
}

TEST(RunNumber, IsASaneCountOrNothing)
{
    const struct
    {
        QString text;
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
    for (const auto &c : cases)
        EXPECT_EQ(RunNumber(c.text), c.number) << c.text.toStdString();
}

} // namespace
