#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

// Solar Hijri dates on the official Iranian calendar, and the program's one
// file-deleting helper. Stateless: every operation is static.
class SolarHijri
{
public:
    // Today's date from the program's clock as yyyymmdd.
    static QString TodayShamsi();

    // The Gregorian date yyyy/mm/dd (any separators at positions 5 and 8) as
    // the Solar Hijri yyyymmdd. Throws InvalidNumberError for a text that is
    // not such a date, or a date outside Solar Hijri years 1000 to 1999.
    static QString ShamsiFromGregorian(QStringView gregorian);
    static QString ShamsiFromDate(const QDate &date);

    // The Solar Hijri date yyyymmdd as a calendar date. Throws
    // InvalidNumberError for a text that is no such date (a month beyond 12, a
    // day its month lacks) or one outside years 1000 to 1999.
    static QDate DateFromShamsi(QStringView shamsi);
    // Whether yyyymmdd is a day of the Solar Hijri calendar (DateFromShamsi
    // would take it).
    static bool IsShamsiDate(QStringView shamsi);

    // yyyymmdd becomes yyyy/mm/dd and yymmdd yy/mm/dd; any other length gives
    // an empty text. The characters themselves are not examined.
    static QString SlashDate(QStringView date);

    // Deletes the regular files that match a folder followed by a file-name
    // mask such as "temp/*.*" ('\' is taken as a separator as well). As on the
    // desktop the program came from, "*.*" also matches names without a dot.
    // Folders and links are left alone, and failures are ignored.
    static void DeleteFilesByMask(const QString &mask);
};
