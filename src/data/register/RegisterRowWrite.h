#pragma once

#include "platform/db/DatabaseError.h"

#include <QString>
#include <QVariantMap>

class SqlDatabase;

// An edit refused because the row is no longer as it was read: another user
// changed or deleted it meanwhile. Nothing was written; the message says who
// and when and how to see the change.
class StaleRowError : public DatabaseError
{
public:
    using DatabaseError::DatabaseError;
};

// Writes one row of a register's table: a new row with its columns that are
// not null, or the columns of an edited row that differ from `original`,
// matched by the key the row had when it was read and written only while its
// other columns still hold what was read (StaleRowError otherwise, naming who
// changed it, from its audit columns). An edited row with no change writes
// nothing. Column names come from the table itself (a row read
// from it) or from the program; every value is bound.
void WriteRegisterRow(SqlDatabase &database, const QString &table, const QString &keyField, const QVariantMap &values,
                      const QVariantMap &original, bool inserting);

// Deletes the row `read` of a register's table, matched by its key and only
// while every column still holds what was read: a row another user changed
// or deleted meanwhile is not deleted (StaleRowError, naming who changed it).
void DeleteRegisterRow(SqlDatabase &database, const QString &table, const QString &keyField, const QVariantMap &read);

// Refuses a delete of the row `key` that is no longer as the list showed it:
// gone (deleted by another user), or changed (naming who and when).
[[noreturn]] void RefuseStaleDelete(SqlDatabase &database, const QString &table, const QString &keyField,
                                    const QVariant &key, bool audited);

// Sets a field of a row about to be written, leaving a null value alone when
// it is to stay null, so that saving an unchanged row writes nothing.
void SetKeepingNull(QVariantMap &values, const QString &field, const QVariant &value);
