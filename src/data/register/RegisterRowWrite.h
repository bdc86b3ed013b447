#pragma once

#include <QString>
#include <QVariantMap>

class SqlDatabase;

// Writes one row of a register's table: a new row with its columns that are
// not null, or the columns of an edited row that differ from `original`,
// matched by the key the row had when it was read. An edited row with no
// change writes nothing. Column names come from the table itself (a row read
// from it) or from the program; every value is bound.
void WriteRegisterRow(SqlDatabase &database, const QString &table, const QString &keyField, const QVariantMap &values,
                      const QVariantMap &original, bool inserting);

// Sets a field of a row about to be written, leaving a null value alone when
// it is to stay null, so that saving an unchanged row writes nothing.
void SetKeepingNull(QVariantMap &values, const QString &field, const QVariant &value);
