#include "texts/PersianWords.h"
#include "texts/Rials.h"
#include "texts/TextError.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct WordsCase
{
    const char *digits;
    const char16_t *words;
};

// The exact letters, blanks and joins the cheques carry. A trailing blank is
// part of the expected text.
const WordsCase kWordsCases[] = {
    {"0", u""},
    {"05", u"پنج "},
    {"10", u"ده "},
    {"21", u"بيست ويک "},
    {"74", u"هفتادوچهار"},
    {"101", u"صدويک "},
    {"110", u"صدوده "},
    {"200", u"دويست "},
    {"400", u"چهار صد"},
    {"999", u"نهصدونودونه "},
    {"1000", u"يک هزار"},
    {"1001", u"يک هزارويک "},
    {"2500", u"دو هزاروپانصد"},
    {"100000", u"صدهزار"},
    {"12345", u"دوازده هزاروسيصدوچهل وپنج "},
    {"1000000", u"يک ميليون "},
    {"1002000", u"يک ميليون ودو هزار"},
    {"1001001", u"يک ميليون ويک هزارويک "},
    {"1000000000", u"يک ميليارد"},
    {"23356487930", u"بيست وسه ميلياردوسيصدوپنجاه وشش ميليون وچهار صدوهشتادوهفت هزارونهصدوسي "},
    {"123456789012345",
     u"صدوبيست وسه تريلياردوچهار صدوپنجاه وشش ميلياردوهفتصدوهشتادونه ميليون ودوازده هزاروسيصدوچهل وپنج "},
    // Blanks at either end are ignored; a blank inside counts as a zero digit.
    {"  2500 ", u"دو هزاروپانصد"},
    {"1   000", u"يک ميليون "},
    {"   ", u""},
    {"", u""},
    // Scale words stop at 10^12: a sixth group runs on without one.
    {"1234567890123456",
     u"يک ودويست وسي وچهارتريلياردوپانصدوشصت وهفت ميلياردوهشتصدونودميليون وصدوبيست وسه هزاروچهار صدوپنجاه وشش "},
    {"999999999999999", u"نهصدونودونه تريلياردونهصدونودونه ميلياردونهصدونودونه ميليون ونهصدونودونه هزارونهصدونودونه "},
};

TEST(AmountToWords, WritesTheExactWordsOfEveryTableRow)
{
    for (const WordsCase &c : kWordsCases) {
        SCOPED_TRACE(c.digits);
        EXPECT_EQ(PersianWords::AmountToWords(QString::fromLatin1(c.digits)), QString::fromUtf16(c.words));
    }
}

TEST(AmountToWords, RefusesSignsPointsAndExponents)
{
    for (const char *text : {"-5", "12.5", "1E+15", "1e15", "12a", "1,000", "۱۲"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(PersianWords::AmountToWords(QString::fromUtf8(text)), InvalidNumberError);
    }
}

TEST(AmountDigits, GivesPlainDigitsOnlyForWholeAmountsBelowTenToTheFifteen)
{
    EXPECT_EQ(PersianWords::AmountDigits(0), u"0");
    EXPECT_EQ(PersianWords::AmountDigits(RialsOfReal(-0.0)), u"0");
    EXPECT_EQ(PersianWords::AmountDigits(RialsOfReal(23356487930.0)), u"23356487930");
    EXPECT_EQ(PersianWords::AmountDigits(RialsOfReal(999999999999999.0)), u"999999999999999");
    EXPECT_EQ(PersianWords::AmountDigits(kMaxRials), u"999999999999999");

    // Everything else is refused on its way to Rials or to digits, or keeps
    // a sign that the words refuse.
    for (double amount : {-5.0, 12.5, 1e15, 1e20, std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN(), 9223372036854775808.0}) {
        SCOPED_TRACE(amount);
        EXPECT_THROW(PersianWords::AmountToWords(PersianWords::AmountDigits(RialsOfReal(amount))), InvalidNumberError);
    }
    // A real is never rounded to whole Rials: the error names it as given.
    try {
        RialsOfReal(1234.5);
        ADD_FAILURE() << "1234.5 taken";
    } catch (const InvalidNumberError &error) {
        EXPECT_TRUE(error.message().contains(u"1234.5"_qs)) << error.message().toStdString();
    }
}

TEST(ReceiptAmountText, SpellsOneWithKafAndReadsTheAbsoluteAmount)
{
    const QString prefix = u"مبلغ به حروف (ريال ) : "_qs;
    EXPECT_EQ(PersianWords::ReceiptAmountText(1000), prefix + u"يك هزار"_qs);
    EXPECT_EQ(PersianWords::ReceiptAmountText(1001001), prefix + u"يك ميليون ويك هزارويك "_qs);
    EXPECT_EQ(PersianWords::ReceiptAmountText(-5), prefix + u"پنج "_qs);
    EXPECT_EQ(PersianWords::ReceiptAmountText(0), prefix);
    EXPECT_EQ(PersianWords::ReceiptAmountText(23356487930),
              prefix + u"بيست وسه ميلياردوسيصدوپنجاه وشش ميليون وچهار صدوهشتادوهفت هزارونهصدوسي "_qs);
    EXPECT_THROW(PersianWords::ReceiptAmountText(RialsOfReal(12.5)), InvalidNumberError);
    EXPECT_THROW(PersianWords::ReceiptAmountText(RialsOfReal(1e15)), InvalidNumberError);
}

} // namespace
