/*
 * Reads and writes single settings in the parameter table by name, binding the name and value
 * rather than splicing them into the statement text.
 */
#include "Parameters.h"

#include "platform/db/SqlQuery.h"

QString ReadParameter(SqlDatabase &database, const QString &name)
{
    SqlQuery query(database);
    query.prepare(u"select var_value from parameter where var_name = :name"_qs);
    query.bindValue(u":name"_qs, name);
    // Only the first matching row is read; a missing row gives a null QString.
    return query.next() ? query.value(0).toString() : QString();
}

void WriteParameter(SqlDatabase &database, const QString &name, const QString &value)
{
    SqlQuery query(database);
    query.prepare(u"update parameter set var_value = :value where var_name = :name"_qs);
    query.bindValue(u":value"_qs, value);
    query.bindValue(u":name"_qs, name);
    query.exec();
}
