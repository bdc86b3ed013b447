#include "platform/db/Cp1256Codec.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp1256, EveryByteDecodesAndEncodesBackToItself)
{
    QByteArray all(256, Qt::Uninitialized);
    for (int i = 0; i < 256; ++i)
        all[i] = char(i);
    const QString text = Cp1256::decode(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(Cp1256::encode(text), all);
    // A few landmarks of the Arabic half of the page.
    EXPECT_EQ(text[0x81], QChar(0x067E)); // پ
    EXPECT_EQ(text[0x98], QChar(0x06A9)); // keheh
    EXPECT_EQ(text[0x9D], QChar(0x200C)); // zero-width non-joiner
    EXPECT_EQ(text[0xC7], QChar(0x0627)); // alef
    EXPECT_EQ(text[0xED], QChar(0x064A)); // Arabic yeh
    EXPECT_EQ(text[0xFF], QChar(0x06D2));
}

TEST(Cp1256, StoresPersianKeyboardFormsAsTheProgramDoes)
{
    // The Persian yeh shares the Arabic yeh's byte; Persian and Arabic-Indic
    // digits store as ASCII digits.
    EXPECT_EQ(Cp1256::encode(u"\u06CC\u064A\u06A9"), QByteArray("\xED\xED\x98"));
    EXPECT_EQ(Cp1256::encode(u"۰۱۲۳۴۵۶۷۸۹"), QByteArray("0123456789"));
    EXPECT_EQ(Cp1256::encode(u"٠١٢٣٤٥٦٧٨٩"), QByteArray("0123456789"));
    EXPECT_EQ(Cp1256::decode(Cp1256::encode(u"کيف پول ی")), u"کيف پول ي");
}

TEST(Cp1256, RefusesWhatThePageCannotHoldAndNamesIt)
{
    const struct
    {
        const char16_t *text;
        qsizetype position;
        const char16_t *character;
    } cases[] = {
        {u"مبلغ €", -1, nullptr},           // the euro sign is on the page
        {u"abc\u0698\u06C0", 4, u"\u06C0"}, // heh with yeh is not
        {u"x\U0001F600y", 1, u"\U0001F600"},
        {u"\u4E2D", 0, u"\u4E2D"},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        qsizetype bad = -1;
        const bool held = Cp1256::tryEncode(text, &bad).has_value();
        EXPECT_EQ(held, c.position < 0);
        if (held)
            continue;
        EXPECT_EQ(bad, c.position);
        try {
            Cp1256::encode(text);
            ADD_FAILURE() << "no error";
        } catch (const EncodingError &error) {
            EXPECT_EQ(error.character(), QString::fromUtf16(c.character));
            EXPECT_TRUE(error.message().contains(QString::fromUtf16(c.character)));
        }
    }
}

} // namespace
