/*
 * Runs a configured popup statement once and copies its result into a temporary table of its own.
 * The table's lookup_row numbers the rows in the order the statement returns them, and its columns
 * f1, f2, ... take the statement's columns. The statement's shape, checked first, gives the number
 * of parameters, the column names and their types. gridSource then lists the table in a grid, and
 * the destructor drops it. On a file database the connection also gets lookup_like,
 * lookup_contains and lookup_starts, which compare text as the program decodes stored text.
 */
#include "LookupList.h"

#include "LookupText.h"

#include "platform/db/Cp1256Codec.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"

#include <QRegularExpression>

#include <sqlite3.h>

namespace {

struct QueryShape
{
    int parameterCount = 0;
    QStringList names;
    QStringList declaredTypes;
};

// The statement without the semicolons and blanks a configuration row may
// end with, so that it can follow "insert into ... ".
QString bareStatement(const QString &sql)
{
    QString statement = sql.trimmed();
    // For example, "select a from b ; ;" becomes "select a from b".
    while (statement.endsWith(u';'))
        statement = statement.chopped(1).trimmed();
    return statement;
}

// A declared type as a column of the copy may carry it: letters, digits,
// blanks and a size in brackets ("integer", "varchar(50)"); anything else
// gives the column no type.
QString usableType(const QString &type)
{
    // "integer" and "decimal(10, 2)" pass; a type holding quotes or other signs is dropped.
    static const QRegularExpression plain(u"^[A-Za-z][A-Za-z0-9_ ]*(\\([0-9, ]*\\))?$"_qs);
    return plain.match(type).hasMatch() ? type : QString();
}

QueryShape shapeOf(SqlDatabase &database, const QString &sql)
{
    const SqlDatabase::StatementShape described = database.describe(sql);
    // The statement must be a single statement that returns at least one column.
    if (described.empty)
        throw DatabaseError(u"دستور منوي انتخابي خالي است."_qs);
    if (described.more)
        throw DatabaseError(u"دستور منوي انتخابي بيش از يک دستور است."_qs);
    if (described.names.isEmpty())
        throw DatabaseError(u"دستور منوي انتخابي ستوني برنمي‌گرداند."_qs);
    QueryShape shape;
    shape.parameterCount = described.parameterCount;
    shape.names = described.names;
    for (const QString &declared : described.declaredTypes) {
        // The server gives every column a type; the file may give none.
        const QString type = usableType(declared);
        shape.declaredTypes.append(type.isEmpty() && database.isServer() ? u"text"_qs : type);
    }
    return shape;
}

int nextTableNumber()
{
    // A counter for the whole program, so each list in a session gets its own table name.
    static int number = 0;
    return ++number;
}

// Reads the value of a text argument as the program reads stored text.
QString argumentText(sqlite3_value *value)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
    // The argument's bytes are decoded as CP1256, not as UTF-8.
    return Cp1256::decode(QByteArrayView(text, sqlite3_value_bytes(value)));
}

enum class TextTest { Like, Contains, Starts };

