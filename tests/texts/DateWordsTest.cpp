/*
 * Tests DateToWords, which writes a Shamsi date given as yyyymmdd, yymmdd or a slashed form in
 * Persian words. Its three flags select an ordinal day, a word after the month name and a word
 * before the year. A wrong number of slashes is reported through the plain-message handler and
 * gives a marker text, while unreadable digits throw instead. MonthName is tested over its valid
 * range and just outside it.
 */
#include "platform/notify/PlainMessage.h"
#include "texts/PersianWords.h"
#include "texts/TextError.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// day, month and year are the three flags, passed to DateToWords in that order.
struct DateWordsCase
{
    const char *date;
    bool day, month, year;
    const char16_t *words;
};

const DateWordsCase kDateWordsCases[] = {
    {"13920514", false, false, false, u"چهارده مرداد هزاروسيصدونودودو"},
    {"13920514", true, true, true, u"چهاردهم مرداد ماه سال هزاروسيصدونودودو"},
    {"920514", true, true, true, u"چهاردهم مرداد ماه سال نودودو"},
    {"92/05/14", false, true, false, u"چهارده مرداد ماه نودودو"},
    {"1392/05/14", true, false, false, u"چهاردهم مرداد هزاروسيصدونودودو"},
    {"13920130", true, false, false, u"سي ام فروردين هزاروسيصدونودودو"},
    {"13920103", true, false, false, u"سوم فروردين هزاروسيصدونودودو"},
    {"13920123", true, false, false, u"بيست وسوم فروردين هزاروسيصدونودودو"},
    {"14000101", true, true, true, u"يکم فروردين ماه سال هزاروچهار صد"},
    {"14031230", false, false, true, u"سي اسفند سال هزاروچهار صدوسه"},
    // Ranges are not checked: month 13 has no name, day 00 keeps its suffix alone.
    {"13921305", false, false, false, u"پنج  هزاروسيصدونودودو"},
    {"13920500", true, false, false, u"م مرداد هزاروسيصدونودودو"},
};

TEST(DateToWords, WritesEveryTableRow)
{
    for (const DateWordsCase &c : kDateWordsCases) {
        SCOPED_TRACE(c.date);
        EXPECT_EQ(PersianWords::DateToWords(QString::fromLatin1(c.date), c.day, c.month, c.year),
                  QString::fromUtf16(c.words));
    }
}

class DateToWordsMessages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The handler collects every message into messages; the previous handler is restored in
        // TearDown so later tests see the original.
        previous = setPlainMessageHandler([this](const QString &message) { messages.append(message); });
    }
    void TearDown() override { setPlainMessageHandler(previous); }

    PlainMessageHandler previous;
    QStringList messages;
};

TEST_F(DateToWordsMessages, AWrongNumberOfSlashesShowsTheMessageAndGivesTheMarker)
{
    for (const char *date : {"1392/0514", "1/3/9/2", "92/0514x"}) {
        SCOPED_TRACE(date);
        messages.clear();
        // A wrong slash count doesn't throw: it shows exactly one message and returns a fixed
        // marker text.
        EXPECT_EQ(PersianWords::DateToWords(QString::fromLatin1(date), true, true, true), u"فرمت اشتباه !!!");
        EXPECT_EQ(messages, QStringList{u"فرمت تاريخ اشتباه است"_qs});
    }
}

TEST_F(DateToWordsMessages, AnUnreadableDateFailsWithoutTheMessage)
{
    // A wrong length or a non-digit throws InvalidNumberError and shows no message, unlike a
    // misplaced slash.
    for (const char *date : {"1392051", "139205140", "", "1392ab14", "92/ab/14", "13920x14"}) {
        SCOPED_TRACE(date);
        EXPECT_THROW(PersianWords::DateToWords(QString::fromLatin1(date), false, false, false), InvalidNumberError);
    }
    EXPECT_TRUE(messages.isEmpty());
}

TEST(MonthName, NamesTheTwelveMonthsAndNothingElse)
{
    const char16_t *names[] = {u"فروردين", u"ارديبهشت", u"خرداد", u"تير", u"مرداد", u"شهريور",
                               u"مهر",     u"آبان",     u"آذر",   u"دي",  u"بهمن",  u"اسفند"};
    for (int month = 1; month <= 12; ++month)
        EXPECT_EQ(PersianWords::MonthName(month), QString::fromUtf16(names[month - 1])) << month;
    // Outside 1-12 the name is a null string, which is why month 13 in the table leaves an empty
    // gap between the words.
    EXPECT_EQ(PersianWords::MonthName(0), QString());
    EXPECT_EQ(PersianWords::MonthName(13), QString());
}

} // namespace
