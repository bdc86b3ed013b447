/*
 * Reads amounts from variants and doubles as whole Rials without rounding, and turns an unusable
 * amount into an error or a refusal message. WholeRials is the common test. The stored-amount
 * readers add a range check from a lower bound up to kMaxRials and throw StoredAmountError.
 * ChequeAmountRefusal uses WholeRials to choose which message to give.
 */
#include "Rials.h"

#include "TextError.h"

#include <cmath>

namespace {

// 2^63, the first double past qint64.
constexpr double kPastRials = 9223372036854775808.0;

} // namespace

std::optional<Rials> WholeRials(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
        // Int and UInt values always fit in qint64.
        return value.toLongLong();
    case QMetaType::ULongLong: {
        const qulonglong number = value.toULongLong();
        // An unsigned value above the qint64 maximum would turn negative if cast, so it is
        // refused.
        return number > qulonglong(std::numeric_limits<Rials>::max()) ? std::nullopt : std::optional<Rials>(number);
    }
    case QMetaType::Double: {
        const double number = value.toDouble();
        // Every double beyond 2^53 is whole, so the fraction test alone would
        // let one past qint64 through.
        if (!std::isfinite(number) || number != std::trunc(number) || std::fabs(number) >= kPastRials)
            return std::nullopt;
        return Rials(number);
    }
    case QMetaType::QString: {
        bool whole = false;
        // toLongLong fails on a fraction such as "12.5", on a value beyond qint64 and on an empty
        // text, and each of these gives nullopt.
        const Rials number = value.toString().trimmed().toLongLong(&whole);
        return whole ? std::optional(number) : std::nullopt;
    }
    default:
        // Any other type, an invalid QVariant or a bool among them, gives nullopt.
        return std::nullopt;
    }
}

namespace {

Rials storedRials(const QVariant &value, const QString &chequeName, Rials least)
{
    const std::optional<Rials> amount = WholeRials(value);
    // Both bounds are inclusive: StoredRials takes 0 to kMaxRials, and StoredSignedRials takes
    // -kMaxRials to kMaxRials.
    if (amount && *amount >= least && *amount <= kMaxRials)
        return *amount;
    throw StoredAmountError(QStringLiteral("مبلغ ذخيره شده چک %1 (%2) عددي درست از ريال کمتر از 1,000,000,000,000,000 "
                                           "نيست و خوانده نمي شود؛ مبلغ چک را درست کنيد")
                                .arg(chequeName, value.toString()));
}

} // namespace

Rials StoredRials(const QVariant &value, const QString &chequeName)
{
    return storedRials(value, chequeName, 0);
}

Rials StoredSignedRials(const QVariant &value, const QString &chequeName)
{
    return storedRials(value, chequeName, -kMaxRials);
}

Rials RialsOfReal(double amount)
{
    if (!std::isfinite(amount) || amount != std::trunc(amount) || std::fabs(amount) >= kPastRials)
        throw InvalidNumberError(QStringLiteral("«%1» عدد معتبر نيست.").arg(QString::number(amount, 'g', 17)));
    return Rials(amount);
}

QString ChequeAmountRefusal(const QVariant &amount)
{
    // Written as !(x > 0) so that NaN is refused too; a text that is not a number reads as 0 and
    // is refused here as zero.
    if (!(amount.toDouble() > 0))
        return u"مبلغ نميتواند صفر يا منفي باشد"_qs;
    const std::optional<Rials> rials = WholeRials(amount);
    // The length test comes before the fraction test. A whole amount is compared exactly and
    // anything else by its double, so "1e20" gets the length message and "12.5" the fraction one.
    if (rials ? *rials > kMaxRials : amount.toDouble() > double(kMaxRials))
        return u"مبلغ بيش از 15 رقم است ؛ بزرگترين مبلغي که با حروف نوشته ميشود 999,999,999,999,999 ريال است"_qs;
    if (!rials)
        return u"مبلغ بايد عددي درست به ريال باشد ، بدون اعشار"_qs;
    return {};
}
