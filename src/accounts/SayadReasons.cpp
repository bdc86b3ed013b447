/*
 * Reads the sayad_reason table: the whole list, one reason by its code, and a display label built
 * from that lookup.
 */
#include "SayadReasons.h"

#include "platform/db/SqlQuery.h"

QList<SayadReason> ReadSayadReasons(SqlDatabase &database, bool withInactive)
{
    SqlQuery query(database);
    // Sorted by text, with the code breaking ties; only active = 1 counts as active, and any other
    // value counts as inactive.
    query.prepare(withInactive ? u"select code, reason, active from sayad_reason order by reason, code"_qs
                               : u"select code, reason, active from sayad_reason where active = 1 "
                                 u"order by reason, code"_qs);
    QList<SayadReason> reasons;
    while (query.next())
        reasons.append({query.value(0).toString(), query.value(1).toString(), query.value(2).toInt() == 1});
    return reasons;
}

std::optional<SayadReason> FindSayadReason(SqlDatabase &database, const QString &code)
{
    SqlQuery query(database);
    query.prepare(u"select code, reason, active from sayad_reason where code = :code"_qs);
    query.bindValue(u":code"_qs, code);
    if (!query.next())
        return std::nullopt;
    return SayadReason{query.value(0).toString(), query.value(1).toString(), query.value(2).toInt() == 1};
}

QString SayadReasonLabel(SqlDatabase &database, const QString &code)
{
    // An empty code returns at once, without a query.
    if (code.isEmpty())
        return {};
    const std::optional<SayadReason> reason = FindSayadReason(database, code);
    // A code missing from the table is shown as it is, e.g. "XYZ" stays "XYZ"; a known one becomes
    // its code, a space, then its text.
    return reason ? reason->code + u' ' + reason->text : code;
}
