// The password digest: the original Tiger (padding byte 01) of the code page
// 1256 bytes, as 48 upper-case hexadecimal digits.

#include "users/PasswordDigest.h"

#include "platform/db/Cp1256Codec.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

struct DigestCase
{
    const char *input;
    const char *digest;
};

// The test vectors Anderson and Biham published for Tiger/192 (checked here
// against libgcrypt's TIGER1 as well).
const DigestCase kPublishedVectors[] = {
    {"", "3293AC630C13F0245F92BBB1766E16167A4E58492DDE73F3"},
    {"a", "77BEFBEF2E7EF8AB2EC8F93BF587A7FC613E247F5F247809"},
    {"abc", "2AAB1484E8C158F2BFB8C5FF41B57A525129131C957B5F93"},
    {"message digest", "D981F8CB78201A950DCF3048751E441C517FCA1AA55A29F6"},
    {"abcdefghijklmnopqrstuvwxyz", "1714A472EEE57D30040412BFCC55032A0B11602FF37BEEE9"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "0F7BF9A19B9C58F2B7610DF7E84F0AC3A71C631E7B53F78E"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "8DCEA680A17583EE502BA38A3C368651890FFBCCDC49A8CC"},
    {"Tiger", "DD00230799F5009FEC6DEBC838BB6A27DF2B9D6F110C7937"},
};

void PrintTo(const DigestCase &c, std::ostream *os)
{
    *os << '"' << c.input << '"';
}

class PublishedVector : public ::testing::TestWithParam<DigestCase>
{
};

TEST_P(PublishedVector, GivesThePublishedDigest)
{
    EXPECT_EQ(PasswordDigest(QString::fromLatin1(GetParam().input)), QString::fromLatin1(GetParam().digest));
}

INSTANTIATE_TEST_SUITE_P(Tiger, PublishedVector, ::testing::ValuesIn(kPublishedVectors));

TEST(PasswordDigest, OfAMillionLettersA)
{
    EXPECT_EQ(PasswordDigest(QString(1000000, u'a')), u"6DB0E2729CBEAD93D715C6A7D36302E9B3CEE0D2BC314B41"_qs);
}

TEST(PasswordDigest, HashesThePersianPasswordAsCodePage1256Bytes)
{
    // The bytes D1 E3 D2 20 DA C8 E6 D1 20 31 32 33 ED, hashed by libgcrypt.
    const QString expected = u"0319636A46FBB05540DAEC878DD38710B05BEACD2D90CA92"_qs;
    EXPECT_EQ(PasswordDigest(u"رمز عبور 123ي"_qs), expected);
    // Persian digits and the Persian yeh are stored as the same bytes.
    EXPECT_EQ(PasswordDigest(u"رمز عبور ۱۲۳\u06CC"_qs), expected);
}

TEST(PasswordDigest, IsAlways48UpperCaseHexadecimalDigits)
{
    const QRegularExpression shape(u"^[0-9A-F]{48}$"_qs);
    for (const QString &password :
         {u""_qs, u" "_qs, u"admin"_qs, u"ADMIN"_qs, u"پ"_qs, QString(300, u'z'), u"\u0001\u00E9"_qs}) {
        const QString digest = PasswordDigest(password);
        EXPECT_TRUE(shape.match(digest).hasMatch()) << digest.toStdString();
    }
}

TEST(PasswordDigest, RefusesACharacterTheCodePageCannotHold)
{
    EXPECT_THROW(PasswordDigest(u"密码"_qs), EncodingError);
}

} // namespace