template <TextTest test>
void textTestFunction(sqlite3_context *context, int, sqlite3_value **arguments)
{
    // A null argument gives a null result, so a test for = 1 leaves that row out.
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL || sqlite3_value_type(arguments[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const QString value = argumentText(arguments[0]);
    const QString pattern = argumentText(arguments[1]);
    bool result = false;
    switch (test) {
    case TextTest::Like:
        result = LookupLikeMatches(value, pattern);
        break;
    case TextTest::Contains:
        result = value.contains(pattern, Qt::CaseInsensitive);
        break;
    case TextTest::Starts:
        result = value.startsWith(pattern, Qt::CaseInsensitive);
        break;
    }
    sqlite3_result_int(context, result ? 1 : 0);
}

} // namespace

QString LookupParameterCountMessage()
{
    return u"تعداد پارامترهاي ورودي با تعداد پارامترهاي مورد نياز متفاوت است"_qs;
}

bool LookupLikeMatches(const QString &value, const QString &pattern)
{
    // Matches % to any run of characters and _ to any one character, after case folding both
    // sides. On a mismatch it backtracks to the last %, letting it take one more character. For
    // example, "%ab" on "xab": % first takes nothing, 'a' fails against 'x', % takes "x", and then
    // "ab" matches.
    const QString text = value.toCaseFolded();
    const QString like = pattern.toCaseFolded();
    qsizetype t = 0;
    qsizetype p = 0;
    qsizetype starP = -1;
    qsizetype starT = 0;
    while (t < text.size()) {
        if (p < like.size() && like[p] == u'%') {
            starP = p++;
            starT = t;
        } else if (p < like.size() && (like[p] == u'_' || like[p] == text[t])) {
            ++p;
            ++t;
        } else if (starP >= 0) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    // Trailing % signs match the empty rest of the text.
    while (p < like.size() && like[p] == u'%')
        ++p;
    return p == like.size();
}

void RegisterLookupFunctions(SqlDatabase &database)
{
    if (database.isServer())
        return; // part of the server's schema
    // Deterministic lets SQLite treat equal arguments as giving equal results.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3 *handle = database.handle();
    sqlite3_create_function_v2(handle, "lookup_like", 2, flags, nullptr, &textTestFunction<TextTest::Like>, nullptr,
                               nullptr, nullptr);
    sqlite3_create_function_v2(handle, "lookup_contains", 2, flags, nullptr, &textTestFunction<TextTest::Contains>,
                               nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "lookup_starts", 2, flags, nullptr, &textTestFunction<TextTest::Starts>, nullptr,
                               nullptr, nullptr);
}

QString LookupList::columnField(int field)
{
    // Position 0 gives "f1".
    return u'f' + QString::number(field + 1);
}

LookupList::LookupList(SqlDatabase &database, const QString &sql, const QVariant &parameters)
    : m_database(database)
{
    const QString statement = bareStatement(sql);
    const QueryShape shape = shapeOf(database, statement);
    QVariantList values;
    if (shape.parameterCount > 0) {
        // A list must hold exactly as many values as the statement has parameters. Any other value
        // is bound alone as the first parameter.
        if (parameters.typeId() == QMetaType::QVariantList) {
            values = parameters.toList();
            if (values.size() != shape.parameterCount)
                throw LookupError(LookupParameterCountMessage());
        } else {
            values.append(parameters);
        }
    }

    RegisterLookupFunctions(database);
    m_fieldNames = shape.names;
    // Temporary tables live in a schema each engine names its own way; the
    // server numbers rows only through an identity column.
    m_table = (database.isServer() ? u"pg_temp."_qs : u"temp."_qs) + u"lookup_list_"_qs
              + QString::number(nextTableNumber());
    QStringList definitions{database.isServer() ? u"lookup_row bigint generated always as identity primary key"_qs
                                                : u"lookup_row integer primary key"_qs};
    QStringList fields;
    for (int i = 0; i < shape.names.size(); ++i) {
        // A column without a type is declared by its name alone, since trimmed() drops the
        // trailing blank.
        definitions.append((columnField(i) + u' ' + shape.declaredTypes[i]).trimmed());
        fields.append(columnField(i));
    }
    database.execute(u"create temp table "_qs + m_table + u" ("_qs + definitions.join(u", "_qs) + u')');
    try {
        // The rows take their row numbers in the order the query gives them.
        SqlQuery copy(database);
        copy.prepare(u"insert into "_qs + m_table + u" ("_qs + fields.join(u", "_qs) + u") "_qs + statement);
        // Values bind by position, from 1.
        for (int i = 0; i < values.size(); ++i)
            copy.bindValue(i + 1, values[i]);
        copy.exec();
    } catch (...) {
        // A failed copy drops the table it created before the error goes on.
        database.execute(u"drop table if exists "_qs + m_table);
        throw;
    }
}

LookupList::~LookupList()
{
    try {
        // A closed connection has already dropped its temporary tables.
        if (m_database.isOpen())
            m_database.execute(u"drop table if exists "_qs + m_table);
    } catch (...) {
        // A table left behind goes with the connection.
    }
}

QStringList LookupList::captions() const
{
    QStringList result;
    for (const QString &name : m_fieldNames)
        result.append(LookupFieldCaption(name));
    return result;
}

GridSource LookupList::gridSource() const
{
    GridSource source;
    source.from = m_table;
    source.keyField = u"lookup_row"_qs;
    const QStringList shown = captions();
    for (int i = 0; i < shown.size(); ++i)
        source.columns.append(GridColumn::text(columnField(i), shown[i], 130).aligned(Qt::AlignCenter));
    return source;
}
