/*
 * Tests the conversion of Gregorian dates, written as yyyy/MM/dd text, to solar Hijri dates as
 * yyyymmdd digits. It checks a table of known dates, then every day from 1901 to 2099 against
 * Nowruz dates read from a data file, and then the inputs that are refused. It also covers today's
 * date under a fixed program clock, slash formatting of compact dates, and deleting files by a
 * wildcard mask.
 */
#include "texts/Clock.h"
#include "texts/SolarHijri.h"
#include "texts/TextError.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Zero-padded yyyy/MM/dd is the form ShamsiFromGregorian accepts; the refusal test shows that
// unpadded "2013/8/5" throws.
QString gregorianText(const QDate &date)
{
    return date.toString(u"yyyy/MM/dd"_qs);
}

TEST(ShamsiFromGregorian, ConvertsTheKnownDates)
{
    // Most pairs lie on either side of a year's end, the last day of Esfand and 1 Farvardin, where
    // a conversion most easily slips by one day.
    const std::pair<const char *, const char *> cases[] = {
        {"2012/03/19", "13901229"},
        {"2012/03/20", "13910101"},
        {"2013/03/20", "13911230"},
        {"2013/03/21", "13920101"},
        {"2013/08/05", "13920514"},
        {"2013/09/22", "13920631"},
        {"2013/09/23", "13920701"},
        {"2016/01/01", "13941011"},
        {"2017/01/01", "13951012"},
        {"2024/02/29", "14021210"},
        {"2024/03/19", "14021229"},
        {"2024/03/20", "14030101"},
        {"2025/03/20", "14031230"},
        {"2025/03/21", "14040101"},
        // Where a fixed four-year rule goes wrong, the official calendar holds.
        {"2029/03/19", "14071229"},
        {"2029/03/20", "14080101"},
        {"2030/03/20", "14081230"},
        {"2030/03/21", "14090101"},
        {"1993/03/20", "13711229"},
        {"1901/01/01", "12791011"},
        {"2099/12/31", "14781011"},
    };
    for (const auto &[gregorian, shamsi] : cases) {
        SCOPED_TRACE(gregorian);
        EXPECT_EQ(SolarHijri::ShamsiFromGregorian(QString::fromLatin1(gregorian)), QString::fromLatin1(shamsi));
    }
}

