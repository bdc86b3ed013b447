#include "ChequeTexts.h"

#include "DesignerMetrics.h"

#include "texts/Behroof.h"

#include <cmath>

namespace ChequeTexts {

QString GroupedAmount(double amount)
{
    const double whole = std::round(amount);
    QString digits = QString::number(std::fabs(whole), 'f', 0);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, u',');
    return whole < 0 ? u'-' + digits : digits;
}

bool IsTomanConvertible(double amount)
{
    return DesignerMetrics::nearest(amount / 10.0) * 10.0 == amount;
}

QString AmountInWordsText(double amount, const QString &amountWords, bool toman, const QString &endText)
{
    if (toman && IsTomanConvertible(amount)) {
        const QString tomanWords = TBehroof::AmountToWords(TBehroof::AmountDigits(amount / 10.0)).trimmed();
        return amountWords + u" ريال معادل "_qs + tomanWords + u" تومان "_qs + endText.trimmed();
    }
    return amountWords + u" ريال "_qs + endText.trimmed();
}

QString DesignerAmountWords(double amount)
{
    if (amount == 0)
        return {};
    return TBehroof::AmountToWords(TBehroof::AmountDigits(amount)).trimmed();
}

QString DesignerDateWords(const QString &date, bool summary, bool day, bool month, bool year)
{
    if (date.isEmpty())
        return {};
    return TBehroof::DateToWords(summary ? QStringView(date).mid(2) : QStringView(date), day, month, year);
}

} // namespace ChequeTexts
