// The average due date («راس») of chosen cheques, each case worked by hand.

#include "accounts/AverageDueDate.h"
#include "texts/TextError.h"

#include <gtest/gtest.h>

namespace {

struct AverageCase
{
    const char *what;
    QList<DatedAmount> cheques;
    const char *average; // yyyymmdd, or "" for none
};

TEST(AverageDueDateTest, WeightedMeanRoundedToTheNearestDay)
{
    const QList<AverageCase> cases = {
        // Days 10 and 41 of 1405: (10 × 10 + 30 × 41) / 40 = 33.25, day 33 = 2 Ordibehesht.
        {"the worked example", {{10'000'000, u"14050110"_qs}, {30'000'000, u"14050210"_qs}}, "14050202"},
        {"in any order", {{30'000'000, u"14050210"_qs}, {10'000'000, u"14050110"_qs}}, "14050202"},
        {"one cheque", {{5'000, u"14051229"_qs}}, "14051229"},
        // Days 1 and 2 in equal parts: 1.5 rounds to the later day.
        {"a half day", {{7, u"14050101"_qs}, {7, u"14050102"_qs}}, "14050102"},
        // 1404/12/29 is the last day of 1404; three parts on it and one four
        // days later (1405/01/03) fall one day after it: (0 × 3 + 4 × 1) / 4.
        {"across the new year", {{3'000, u"14041229"_qs}, {1'000, u"14050103"_qs}}, "14050101"},
        // Days 1 and 365 of 1405 at the largest amount: day 183, 28 Shahrivar.
        {"the largest amounts",
         {{kMaxRials, u"14050101"_qs}, {kMaxRials, u"14051229"_qs}, {kMaxRials, u"14050628"_qs}},
         "14050628"},
        {"undated ones do not count", {{10'000'000, u"14050110"_qs}, {90'000'000, QString()}}, "14050110"},
        {"nothing dated", {{10'000'000, QString()}}, ""},
        {"no cheques", {}, ""},
    };
    for (const AverageCase &c : cases) {
        const std::optional<QString> average = AverageDueDate(c.cheques);
        EXPECT_EQ(average.value_or(QString()), QString::fromLatin1(c.average)) << c.what;
    }
    EXPECT_EQ(AverageDueDateText({{10'000'000, u"14050110"_qs}, {30'000'000, u"14050210"_qs}}), u"راس : 1405/02/02"_qs);
    EXPECT_TRUE(AverageDueDateText({}).isEmpty());
}

TEST(AverageDueDateTest, RefusesADateThatIsNoDay)
{
    EXPECT_THROW(AverageDueDate({{1'000, u"14041230"_qs}}), InvalidNumberError);
}

} // namespace
