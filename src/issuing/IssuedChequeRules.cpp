/*
 * Checks two save rules for issued cheques without any window: whether a bearer flag fits the
 * payee, and whether a past cheque date should be asked about.
 */
#include "IssuedChequeRules.h"

QString BearerPayeeRefusal(bool bearer, const QString &payee)
{
    if (!bearer || payee.trimmed() == kBearerPayee)
        return {};
    return QStringLiteral("حامل تيک خورده است در حاليکه در قسمت وجه نام ديگري نوشته شده است ؛ "
                          "براي نوشتن نام گيرنده تيک حامل را برداريد");
}

bool AsksAboutPastDate(bool inserting, const QString &savedDate, const QString &date, const QString &today)
{
    // Dates compare as yyyymmdd text, so text order is date order; an undated cheque is never
    // asked.
    if (date.isEmpty() || date >= today)
        return false;
    return inserting || date != savedDate;
}
