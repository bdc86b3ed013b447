/*
 * Converts between Solar Hijri yyyymmdd texts and Gregorian dates through Julian day numbers, and
 * also slashes dates and deletes files by mask. Every conversion rests on one table of the Julian
 * day of 1 Farvardin for years 1000 to 2000, built from ICU's Persian calendar on first use.
 * Months 1 to 6 have 31 days and 7 to 11 have 30; Esfand's length is the gap to the next year's
 * entry, less 336. Malformed texts and dates outside the covered years throw InvalidNumberError.
 */
#include "SolarHijri.h"

#include "Clock.h"
#include "TextError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <array>
#include <memory>

namespace {

constexpr int kFirstYear = 1000; // Solar Hijri years the conversion covers
constexpr int kLastYear = 1999;
// The Julian day of 1970-01-01, the day ICU's millisecond count starts from.
constexpr qint64 kJulianDayOfUnixEpoch = 2440588;
constexpr double kMillisecondsPerDay = 86400000.0;

// Julian day of 1 Farvardin of every covered year, and of the year after the
// last. ICU's Persian calendar follows the official leap years; it is asked
// once per year, and each conversion is then a table look-up.
class NowruzTable
{
public:
    NowruzTable()
    {
        UErrorCode status = U_ZERO_ERROR;
        // GMT puts each 1 Farvardin at midnight, so its millisecond count is a whole number of
        // days and the division below is exact, before 1970 as well.
        std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(
            icu::TimeZone::getGMT()->clone(), icu::Locale("fa_IR@calendar=persian"), status));
        // No date can be converted without this calendar, so the program stops rather than run
        // with an empty table.
        if (U_FAILURE(status) || !calendar)
            qFatal("The Persian calendar of ICU is not available: %s", u_errorName(status));
        // One entry past the last year gives Esfand 1999 and the upper range check an end.
        for (int year = kFirstYear; year <= kLastYear + 1; ++year) {
            // clear() keeps fields from the previous year out of the new date; month 0 is
            // Farvardin, since ICU counts months from 0.
            calendar->clear();
            calendar->set(year, 0, 1);
            const UDate millis = calendar->getTime(status);
            if (U_FAILURE(status))
                qFatal("ICU could not place 1 Farvardin %d: %s", year, u_errorName(status));
            m_firstDay[year - kFirstYear] = qint64(millis / kMillisecondsPerDay) + kJulianDayOfUnixEpoch;
        }
    }

    // There is no bounds check: year must lie in 1000..2000.
    qint64 firstDay(int year) const { return m_firstDay[year - kFirstYear]; }

private:
    std::array<qint64, kLastYear - kFirstYear + 2> m_firstDay;
};

const NowruzTable &nowruzTable()
{
    // A function-local static, built on the first conversion only; the language guarantees a
    // single construction even when first calls run at the same time.
    static const NowruzTable table;
    return table;
}

void putDigits(QChar *out, int value, int width)
{
    // Fills right to left with zero padding, so month 3 at width 2 gives "03"; value must be
    // non-negative and fit the width.
    for (int i = width - 1; i >= 0; --i, value /= 10)
        out[i] = QChar(u'0' + value % 10);
}

int readDigits(QStringView text, qsizetype from, qsizetype count, bool *ok)
{
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const QChar c = text[i];
        // Only clears *ok and never sets it, so several reads can share one flag that the caller
        // starts as true.
        if (c < u'0' || c > u'9') {
            *ok = false;
            return 0;
        }
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

[[noreturn]] void throwBadGregorian(QStringView text)
{
    throw InvalidNumberError(QStringLiteral("«%1» تاريخ ميلادي معتبري به شکل yyyy/mm/dd نيست.").arg(text));
}

QString shamsiFromJulianDay(qint64 julianDay, QStringView original)
{
    const NowruzTable &table = nowruzTable();
    if (julianDay < table.firstDay(kFirstYear) || julianDay >= table.firstDay(kLastYear + 1))
        throw InvalidNumberError(
            QStringLiteral("تاريخ «%1» بيرون از سال‌هاي %2 تا %3 هجري شمسي است.")
                .arg(original)
                .arg(kFirstYear)
                .arg(kLastYear));

    // The Solar Hijri year begins 621 or 622 years after the Gregorian one.
    const int gregorianYear = QDate::fromJulianDay(julianDay).year();
    // Nowruz falls in March, so a day belongs to year g - 621 from Nowruz on and to g - 622 before
    // it. 2024-03-19 first estimates 1403 and then drops to 1402, since it precedes 1 Farvardin
    // 1403. An estimate past 1999 is pulled back without a look-up.
    int year = gregorianYear - 621;
    if (year > kLastYear || julianDay < table.firstDay(year))
        --year;

    int dayOfYear = int(julianDay - table.firstDay(year)); // from 0
    int month, day;
    // Day 200 of the year lies 14 days past the 186 days of the first six months, so it is month
    // 7, day 15.
    if (dayOfYear < 6 * 31) {
        month = 1 + dayOfYear / 31;
        day = 1 + dayOfYear % 31;
    } else {
        dayOfYear -= 6 * 31;
        month = qMin(7 + dayOfYear / 30, 12); // Esfand may run to its 30th day
        day = 1 + dayOfYear - (month - 7) * 30;
    }

    // Year 1402, month 1, day 5 becomes "14020105".
    QString result(8, Qt::Uninitialized);
    QChar *out = result.data();
    putDigits(out, year, 4);
    putDigits(out + 4, month, 2);
    putDigits(out + 6, day, 2);
    return result;
}

} // namespace

