#pragma once

#include "data/grid/GridColumn.h"

#include <QString>
#include <QStringList>
#include <QVariant>

class SqlDatabase;

// The rows of a lookup query (a popup row's popup_sql), copied once, in the
// query's own order, into a temporary table of the connection, so that the
// grid reads them by row number as it reads any table, sorts and filters
// them in SQL, and the query's parameters are bound once. The table goes when
// the list does.
//
// The columns of the copy are named f1, f2, ... (the grid's fields, always the
// program's own names), each with the declared type of the query's column,
// so that a code compares as a number and a name as text; the captions are
// the Persian names of the query's columns (LookupFieldCaption).
//
//   LookupList list(database, definition.popupSql, parameterValues);
//   DataGrid grid(database, list.gridSource());
class LookupList
{
public:
    // `parameters`: a QVariantList gives parameter i its element i and must
    // have one element a parameter (LookupError with the Persian message
    // otherwise); any other value goes to the first parameter. A query the
    // engine refuses throws DatabaseError.
    LookupList(SqlDatabase &database, const QString &sql, const QVariant &parameters);
    ~LookupList();
    LookupList(const LookupList &) = delete;
    LookupList &operator=(const LookupList &) = delete;

    // The query's column names, in select-list order.
    const QStringList &fieldNames() const { return m_fieldNames; }
    // What the user reads for them (LookupFieldCaption), in the same order.
    QStringList captions() const;
    int fieldCount() const { return int(m_fieldNames.size()); }
    // The grid's field of select-list position `field` (from 0): "f1", ...
    static QString columnField(int field);
    // The copy's name with its engine's temporary schema.
    QString table() const { return m_table; }

    // A grid over the copy: one centred text column a field, captioned with
    // its caption, in select-list order, rows in the query's order.
    GridSource gridSource() const;

private:
    SqlDatabase &m_database;
    QString m_table;
    QStringList m_fieldNames;
};

// The message of a parameter count that does not match the query.
QString LookupParameterCountMessage();

// Whether `value` matches the "like" pattern `pattern` ("%" any run of
// characters, "_" one), without regard to letter case. The lookup's search
// uses it as the SQL function lookup_like(value, pattern): the engine's own
// "like" reads the stored code page 1256 bytes as UTF-8 and would take most
// Persian letters for one and the same character.
bool LookupLikeMatches(const QString &value, const QString &pattern);

// Adds lookup_like(value, pattern), lookup_contains(value, text) and
// lookup_starts(value, text) to the connection (each a plain text test
// without regard to case, on the texts as the program reads them). Harmless
// to call again; on the server they are part of the schema, and this does
// nothing.
void RegisterLookupFunctions(SqlDatabase &database);
