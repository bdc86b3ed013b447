#pragma once

#include "DocumentNumbering.h"

#include <QString>
#include <QVariantMap>

class SqlDatabase;

// The number of a new document of `documentKind` from its tran_setup rule:
// the prefix the recipe key_str assembles from `arguments` (the accounting
// period, the site and today) and the fields of `record` (the row being
// saved), in upper case, followed by the greatest number already stored under
// that prefix in tran_field of tran_table, plus 1 (1 when there is none),
// padded with zeros to the recipe's width. The greatest is compared as a
// number, so 9 is followed by 10 and a number that outgrew its width goes on
// from the largest. The statement that finds it goes to the connection's
// trace first. That the table has the column as a text column is looked up
// once on a connection, and again whenever the schema has changed. The number is not reserved: it is taken when the caller stores
// the row. Throws NumberingError (no rule, an empty column of the rule, a
// table or column that is not a text column of the database, a recipe that
// cannot be followed, a stored number that is not a whole number) and the
// trace's or the database's errors.
QString NextDocumentNumber(SqlDatabase &database, const QString &documentKind, const RecipeArguments &arguments,
                           const QVariantMap &record);