// Every day of 1901 to 2099 is rebuilt from the published dates of 1 Farvardin:
// months 1-6 have 31 days, 7-11 have 30, and Esfand runs to the eve of the next
// 1 Farvardin.
TEST(ShamsiFromGregorian, AgreesWithThePublishedNowruzDatesOnEveryDayOf1901To2099)
{
    // Each data line holds a Shamsi year, a tab and the ISO Gregorian date of that year's 1
    // Farvardin; blank lines and lines starting with '#' are skipped.
    QFile file(QStringLiteral(CHEQUE_TEST_DATA_DIR "/nowruz.tsv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QMap<int, QDate> nowruz;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList fields = line.split(u'\t');
        ASSERT_EQ(fields.size(), 2) << line.toStdString();
        nowruz.insert(fields[0].toInt(), QDate::fromString(fields[1], Qt::ISODate));
    }
    // 1279 is the year running on 1901-01-01, and 1479's Nowruz ends year 1478, which covers
    // 2099-12-31; without either, value() would return a null QDate and the year lookup would go
    // wrong.
    ASSERT_TRUE(nowruz.contains(1279) && nowruz.contains(1479));

    int year = 1279;
    int mismatches = 0;
    for (QDate day(1901, 1, 1); day <= QDate(2099, 12, 31); day = day.addDays(1)) {
        // Moves to the next year once the day reaches that year's Nowruz.
        while (day >= nowruz.value(year + 1))
            ++year;
        const int dayOfYear = int(nowruz.value(year).daysTo(day));
        // 186 is 6 × 31, the days of months 1-6. For example, 2013-08-05 is 137 days after Nowruz
        // 2013-03-21: month 1 + 137/31 = 5 and day 1 + 137%31 = 14, which gives 13920514.
        const int month = dayOfYear < 186 ? 1 + dayOfYear / 31 : 7 + (dayOfYear - 186) / 30;
        const int dayOfMonth = dayOfYear < 186 ? 1 + dayOfYear % 31 : 1 + (dayOfYear - 186) % 30;
        const QString expected = QStringLiteral("%1%2%3")
                                     .arg(year, 4, 10, QChar(u'0'))
                                     .arg(month, 2, 10, QChar(u'0'))
                                     .arg(dayOfMonth, 2, 10, QChar(u'0'));
        const QString actual = SolarHijri::ShamsiFromGregorian(gregorianText(day));
        // Every mismatch is counted, but only the first ten are reported, so a systematic error
        // doesn't flood the output.
        if (actual != expected && ++mismatches <= 10)
            ADD_FAILURE() << gregorianText(day).toStdString() << " gave " << actual.toStdString() << ", expected "
                          << expected.toStdString();
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(ShamsiFromGregorian, RefusesWhatIsNotAGregorianDate)
{
    // Refused in order: empty text, an unpadded day, a trailing blank, 29 February in the non-leap
    // 2013, month 13, a letter, month 00, and the years 500 and 2700, which lie outside the
    // accepted range.
    for (const char *text : {"", "2013/8/5", "2013/08/5 ", "2013/02/29", "2013/13/01", "20a3/01/01", "2013/00/10",
                             "0500/01/01", "2700/01/01"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(SolarHijri::ShamsiFromGregorian(QString::fromLatin1(text)), InvalidNumberError);
    }
}

TEST(TodayShamsi, ReadsTheProgramClock)
{
    // setFixedToday pins the date TodayShamsi reads, and a null QDate returns it to the real
    // current date.
    Clock::setFixedToday(QDate(2013, 8, 5));
    EXPECT_EQ(SolarHijri::TodayShamsi(), u"13920514");
    Clock::setFixedToday(QDate(2029, 3, 20));
    EXPECT_EQ(SolarHijri::TodayShamsi(), u"14080101");
    Clock::setFixedToday(QDate());
    EXPECT_EQ(SolarHijri::TodayShamsi(), SolarHijri::ShamsiFromGregorian(gregorianText(QDate::currentDate())));
}

TEST(SlashDate, SlashesTheLongAndShortFormsOnly)
{
    // Only 8- and 6-character text is reshaped, and the characters are not checked (letters pass);
    // any other length gives a null QString.
    EXPECT_EQ(SolarHijri::SlashDate(u"13920514"), u"1392/05/14");
    EXPECT_EQ(SolarHijri::SlashDate(u"920514"), u"92/05/14");
    EXPECT_EQ(SolarHijri::SlashDate(u"abcdefgh"), u"abcd/ef/gh");
    EXPECT_EQ(SolarHijri::SlashDate(u""), QString());
    EXPECT_EQ(SolarHijri::SlashDate(u"1392/05/14"), QString());
    EXPECT_EQ(SolarHijri::SlashDate(u"1392051"), QString());
}

TEST(DeleteFilesByMask, DeletesMatchingFilesAndLeavesFoldersAndOthers)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QDir dir(root.path());
    ASSERT_TRUE(dir.mkpath(u"temp/sub"_qs));
    const QStringList files = {u"temp/a.txt"_qs, u"temp/noext"_qs,         u"temp/.hidden"_qs,
                               u"temp/b.TMP"_qs, u"temp/sub/inner.txt"_qs, u"keep.txt"_qs};
    for (const QString &name : files) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // a.txt is made read-only, so the second deletion shows that read-only files are removed too.
    QFile::setPermissions(dir.filePath(u"temp/a.txt"_qs), QFileDevice::ReadOwner);

    // The mask matches regardless of case, so *.tmp removes b.TMP.
    SolarHijri::DeleteFilesByMask(dir.filePath(u"temp/*.tmp"_qs));
    EXPECT_FALSE(dir.exists(u"temp/b.TMP"_qs));
    EXPECT_TRUE(dir.exists(u"temp/a.txt"_qs));

    // The folder may be written with backslashes, as the stored masks are.
    SolarHijri::DeleteFilesByMask(QDir::toNativeSeparators(dir.path()) + u"\\temp\\*.*"_qs);
    // *.* also removes names without a dot and hidden dot files, but it doesn't descend into sub.
    EXPECT_FALSE(dir.exists(u"temp/a.txt"_qs));
    EXPECT_FALSE(dir.exists(u"temp/noext"_qs));
    EXPECT_FALSE(dir.exists(u"temp/.hidden"_qs));
    EXPECT_TRUE(dir.exists(u"temp/sub/inner.txt"_qs));
    EXPECT_TRUE(dir.exists(u"keep.txt"_qs));

    // A missing folder is not an error.
    SolarHijri::DeleteFilesByMask(dir.filePath(u"absent/*.*"_qs));
}

} // namespace
