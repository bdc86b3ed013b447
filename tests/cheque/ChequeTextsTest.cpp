/*
 * Tests the text pieces a cheque is printed from and the row ChequePrintRow::Build fills for the
 * report. The pieces are the grouped amounts, the Rial and Toman amount words, the Solar Hijri
 * date check and the designer's words. The words helper builds reference amount words from digits
 * with PersianWords, trimmed. ChequePrintRowTest starts from a default layout and an input where
 * only the layout id and the amount-words box are set. So the second test sees amount 0 with no
 * words, date or payee.
 */
#include "ChequeTestFolder.h"

#include "cheque/ChequePrintInput.h"
#include "cheque/ChequePrintRow.h"
#include "cheque/ChequeTexts.h"
#include "cheque/DesignerMetrics.h"
#include "cheque/WrapToWidth.h"

#include "platform/fonts/FontSubstitutions.h"
#include "texts/PersianWords.h"
#include "texts/TextError.h"

#include <gtest/gtest.h>

namespace {

QString words(const char16_t *digits)
{
    return PersianWords::AmountToWords(QStringView(digits)).trimmed();
}

TEST(ChequeTexts, AmountGroupedByThrees)
{
    // Commas go every three digits from the right, and a negative amount keeps its sign before the
    // first group.
    EXPECT_EQ(ChequeTexts::GroupedAmount(0), u"0");
    EXPECT_EQ(ChequeTexts::GroupedAmount(999), u"999");
    EXPECT_EQ(ChequeTexts::GroupedAmount(1000), u"1,000");
    EXPECT_EQ(ChequeTexts::GroupedAmount(1500000), u"1,500,000");
    EXPECT_EQ(ChequeTexts::GroupedAmount(999999999999999), u"999,999,999,999,999");
    EXPECT_EQ(ChequeTexts::GroupedAmount(-12345), u"-12,345");
    // Whole Rials are grouped digit by digit, never rounded through a double.
    EXPECT_EQ(ChequeTexts::GroupedAmount(Rials(12345678901234567)), u"12,345,678,901,234,567");
    EXPECT_EQ(ChequeTexts::GroupedAmount(Rials(-1000)), u"-1,000");
    // A double with a fraction is rounded to the nearest whole: 1234.5 gives 1,235.
    EXPECT_EQ(ChequeTexts::GroupedAmount(1234.5), u"1,235");
}

TEST(ChequeTexts, TomanAndRialTexts)
{
    const QString end = u"  تمام/****  "_qs;
    // With Toman, the Rial words are followed by the words of the amount divided by 10 (1500000
    // gives 150000). The end text is then added trimmed of its outer spaces.
    EXPECT_EQ(ChequeTexts::AmountInWordsText(1500000, words(u"1500000"), true, end),
              words(u"1500000") + u" ريال معادل "_qs + words(u"150000") + u" تومان "_qs + u"تمام/****"_qs);
    EXPECT_EQ(ChequeTexts::AmountInWordsText(1500000, words(u"1500000"), false, end),
              words(u"1500000") + u" ريال "_qs + u"تمام/****"_qs);
    // Toman is offered only for a whole multiple of 10.
    EXPECT_TRUE(ChequeTexts::IsTomanConvertible(1000000000));
    EXPECT_FALSE(ChequeTexts::IsTomanConvertible(1000000005));
    EXPECT_FALSE(ChequeTexts::IsTomanConvertible(15));
    // Toman asked for an amount that is not a multiple of 10 falls back to the plain Rial text.
    EXPECT_EQ(ChequeTexts::AmountInWordsText(1000000005, words(u"1000000005"), true, end),
              words(u"1000000005") + u" ريال "_qs + u"تمام/****"_qs);
    // The words of 0 are empty, so only the unit word and the end text stand.
    EXPECT_EQ(ChequeTexts::AmountInWordsText(0, QString(), false, end), u" ريال تمام/****");
}

// A cheque date must be a day of the Solar Hijri calendar; Esfand has its
// 30th day only in the years the official calendar gives it.
TEST(ChequeTexts, ImpossibleDatesAreRefused)
{
    // The first month has 31 days and the seventh 30; month 12 has 29 or 30 by year, and month 13
    // gives 0.
    EXPECT_EQ(ChequeTexts::ShamsiMonthLength(1403, 1), 31);
    EXPECT_EQ(ChequeTexts::ShamsiMonthLength(1403, 7), 30);
    EXPECT_EQ(ChequeTexts::ShamsiMonthLength(1403, 12), 30);
    EXPECT_EQ(ChequeTexts::ShamsiMonthLength(1402, 12), 29);
    // 1407 would be long by a four-year rule; the official calendar makes 1408 long.
    EXPECT_EQ(ChequeTexts::ShamsiMonthLength(1407, 12), 29);
    EXPECT_EQ(ChequeTexts::ShamsiMonthLength(1408, 12), 30);
    EXPECT_EQ(ChequeTexts::ShamsiMonthLength(1403, 13), 0);
    // The first and the last year of the calendar.
    EXPECT_EQ(ChequeTexts::ShamsiMonthLength(1000, 1), 31);
    EXPECT_GE(ChequeTexts::ShamsiMonthLength(1999, 12), 29);
    // Year 2000 is past the calendar's last year and gives 0, as month 13 does.
    EXPECT_EQ(ChequeTexts::ShamsiMonthLength(2000, 1), 0);

    // An empty date is accepted along with these real days, the 30th of Esfand in 1403 and 1399
    // among them.
    for (const QString &fine :
         {QString(), u"14030512"_qs, u"14031230"_qs, u"14030631"_qs, u"14030730"_qs, u"13991230"_qs, u"14080101"_qs}) {
        SCOPED_TRACE(fine.toStdString());
        EXPECT_NO_THROW(ChequeTexts::ValidateChequeDate(fine));
    }
    struct Case
    {
        QString date;
        QString mentions;
    };
    const Case refused[] = {
        {u"14039999"_qs, u"ماه 99"_qs},
        {u"14031301"_qs, u"ماه 13"_qs},
        {u"14030012"_qs, u"ماه 00"_qs},
        {u"14030100"_qs, u"روز 00"_qs},
        {u"14030732"_qs, u"مهر"_qs},
        {u"14030731"_qs, u"روز 31"_qs},
        {u"14021230"_qs, u"اسفند سال 1402"_qs},
        {u"14071230"_qs, u"اسفند سال 1407"_qs},
        {u"09990101"_qs, u"سال 999"_qs},
        {u"1403051"_qs, u"هشت رقم"_qs},
        {u"1403-5-1"_qs, u"هشت رقم"_qs},
    };
    // Each refusal must throw InvalidNumberError whose message quotes the date and names the part
    // at fault; a date that is taken fails the test.
    for (const Case &c : refused) {
        SCOPED_TRACE(c.date.toStdString());
        try {
            ChequeTexts::ValidateChequeDate(c.date);
            ADD_FAILURE() << "the date was taken";
        } catch (const InvalidNumberError &error) {
            EXPECT_TRUE(error.message().contains(c.date)) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(c.mentions)) << error.message().toStdString();
        }
    }
}

