// The issued-cheque register's rules before saving, without the window.

#include "issuing/IssuedChequeRules.h"

#include <gtest/gtest.h>

namespace {

TEST(IssuedChequeRulesTest, ABearerChequeNamesNoPayee)
{
    const struct
    {
        bool bearer;
        QString payee;
        bool refused;
    } cases[] = {
        {true, u"حامل"_qs, false},
        {true, u"  حامل \n"_qs, false},
        {true, u"علي رضايي"_qs, true},
        {true, u"حامل علي"_qs, true},
        {true, u""_qs, true},
        {false, u"علي رضايي"_qs, false},
        {false, u""_qs, false},
        // Named «حامل» without the box: warned about by the window, not refused.
        {false, u"حامل"_qs, false},
    };
    for (const auto &c : cases) {
        const QString refusal = BearerPayeeRefusal(c.bearer, c.payee);
        EXPECT_EQ(!refusal.isEmpty(), c.refused) << c.bearer << " " << c.payee.toStdString();
        if (c.refused) {
            EXPECT_TRUE(refusal.contains(u"تيک حامل را برداريد"_qs)) << refusal.toStdString();
        }
    }
}

TEST(IssuedChequeRulesTest, APastDateIsAskedAboutOnANewChequeOrWhenItChanged)
{
    const QString today = u"14030512"_qs;
    const struct
    {
        bool inserting;
        QString saved, date;
        bool asks;
    } cases[] = {
        {true, u""_qs, u"14030511"_qs, true},
        {true, u""_qs, u"14030512"_qs, false},
        {true, u""_qs, u"14030601"_qs, false},
        {true, u""_qs, u""_qs, false},
        // A saved cheque of last month voided today: its date stands.
        {false, u"14030410"_qs, u"14030410"_qs, false},
        {false, u"14030410"_qs, u"14030411"_qs, true},
        {false, u"14030601"_qs, u"14030501"_qs, true},
        {false, u"14030410"_qs, u"14030601"_qs, false},
        // Undated before, dated now with a past date.
        {false, u""_qs, u"14030101"_qs, true},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(AsksAboutPastDate(c.inserting, c.saved, c.date, today), c.asks)
            << c.inserting << " " << c.saved.toStdString() << " -> " << c.date.toStdString();
    }
}

} // namespace