QDate SolarHijri::DateFromShamsi(QStringView shamsi)
{
    // Each field is read only if the ones before it were digits, and a text of another length
    // reads nothing, so no read passes its end.
    bool ok = shamsi.size() == 8;
    const int year = ok ? readDigits(shamsi, 0, 4, &ok) : 0;
    const int month = ok ? readDigits(shamsi, 4, 2, &ok) : 0;
    const int day = ok ? readDigits(shamsi, 6, 2, &ok) : 0;
    // Esfand's length is the year's: 336 days precede it.
    const auto esfandLength = [](int y) {
        return int(nowruzTable().firstDay(y + 1) - nowruzTable().firstDay(y)) - 336;
    };
    // The year is checked before Esfand's length is asked for, so esfandLength only looks up years
    // 1000 to 1999 and the year after each. A year of 365 days gives Esfand 29 days, and one of
    // 366 gives 30.
    if (!ok || year < kFirstYear || year > kLastYear || month < 1 || month > 12 || day < 1
        || day > (month <= 6        ? 31
                      : month <= 11 ? 30
                                    : esfandLength(year)))
        throw InvalidNumberError(QStringLiteral("«%1» تاريخ هجري شمسي معتبري به شکل yyyymmdd نيست.").arg(shamsi));
    // Days before the month: month 7 gives 186 from either branch, and month 8 gives 216.
    const int dayOfYear = month <= 7 ? (month - 1) * 31 : 6 * 31 + (month - 7) * 30;
    const qint64 julianDay = nowruzTable().firstDay(year) + dayOfYear + day - 1;
    return QDate::fromJulianDay(julianDay);
}

bool SolarHijri::IsShamsiDate(QStringView shamsi)
{
    try {
        DateFromShamsi(shamsi);
        return true;
    } catch (const InvalidNumberError &) {
        return false;
    }
}

QString SolarHijri::TodayShamsi()
{
    return ShamsiFromDate(Clock::today());
}

QString SolarHijri::ShamsiFromGregorian(QStringView gregorian)
{
    // The separators at index 4 and 7 are not examined; only the three digit fields are.
    if (gregorian.size() != 10)
        throwBadGregorian(gregorian);
    bool ok = true;
    const int year = readDigits(gregorian, 0, 4, &ok);
    const int month = readDigits(gregorian, 5, 2, &ok);
    const int day = readDigits(gregorian, 8, 2, &ok);
    if (!ok || !QDate::isValid(year, month, day))
        throwBadGregorian(gregorian);
    // The original text goes along so that a range error quotes what was given.
    return shamsiFromJulianDay(QDate(year, month, day).toJulianDay(), gregorian);
}

QString SolarHijri::ShamsiFromDate(const QDate &date)
{
    // An invalid QDate throws with an empty quoted text.
    if (!date.isValid())
        throwBadGregorian(QString());
    return shamsiFromJulianDay(date.toJulianDay(), date.toString(Qt::ISODate));
}

QString SolarHijri::SlashDate(QStringView date)
{
    if (date.size() != 6 && date.size() != 8)
        return {};
    // The year is whatever precedes the last four characters, 4 of 8 or 2 of 6, so "14030105"
    // becomes "1403/01/05".
    const qsizetype yearLength = date.size() - 4;
    QString result;
    result.reserve(date.size() + 2);
    result.append(date.left(yearLength)).append(u'/');
    result.append(date.mid(yearLength, 2)).append(u'/');
    result.append(date.right(2));
    return result;
}

void SolarHijri::DeleteFilesByMask(const QString &mask)
{
    QString path = mask;
    path.replace(u'\\', u'/');
    const qsizetype slash = path.lastIndexOf(u'/');
    // A mask with no separator means the current directory; a mask ending in a separator has an
    // empty pattern and deletes nothing.
    const QString folder = slash >= 0 ? path.left(slash + 1) : QStringLiteral("./");
    const QString pattern = path.mid(slash + 1);
    if (pattern.isEmpty())
        return;

    // "name.*" also matches "name" itself, so "*.*" matches every file.
    QString regex =
        QRegularExpression::wildcardToRegularExpression(pattern, QRegularExpression::UnanchoredWildcardConversion);
    if (pattern.endsWith(u".*"))
        regex = u"(?:"_qs + regex + u")|(?:"_qs
            + QRegularExpression::wildcardToRegularExpression(pattern.chopped(2),
                                                              QRegularExpression::UnanchoredWildcardConversion)
            + u')';
    // Both wildcard alternatives are anchored together, so a name must match one of them whole,
    // ignoring case.
    const QRegularExpression matcher(QRegularExpression::anchoredPattern(regex),
                                     QRegularExpression::CaseInsensitiveOption);

    const QDir dir(folder);
    // Hidden and system files are listed too, so the mask reaches them as well.
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        // A link is skipped even when it points to a regular file, and the result of QFile::remove
        // is not checked.
        if (entry.isSymLink() || !entry.isFile())
            continue;
        if (matcher.match(entry.fileName()).hasMatch())
            QFile::remove(entry.absoluteFilePath());
    }
}
