/*
 * Pairs the ';'-separated key segments with the key values and drops the pairs that are not keys.
 * The kept pairs are numbered :k0, :k1 and so on, so placeholders stay consecutive even after a
 * pair is skipped. The function then reads at most two rows, enough to tell a single answer from
 * an ambiguous one.
 */
#include "LookupValue.h"

#include "platform/db/SqlQuery.h"
#include "platform/notify/PlainMessage.h"

#include <QList>
#include <QStringList>

#include <utility>

namespace {

// Only text and numbers make a key condition. A null text counts as null:
// Qt keeps a null QString apart from an empty one, and an empty grid cell or
// an unset field gives the null one, which must not be compared as "".
bool IsKeyValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return false;
    // Types not listed here, such as bool or dates, fall to the default case and add no condition.
    switch (value.typeId()) {
    case QMetaType::QString:
        return !value.toString().isNull();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

} // namespace

void LookupValue(SqlDatabase &database, const QString &table, const QString &keyFields, QVariant &result,
                 const QString &aggregate, const QString &field, const QVariant &keyValues)
{
    const QStringList segments = keyFields.split(u';');
    QList<std::pair<QString, QVariant>> pairs;
    if (keyValues.typeId() == QMetaType::QVariantList) {
        const QVariantList values = keyValues.toList();
        for (qsizetype i = 0; i < values.size(); ++i)
            pairs.append({segments.value(i), values[i]});
    } else {
        pairs.append({segments.value(0), keyValues});
    }

    QStringList conditions;
    QVariantList bound;
    for (const auto &[segment, value] : pairs) {
        if (!IsKeyValue(value))
            continue;
        // The segment supplies the column and the operator. For example, "a=;b=;c=" with the
        // values ["x", null, 5] gives "a=:k0 and c=:k1", with "x" and 5 bound.
        conditions.append(segment + u":k"_qs + QString::number(bound.size()));
        bound.append(value);
    }

    const QString selected = aggregate.isEmpty() ? field : aggregate + u'(' + field + u')';
    QString sql = u"select "_qs + selected + u" as the_value from `"_qs + table + u'`';
    if (!conditions.isEmpty())
        sql += u" where "_qs + conditions.join(u" and "_qs);

    SqlQuery query(database);
    query.prepare(sql);
    for (qsizetype i = 0; i < bound.size(); ++i)
        query.bindValue(u":k"_qs + QString::number(i), bound[i]);
    QVariant value;
    if (query.next()) {
        value = query.value(0);
        // On a second row, the message is shown and result keeps whatever it held before the call.
        if (query.next()) {
            query.close();
            ShowPlainMessage(u"تابع مقداري بيش از يك ركورد را بر مي گرداند"_qs);
            return;
        }
    }
    query.close();
    // For example, max over no matching rows returns null, which then becomes 0.
    if (!aggregate.isEmpty() && value.isNull())
        value = 0;
    result = value;
}
