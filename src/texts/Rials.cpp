#include "Rials.h"

#include <cmath>

std::optional<Rials> WholeRials(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
        return value.toLongLong();
    case QMetaType::ULongLong: {
        const qulonglong number = value.toULongLong();
        return number > qulonglong(std::numeric_limits<Rials>::max()) ? std::nullopt : std::optional<Rials>(number);
    }
    case QMetaType::Double: {
        const double number = value.toDouble();
        // 2^63 is the first double past qint64; every double beyond 2^53 is
        // whole, so the fraction test alone would let it through.
        if (!std::isfinite(number) || number != std::trunc(number) || std::fabs(number) >= 9223372036854775808.0)
            return std::nullopt;
        return Rials(number);
    }
    case QMetaType::QString: {
        bool whole = false;
        const Rials number = value.toString().trimmed().toLongLong(&whole);
        return whole ? std::optional(number) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

Rials StoredRials(const QVariant &value, const QString &chequeName)
{
    const std::optional<Rials> amount = WholeRials(value);
    if (amount && *amount >= 0 && *amount <= kMaxRials)
        return *amount;
    throw StoredAmountError(QStringLiteral("مبلغ ذخيره شده چک %1 (%2) عددي درست از ريال کمتر از 1,000,000,000,000,000 "
                                           "نيست و خوانده نمي شود؛ مبلغ چک را درست کنيد")
                                .arg(chequeName, value.toString()));
}