TEST(ChequeTexts, WordsAsTheDesignerMakesThem)
{
    // Amount 0 gives no words; any other whole amount gives the words PersianWords makes from its
    // digits.
    EXPECT_EQ(ChequeTexts::DesignerAmountWords(0), QString());
    EXPECT_EQ(ChequeTexts::DesignerAmountWords(1500000), words(u"1500000"));
    EXPECT_EQ(ChequeTexts::DesignerAmountWords(999999999999999), words(u"999999999999999"));
    // A fraction, a negative amount and 1e15, one past the fifteen-digit 999999999999999 above,
    // have no words.
    for (double noWords : {12.5, -5.0, 1e15})
        EXPECT_THROW(ChequeTexts::DesignerAmountWords(RialsOfReal(noWords)), InvalidNumberError) << noWords;

    EXPECT_EQ(ChequeTexts::DesignerDateWords(QString(), true, true, true, true), QString());
    EXPECT_EQ(ChequeTexts::DesignerDateWords(u"13920514"_qs, false, true, true, true),
              PersianWords::DateToWords(u"13920514", true, true, true));
    // The summary leaves out the century.
    EXPECT_EQ(ChequeTexts::DesignerDateWords(u"13920514"_qs, true, false, false, true),
              PersianWords::DateToWords(u"920514", false, false, true));
    EXPECT_THROW(ChequeTexts::DesignerDateWords(u"1392051"_qs, false, false, false, false), InvalidNumberError);
}

class ChequePrintRowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { registerFontSubstitutions(); }

    ChequePrintRowTest()
    {
        layout = ChequeTestFolder::newLayout(1, 11, 175, 80);
        input.layoutId = 1;
        input.amountWordsWidth = DesignerMetrics::pixelsOf(155);
        input.amountWordsFont = ItemFont{u"Tahoma"_qs, 8, true, VisualSide::Right, 16777215};
    }

    ChequeDef layout;
    ChequePrintInput input;
};

TEST_F(ChequePrintRowTest, TextsOfADatedCheque)
{
    input.amount = 1500000;
    input.amountWords = words(u"1500000");
    input.date = u"14030512"_qs;
    input.dateWords = u"دوازده مرداد"_qs;
    input.payee = u"علي رضايي"_qs;
    input.toman = true;

    const ChequePrintRow row = ChequePrintRow::Build(layout, input);
    EXPECT_EQ(row.chq_date, u"1403/05/12"); // as the designer shows it
    EXPECT_EQ(row.amount, u"1,500,000***/");
    EXPECT_EQ(row.perfraj, u"1,500,000 RLS");
    EXPECT_EQ(row.vajh_str, u"علي رضايي***/");
    EXPECT_EQ(row.date_str, u"دوازده مرداد");
    EXPECT_EQ(row.ghalam_str, u"چک فاقد هر گونه قلم خوردگي است");
    const QString toman = words(u"1500000") + u" ريال معادل "_qs + words(u"150000") + u" تومان تمام/****"_qs;
    EXPECT_EQ(row.amt_str, toman); // fits one line of a 155 mm box

    // A narrow box breaks the same words where WrapToWidth breaks them.
    input.amountWordsWidth = 120;
    const WrappedText wrapped = WrapToWidth(toman, 120, DesignerMetrics::font(u"Tahoma"_qs, 8, true));
    ASSERT_GT(wrapped.lines, 1);
    EXPECT_EQ(ChequePrintRow::Build(layout, input).amt_str, wrapped.text);

    // Columns fixes the order of the report fields and values() follows it, so index 3 is amt_str.
    EXPECT_EQ(ChequePrintRow::Columns(),
              (QStringList{u"chq_date"_qs, u"amount"_qs, u"vajh_str"_qs, u"amt_str"_qs, u"date_str"_qs,
                           u"ghalam_str"_qs, u"perfraj"_qs}));
    EXPECT_EQ(row.values().size(), ChequePrintRow::Columns().size());
    EXPECT_EQ(row.values()[3], row.amt_str);
}

TEST_F(ChequePrintRowTest, AmountZeroAndAnUndatedCheque)
{
    const ChequePrintRow row = ChequePrintRow::Build(layout, input);
    EXPECT_EQ(row.amt_str, u" ريال تمام/****");
    EXPECT_EQ(row.amount, u"0***/");
    EXPECT_EQ(row.perfraj, u"0 RLS");
    EXPECT_EQ(row.chq_date, QString());
    EXPECT_EQ(row.date_str, QString());
    EXPECT_EQ(row.vajh_str, u"***/");
}

} // namespace
