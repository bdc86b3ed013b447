/*
 * Tests ChequePrintInputFor, which turns a layout, an amount in Rials, a date, a payee and options
 * into the print input. That input holds the amount and date words, the stored flags, and each
 * amount box's width and font as the designer metrics give them. Each test starts from a fresh
 * default layout with id 3, bank 11 and a size of 175 by 80. Font substitutions are registered
 * once per suite, so text widths are measured the same way in every test.
 */
#include "ChequeTestFolder.h"

#include "cheque/ChequeError.h"
#include "cheque/ChequePrintInputFor.h"
#include "cheque/ChequeTexts.h"
#include "cheque/DesignerMetrics.h"

#include "platform/fonts/FontSubstitutions.h"
#include "texts/PersianWords.h"
#include "texts/TextError.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class ChequePrintInputForTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { registerFontSubstitutions(); }

    ChequePrintInputForTest()
        : layout(ChequeTestFolder::newLayout(3, 11, 175, 80))
    {
    }

    ChequeDef layout;
};

TEST_F(ChequePrintInputForTest, TakesWhatTheDesignerShows)
{
    layout.date2_summary = true;
    layout.date2_mah = true;
    layout.item(ChequeItemKind::AmountWords).font = u"B Nazanin,12,n,R,0"_qs;
    const ChequePrintInput input =
        ChequePrintInputFor(layout, 2500000, u"14030512"_qs, u"حامل"_qs, ChequeOptions::Stored(layout));
    EXPECT_EQ(input.layoutId, 3);
    EXPECT_EQ(input.amountWords, PersianWords::AmountToWords(u"2500000").trimmed());
    // With date2_summary set, the words are made from the date without its century, "030512"
    // rather than "14030512".
    EXPECT_EQ(input.dateWords, PersianWords::DateToWords(u"030512", false, true, false));
    EXPECT_EQ(input.payee, u"حامل");
    // The stored flags of a new layout, Toman clear.
    EXPECT_FALSE(input.toman);
    EXPECT_TRUE(input.slashes);
    EXPECT_FALSE(input.perforation);
    EXPECT_FALSE(input.noErasure);
    // The words box at its stored width in its own font; the digits box at
    // its stored 60 mm, which holds the amount.
    EXPECT_EQ(input.amountWordsWidth, DesignerMetrics::pixelsOf(155));
    EXPECT_EQ(input.amountWordsFont, (ItemFont{u"B Nazanin"_qs, 12, false, VisualSide::Right, 0}));
    EXPECT_EQ(input.amountDigitsWidth, DesignerMetrics::pixelsOf(60));

    // Amount 0 has no words; an undated cheque no date words.
    const ChequePrintInput zero = ChequePrintInputFor(layout, 0, QString(), QString(), ChequeOptions{});
    EXPECT_EQ(zero.amountWords, QString());
    EXPECT_EQ(zero.dateWords, QString());
}

TEST_F(ChequePrintInputForTest, WidensTheAmountBoxToItsText)
{
    layout.item(ChequeItemKind::AmountDigits).width = 10;
    const ChequePrintInput input = ChequePrintInputFor(layout, 1000000000, QString(), QString(), ChequeOptions{});
    const double text =
        DesignerMetrics::textWidth(DesignerMetrics::font(u"Tahoma"_qs, 8, true), u"1,000,000,000***/"_qs);
    ASSERT_GT(text, DesignerMetrics::pixelsOf(10));
    EXPECT_EQ(input.amountDigitsWidth, std::ceil(text));
}

TEST_F(ChequePrintInputForTest, RefusesTomanAsTheDesignerDoes)
{
    const ChequeOptions toman{true, false, false, false};
    // refusal returns the ChequeError message, or an empty string when the input is built without
    // one.
    const auto refusal = [&](qint64 amount) -> QString {
        try {
            ChequePrintInputFor(layout, amount, QString(), QString(), toman);
            return {};
        } catch (const ChequeError &error) {
            return error.message();
        }
    };
    // 1000000005 is not a whole multiple of 10, so it has no Toman equivalent and is refused;
    // 1000000000 is taken and keeps toman set.
    EXPECT_EQ(refusal(1000000005), kTomanNeedsWholeTens);
    EXPECT_EQ(refusal(1000000000), QString());
    EXPECT_TRUE(ChequePrintInputFor(layout, 1000000000, QString(), QString(), toman).toman);

    // The same Toman text in a narrow box needs three lines; a wider box takes it.
    layout.item(ChequeItemKind::AmountWords).width = 60;
    EXPECT_EQ(refusal(999999999999990), kTomanNeedsThreeLines);
    layout.item(ChequeItemKind::AmountWords).width = 400;
    EXPECT_EQ(refusal(999999999999990), QString());
}

TEST_F(ChequePrintInputForTest, BadInputFails)
{
    // An amount kept as a fraction is refused, not rounded onto the cheque.
    EXPECT_THROW(ChequePrintInputFor(layout, RialsOfReal(12.5), QString(), QString(), ChequeOptions{}),
                 InvalidNumberError);
    // A negative amount and one above kMaxRials are both out of range; the next line shows that
    // kMaxRials itself is accepted.
    for (const Rials amount : {Rials(-5), kMaxRials + 1})
        EXPECT_THROW(ChequePrintInputFor(layout, amount, QString(), QString(), ChequeOptions{}), InvalidNumberError)
            << amount;
    EXPECT_EQ(ChequePrintInputFor(layout, kMaxRials, QString(), QString(), ChequeOptions{}).amount, kMaxRials);
    // A four-digit date where eight digits are expected is refused.
    EXPECT_THROW(ChequePrintInputFor(layout, 10, u"1403"_qs, QString(), ChequeOptions{}), InvalidNumberError);
    // A digits-box font text with one field fewer than the stored form of the words box font makes
    // the build fail with the same error.
    layout.item(ChequeItemKind::AmountDigits).font = u"Tahoma,8,y,L"_qs;
    EXPECT_THROW(ChequePrintInputFor(layout, 10, QString(), QString(), ChequeOptions{}), InvalidNumberError);
}

} // namespace
