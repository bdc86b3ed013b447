/*
 * Builds the Persian texts of a cheque's amount and date, and checks cheque dates on the Solar
 * Hijri calendar. The amount words come from PersianWords on the plain digits; the Toman form adds
 * the words of a tenth of the amount. Month lengths are fixed except Esfand, which is found by
 * converting Gregorian days near the March equinox through SolarHijri. ValidateChequeDate checks
 * the form, year and month itself, then takes the day range from ShamsiMonthLength.
 */
#include "ChequeTexts.h"

#include "texts/PersianWords.h"
#include "texts/SolarHijri.h"
#include "texts/TextError.h"

#include <QDate>

#include <algorithm>
#include <cmath>

namespace ChequeTexts {

bool IsTomanConvertible(Rials amount)
{
    // For example, 12340 gives true and 12345 false; C++ keeps the sign of %, so -20 gives true.
    return amount % 10 == 0;
}

QString AmountInWordsText(Rials amount, const QString &amountWords, bool toman, const QString &endText)
{
    // Asking for Toman on an amount that does not divide by 10 gives the plain Rials text below.
    if (toman && IsTomanConvertible(amount)) {
        const QString tomanWords = PersianWords::AmountToWords(PersianWords::AmountDigits(amount / 10)).trimmed();
        return amountWords + u" ريال معادل "_qs + tomanWords + u" تومان "_qs + endText.trimmed();
    }
    return amountWords + u" ريال "_qs + endText.trimmed();
}

QString DesignerAmountWords(Rials amount)
{
    // Zero gives no words, as a freshly loaded designer holds.
    if (amount == 0)
        return {};
    return PersianWords::AmountToWords(PersianWords::AmountDigits(amount)).trimmed();
}

QString DesignerDateWords(const QString &date, bool summary, bool day, bool month, bool year)
{
    if (date.isEmpty())
        return {};
    // For example, "14030512" with summary is read as "030512".
    return PersianWords::DateToWords(summary ? QStringView(date).mid(2) : QStringView(date), day, month, year);
}

namespace {

constexpr int kFirstYear = 1000; // the years the program's calendar covers
constexpr int kLastYear = 1999;

// Esfand has its 30th day when one of the days about the March equinox of
// the Gregorian year in which it ends falls on it. (After the last covered
// year the calendar ends: the day after the last Esfand cannot be converted.)
bool hasEsfand30(int year)
{
    const QString esfand30 = QString::number(year) + u"1230"_qs;
    // Tries 17 to 22 March of the Gregorian year year + 622; Esfand has a 30th day only if one of
    // those days converts to yyyy1230.
    for (int day = 17; day <= 22; ++day) {
        try {
            if (SolarHijri::ShamsiFromDate(QDate(year + 622, 3, day)) == esfand30)
                return true;
        } catch (const InvalidNumberError &) {
            // A conversion that throws means the calendar ends there, so the search stops and
            // Esfand gets 29 days.
            break;
        }
    }
    return false;
}

} // namespace

int ShamsiMonthLength(int year, int month)
{
    // Returning 0 lets callers treat any day as out of range.
    if (year < kFirstYear || year > kLastYear || month < 1 || month > 12)
        return 0;
    if (month <= 6)
        return 31;
    if (month <= 11)
        return 30;
    return hasEsfand30(year) ? 30 : 29;
}

void ValidateChequeDate(const QString &date)
{
    if (date.isEmpty())
        return;
    // Only ASCII digits pass, so the toInt calls below cannot fail, and signs and blanks are
    // refused.
    const bool eightDigits =
        date.size() == 8 && std::all_of(date.cbegin(), date.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!eightDigits) {
        throw InvalidNumberError(
            QStringLiteral("تاريخ «%1» خوانده نشد. تاريخ را با هشت رقم به صورت yyyymmdd بنويسيد، مثلا 14030512.")
                .arg(date));
    }
    const int year = date.left(4).toInt();
    const int month = date.mid(4, 2).toInt();
    const int day = date.mid(6, 2).toInt();
    if (year < kFirstYear || year > kLastYear) {
        throw InvalidNumberError(
            QStringLiteral(
                "تاريخ «%1» درست نيست: سال %2 بيرون از سال‌هاي %3 تا %4 است.")
                .arg(date)
                .arg(year)
                .arg(kFirstYear)
                .arg(kLastYear));
    }
    if (month < 1 || month > 12) {
        throw InvalidNumberError(
            QStringLiteral("تاريخ «%1» درست نيست: ماه %2 نداريم؛ ماه از 01 تا 12 است.").arg(date, date.mid(4, 2)));
    }
    // For example, 14030631 passes (31 days), but 14030731 is refused because the seventh month
    // has 30.
    const int length = ShamsiMonthLength(year, month);
    if (day < 1 || day > length) {
        throw InvalidNumberError(QStringLiteral("تاريخ «%1» درست نيست: %2 سال %3 روز %4 ندارد؛ روز از 01 تا %5 است.")
                                     .arg(date, PersianWords::MonthName(month))
                                     .arg(year)
                                     .arg(date.mid(6, 2))
                                     .arg(length));
    }
}

} // namespace ChequeTexts
