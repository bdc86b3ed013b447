/*
 * Writes whole amounts with comma groups of three, from an integer or from a rounded double.
 */
#include "AmountDigits.h"

#include <cmath>

QString GroupedAmount(Rials amount)
{
    // Digit by digit from the whole number: never through a double.
    QString digits = QString::number(amount);
    // The sign is skipped: "-1500" has size 5, so one comma goes in at index 2, giving "-1,500".
    const qsizetype first = amount < 0 ? 1 : 0;
    for (qsizetype i = digits.size() - 3; i > first; i -= 3)
        digits.insert(i, u',');
    return digits;
}

QString GroupedAmount(double amount)
{
    // Rounded first and grouped without its sign; the sign is put back only for a negative whole.
    const double whole = std::round(amount);
    QString digits = QString::number(std::fabs(whole), 'f', 0);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, u',');
    return whole < 0 ? u'-' + digits : digits;
}
