#pragma once

#include <QString>

class SqlDatabase;

// The parameter table: the program's settings that live in the database, one
// row a name.

// var_value of the row named `name`; empty when there is none.
QString ReadParameter(SqlDatabase &database, const QString &name);
// Updates the row; a name without a row changes nothing.
void WriteParameter(SqlDatabase &database, const QString &name, const QString &value);
