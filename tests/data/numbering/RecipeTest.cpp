// The recipe of a numbering rule: what each token adds to the prefix, the
// sequence width, and the recipes that cannot be followed.

#include "data/numbering/DocumentNumbering.h"

#include "platform/notify/BidiText.h"

#include <gtest/gtest.h>

namespace {

const RecipeArguments Arguments{u"P9"_qs, u"S1"_qs, u"14030512"_qs};

const QVariantMap Record{
    {u"perfix"_qs, u" ab cd "_qs}, {u"chq_no"_qs, u"A123456"_qs}, {u"hamel"_qs, 1},   {u"vajh"_qs, u"ali "_qs},
    {u"amount"_qs, 1500000.0},     {u"chq_date"_qs, QVariant()},  {u"Bank_Id"_qs, 7},
};

TEST(NumberingRecipe, EachTokenAddsItsText)
{
    const struct
    {
        const char *recipe;
        QString prefix;
        int width;
    } cases[] = {
        {"'AB';year;seq05", u"AB1403"_qs, 5},
        // The first and last characters of a literal go, whatever they are.
        {"'AB", u"A"_qs, 0},
        {"'';'x'", u"x"_qs, 0},
        {"ACC_PERIOD;'-';Site_Code;YEAR", u"P9-S11403"_qs, 0},
        // The two characters after seq, trimmed; the last width token wins.
        {"seq5", u""_qs, 5},
        {"seq 7", u""_qs, 7},
        {"SEQ123", u""_qs, 12},
        {"seq03;seq00", u""_qs, 0},
        // A plain field is trimmed; names are found in any letter case.
        {"perfix;PERFIX;bank_id", u"ab cdab cd7"_qs, 0},
        {"amount;chq_date;'.'", u"1500000."_qs, 0},
        // Sources of the functions: the arguments, or a field untrimmed.
        {"substr(year,3,2)", u"03"_qs, 0},
        {"SUBSTR(perfix,1,3)", u" ab"_qs, 0},
        {"substr(chq_no,0,2);substr(chq_no,6,9);substr(chq_no,3,0)", u"A156"_qs, 0},
        {"right(chq_no,3);Right(Site_Code,9)", u"456S1"_qs, 0},
        {"left(perfix, 3);left(ACC_PERIOD,1);left(year,-1)", u" abP"_qs, 0},
        // if: site_code compares the argument, any other name a field, exactly;
        // the last argument runs to the character before the end of the token.
        {"if(site_code=S1,x,y)", u"x"_qs, 0},
        {"IF(hamel=1,H,N)", u"H"_qs, 0},
        {"if(vajh=ali,A,B);if(vajh=ali ,A,B)", u"BA"_qs, 0},
        {"if(hamel=0,a,b,c)", u"b,c"_qs, 0},
        {"if(hamel=0,H,NX", u"N"_qs, 0},
        // The prefix keeps its letter case; the number is upper-cased later.
        {"'ab';seq03", u"ab"_qs, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.recipe);
        const RecipeResult result = EvaluateRecipe(QString::fromUtf8(c.recipe), Arguments, Record);
        EXPECT_EQ(result.prefix, c.prefix);
        EXPECT_EQ(result.width, c.width);
    }
}

TEST(NumberingRecipe, RecipesThatCannotBeFollowedSayWhy)
{
    const QString badForm = u" در key_str درست نوشته نشده است؛ آن را به شکل "_qs
        + Isolated(u"substr(source,from,count)"_qs) + u"، "_qs + Isolated(u"right(source,n)"_qs) + u"، "_qs
        + Isolated(u"left(source,n)"_qs) + u" يا "_qs + Isolated(u"if(name=value,then,else)"_qs) + u" بنويسيد."_qs;
    auto missingField = [](const QString &name) {
        return u"فيلد "_qs + Isolated(name) + u" که در key_str آمده است در رکورد وجود ندارد."_qs;
    };
    auto noWidth = [](const QString &token) {
        return u"در بخش "_qs + Isolated(token) + u" از key_str، بعد از "_qs + Isolated(u"seq"_qs)
            + u" طول شماره با رقم نوشته نشده است."_qs;
    };
    auto notWhole = [](const QString &token, const QString &text) {
        return u"در بخش "_qs + Isolated(token) + u" از key_str، "_qs + Isolated(text) + u" عدد صحيح نيست."_qs;
    };
    const QString emptyToken = u"key_str بخشي خالي دارد: دو "_qs + Isolated(u";"_qs) + u" پشت سر هم، يا "_qs
        + Isolated(u";"_qs) + u" در ابتدا يا انتهاي آن."_qs;

    const struct
    {
        const char *recipe;
        QString message;
    } cases[] = {
        {"nosuch;seq05", missingField(u"nosuch"_qs)},
        // A space around a token makes it a field name with that space.
        {"'A'; year", missingField(u" year"_qs)},
        {"substr(nosuch,1,2)", missingField(u"nosuch"_qs)},
        {"if(nosuch=1,a,b)", missingField(u"nosuch"_qs)},
        // Only site_code written exactly is the argument.
        {"if(SITE_CODE=S1,a,b)", missingField(u"SITE_CODE"_qs)},
        {"seq", noWidth(u"seq"_qs)},
        {"seqab", noWidth(u"seqab"_qs)},
        // A field whose name begins with seq is taken for a width token.
        {"sequence", noWidth(u"sequence"_qs)},
        {"substr(year,x,2)", notWhole(u"substr(year,x,2)"_qs, u"x"_qs)},
        {"substr(year,1,2.5)", notWhole(u"substr(year,1,2.5)"_qs, u"2.5"_qs)},
        {"right(year,)", notWhole(u"right(year,)"_qs, u""_qs)},
        {"right(year)", u"بخش "_qs + Isolated(u"right(year)"_qs) + badForm},
        {"left", u"بخش "_qs + Isolated(u"left"_qs) + badForm},
        {"substrate", u"بخش "_qs + Isolated(u"substrate"_qs) + badForm},
        {"if(hamel,a,b)", u"بخش "_qs + Isolated(u"if(hamel,a,b)"_qs) + badForm},
        {"year;;seq05", emptyToken},
        {"year;seq05;", emptyToken},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.recipe);
        try {
            EvaluateRecipe(QString::fromUtf8(c.recipe), Arguments, Record);
            ADD_FAILURE() << "no failure";
        } catch (const NumberingError &error) {
            EXPECT_EQ(error.message(), c.message);
        }
    }
}

} // namespace
