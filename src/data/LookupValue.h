#pragma once

#include <QString>
#include <QVariant>

class SqlDatabase;

// One value from one row of `table`. `keyFields` holds "column=" segments
// separated by ';', paired in order with `keyValues` (a QVariantList, or one
// value for the first segment); only a text or a number adds a condition: a
// pair whose value is null, a null QString or of any other kind adds none,
// while an empty (non-null) text is compared as text. With an `aggregate`
// ("count", "max", ...) the field is aggregated and a null result becomes 0.
// When the statement returns two rows or more, a plain message says so and
// `result` keeps its value. Table, fields and aggregate come from the
// program, never from what a user typed; the key values are always bound.
void LookupValue(SqlDatabase &database, const QString &table, const QString &keyFields, QVariant &result,
                 const QString &aggregate, const QString &field, const QVariant &keyValues);
