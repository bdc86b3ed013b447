#include "AverageDueDate.h"

#include "texts/SolarHijri.h"

namespace {

// GCC and Clang both have it; the extension keyword keeps -Wpedantic quiet.
__extension__ using Wide = __int128;

} // namespace

std::optional<QString> AverageDueDate(const QList<DatedAmount> &cheques)
{
    // Days are counted from the first dated cheque, so that the products stay
    // small; their sums still need more than 64 bits (10^15 Rials × a few
    // thousand days × millions of cheques).
    std::optional<qint64> origin;
    Wide weightedDays = 0;
    Wide weights = 0;
    for (const DatedAmount &cheque : cheques) {
        if (cheque.date.isEmpty() || cheque.amount <= 0)
            continue;
        const qint64 day = SolarHijri::DateFromShamsi(cheque.date).toJulianDay();
        if (!origin)
            origin = day;
        weightedDays += static_cast<Wide>(cheque.amount) * (day - *origin);
        weights += cheque.amount;
    }
    if (!origin)
        return std::nullopt;
    // Rounded to the nearest day, halves up, for offsets of either sign:
    // floor((2 × sum + weights) / (2 × weights)).
    const Wide numerator = 2 * weightedDays + weights;
    const Wide denominator = 2 * weights;
    Wide offset = numerator / denominator;
    if (numerator % denominator != 0 && numerator < 0)
        --offset;
    return SolarHijri::ShamsiFromDate(QDate::fromJulianDay(*origin + static_cast<qint64>(offset)));
}

QString AverageDueDateText(const QList<DatedAmount> &cheques)
{
    const std::optional<QString> date = AverageDueDate(cheques);
    return date ? u"راس : "_qs + SolarHijri::SlashDate(*date) : QString();
}
