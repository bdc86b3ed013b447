#include "AmountDigits.h"

#include <cmath>

QString GroupedAmount(double amount)
{
    const double whole = std::round(amount);
    QString digits = QString::number(std::fabs(whole), 'f', 0);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, u',');
    return whole < 0 ? u'-' + digits : digits;
}
