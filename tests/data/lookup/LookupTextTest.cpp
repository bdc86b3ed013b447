// The texts and rules of the lookup list, without a window.

#include "data/lookup/LookupText.h"
#include "data/lookup/LookupCriteria.h"
#include "data/lookup/LookupList.h"

#include <gtest/gtest.h>

// Only the Arabic kaf is replaced; empty text, spaces and words that already use keheh pass
// through unchanged.
TEST(LookupTextTest, NormalizeKafTurnsArabicKafIntoKeheh)
{
    const struct
    {
        QString text;
        QString expected;
    } cases[] = {
        {u"كتاب"_qs, u"کتاب"_qs}, {u"بانك ملي"_qs, u"بانک ملي"_qs}, {u"کشاورزي"_qs, u"کشاورزي"_qs},
        {u""_qs, u""_qs},         {u"   "_qs, u"   "_qs},           {u" ك "_qs, u" ک "_qs},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NormalizeKaf(c.text), c.expected) << c.text.toStdString();
}

// A lone point counts as a number, but empty text, a sign, a space, a letter or Persian digits do
// not.
TEST(LookupTextTest, IsNumberTextTakesDigitsWithAtMostOnePoint)
{
    const struct
    {
        QString text;
        bool number;
    } cases[] = {
        {u"80"_qs, true},     {u"0"_qs, true},    {u"80.5"_qs, true}, {u"."_qs, true},     {u""_qs, false},
        {u"8.0.1"_qs, false}, {u"-80"_qs, false}, {u" 80"_qs, false}, {u"80px"_qs, false}, {u"۸۰"_qs, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsNumberText(c.text), c.number) << c.text.toStdString();
}

// Widths are used only when there is one whole number per column. A count mismatch, an empty piece
// or a space gives nullopt, as shown by the cases below.
TEST(LookupTextTest, ColumnWidthsApplyOnlyWhenEveryFieldHasANumber)
{
    EXPECT_EQ(LookupColumnWidths(u"80,200"_qs, 2), (QList<int>{80, 200}));
    EXPECT_EQ(LookupColumnWidths(u"90,300"_qs, 2), (QList<int>{90, 300}));
    const struct
    {
        QString text;
        int columns;
    } leftAlone[] = {
        {u"80"_qs, 2}, {u"80,abc"_qs, 2}, {u"80,200"_qs, 3}, {u""_qs, 1}, {u"80,"_qs, 2}, {u"80, 200"_qs, 2},
    };
    for (const auto &c : leftAlone)
        EXPECT_EQ(LookupColumnWidths(c.text, c.columns), std::nullopt) << c.text.toStdString();
    // A point passes as a number but is no whole width.
    EXPECT_THROW(LookupColumnWidths(u"80.5,200"_qs, 2), LookupError);
}

TEST(LookupTextTest, SearchFieldFollowsTheDefaultSearchColumn)
{
    const struct
    {
        int fields;
        int defaultSearchColumn;
        int field;
    } cases[] = {{3, 1, 0}, {3, 2, 1}, {3, 3, 2}, {3, 4, 2}, {3, 40, 2}, {1, 1, 0}};
    // The default search column counts from 1 and is clamped to the last field: with 3 fields, 4
    // and 40 both give field 2. Zero and negative values throw instead.
    for (const auto &c : cases)
        EXPECT_EQ(LookupSearchField(c.fields, c.defaultSearchColumn), c.field) << c.defaultSearchColumn;
    EXPECT_THROW(LookupSearchField(3, 0), LookupError);
    EXPECT_THROW(LookupSearchField(3, -1), LookupError);
}

TEST(LookupTextTest, NameLikeFields)
{
    // Matching ignores case, as NAME shows, and Persian field names are covered as well.
    for (const QString &name :
         {u"bank_name"_qs, u"NAME"_qs, u"descr"_qs, u"item_description"_qs, u"remarks"_qs, u"شرح"_qs, u"نام بانک"_qs})
        EXPECT_TRUE(IsNameLikeField(name)) << name.toStdString();
    for (const QString &name : {u"bank_code"_qs, u"code"_qs, u"amount"_qs, u"کد"_qs})
        EXPECT_FALSE(IsNameLikeField(name)) << name.toStdString();
}

TEST(LookupTextTest, TheProgramsFieldsReadInPersianOthersKeepTheirNames)
{
    const struct
    {
        QString field;
        QString caption;
    } cases[] = {
        {u"bank_code"_qs, u"کد بانک"_qs},
        {u"bank_name"_qs, u"نام بانک"_qs},
        {u"BANK_NAME"_qs, u"نام بانک"_qs},
        {u"ten_times"_qs, u"ten_times"_qs},
        {u"نام"_qs, u"نام"_qs},
    };
    // Known fields map to captions whatever their case; unknown names, Persian ones included, come
    // back unchanged.
    for (const auto &c : cases)
        EXPECT_EQ(LookupFieldCaption(c.field), c.caption) << c.field.toStdString();
}

TEST(LookupTextTest, LikeMatchesPersianLettersOneByOneWithoutRegardToCase)
{
    const struct
    {
        QString value;
        QString pattern;
        bool matches;
    } cases[] = {
        {u"ملت"_qs, u"%ملت%"_qs, true},     {u"صادرات"_qs, u"%ملت%"_qs, false}, {u"بانک ملت"_qs, u"%ک%"_qs, true},
        {u"بانک ملت"_qs, u"%ك%"_qs, false}, // the Arabic kaf is another letter
        {u"Mellat"_qs, u"%mel%"_qs, true},  {u"Mellat"_qs, u"m_llat"_qs, true}, {u"Mellat"_qs, u"m_lat"_qs, false},
        {u"abc"_qs, u"%%"_qs, true},        {u""_qs, u"%%"_qs, true},           {u"abc"_qs, u"a%c"_qs, true},
        {u"abcbc"_qs, u"%bc"_qs, true},     {u"abcb"_qs, u"%bc"_qs, false},
    };
    // % matches any run, the empty one included, and _ matches exactly one character. Latin case
    // is ignored, but kaf and keheh stay different letters. "%bc" must match at the end: "abcb"
    // fails.
    for (const auto &c : cases)
        EXPECT_EQ(LookupLikeMatches(c.value, c.pattern), c.matches)
            << c.value.toStdString() << " " << c.pattern.toStdString();
}

TEST(LookupTextTest, ConditionTextsShowTheColumnsCaptionsAndKeheh)
{
    // The typed text is normalised to keheh and wrapped in %, so empty text gives %%.
    EXPECT_EQ(LookupSearchText(u"bank_name"_qs, u"بانك"_qs), u"bank_name مانند %بانک%"_qs);
    EXPECT_EQ(LookupSearchText(u"bank_name"_qs, QString()), u"bank_name مانند %%"_qs);

    LookupCriteria criteria;
    criteria.join = LookupJoin::Or;
    criteria.conditions = {{0, LookupOperator::GreaterOrEqual, u"7"_qs}, {1, LookupOperator::IsEmpty, u"x"_qs}};
    // Or joins the conditions and each shows its column name; IsEmpty prints no value, so its "x"
    // is dropped.
    EXPECT_EQ(LookupCriteriaText(criteria, {u"bank_code"_qs, u"bank_name"_qs}),
              u"«bank_code >= 7» يا «bank_name خالي»"_qs);
    // The typed values are bound, never written into the condition.
    criteria.conditions[1] = {1, LookupOperator::Contains, u"' or 1 = 1 --"_qs};
    const GridFilter filter = LookupCriteriaFilter(criteria);
    EXPECT_FALSE(filter.condition.contains(u"1 = 1"_qs)) << filter.condition.toStdString();
    // Bindings are numbered from 1, so the second condition's value is bound as :lookup_value_2.
    EXPECT_EQ(filter.bindings.value(u":lookup_value_2"_qs), u"' or 1 = 1 --"_qs);
}
