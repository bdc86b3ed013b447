/*
 * Reads a printed amount from ASCII digits, counting only the digits after leading zeros against
 * kAmountMaxDigits, and words the message for too many.
 */
#include "PrintedAmount.h"

#include "platform/notify/BidiText.h"
#include "texts/AmountDigits.h"

#include <QRegularExpression>

namespace {

bool allDigits(const QString &text)
{
    static const QRegularExpression digits(u"^[0-9]+$"_qs);
    return digits.match(text).hasMatch();
}

qsizetype significantDigits(const QString &digits)
{
    qsizetype leadingZeros = 0;
    // Stops one short of the end so that at least one digit counts: "0000" gives 1 and "00123"
    // gives 3.
    while (leadingZeros < digits.size() - 1 && digits[leadingZeros] == u'0')
        ++leadingZeros;
    return digits.size() - leadingZeros;
}

} // namespace

std::optional<Rials> ReadPrintedAmount(const QString &digits)
{
    if (!allDigits(digits) || significantDigits(digits) > kAmountMaxDigits)
        return std::nullopt;
    return digits.toLongLong();
}

QString AmountTooLargeFault(const QString &digits)
{
    // Text that is not all digits also gives an empty message, so that case is left to the
    // caller's own check.
    if (!allDigits(digits) || significantDigits(digits) <= kAmountMaxDigits)
        return {};
    return QStringLiteral("مبلغ %1 بيش از اندازه بزرگ است: %2 رقم دارد و مبلغ چک حداکثر %3 رقم است.")
        .arg(Isolated(digits))
        .arg(significantDigits(digits))
        .arg(kAmountMaxDigits);
}
