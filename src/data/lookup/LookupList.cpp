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
    while (statement.endsWith(u';'))
        statement = statement.chopped(1).trimmed();
    return statement;
}

// A declared type as a column of the copy may carry it: letters, digits,
// blanks and a size in brackets ("integer", "varchar(50)"); anything else
// gives the column no type.
QString usableType(const char *declared)
{
    static const QRegularExpression plain(u"^[A-Za-z][A-Za-z0-9_ ]*(\\([0-9, ]*\\))?$"_qs);
    const QString type = QString::fromLatin1(declared ? declared : "");
    return plain.match(type).hasMatch() ? type : QString();
}

QueryShape shapeOf(SqlDatabase &database, const QString &sql)
{
    const QByteArray bytes = Cp1256::encode(sql);
    sqlite3_stmt *statement = nullptr;
    const char *tail = nullptr;
    if (sqlite3_prepare_v2(database.handle(), bytes.constData(), int(bytes.size()), &statement, &tail) != SQLITE_OK)
        throw EngineError(database.handle(), sqlite3_errcode(database.handle()));
    if (!statement)
        throw DatabaseError(u"دستور منوي انتخابي خالي است."_qs);
    QueryShape shape;
    shape.parameterCount = sqlite3_bind_parameter_count(statement);
    const int columns = sqlite3_column_count(statement);
    const bool more = tail && !QByteArray(tail).trimmed().isEmpty();
    for (int i = 0; i < columns; ++i) {
        shape.names.append(Cp1256::decode(sqlite3_column_name(statement, i)));
        shape.declaredTypes.append(usableType(sqlite3_column_decltype(statement, i)));
    }
    sqlite3_finalize(statement);
    if (more)
        throw DatabaseError(u"دستور منوي انتخابي بيش از يک دستور است."_qs);
    if (columns == 0)
        throw DatabaseError(u"دستور منوي انتخابي ستوني برنمي‌گرداند."_qs);
    return shape;
}

int nextTableNumber()
{
    static int number = 0;
    return ++number;
}

// Reads the value of a text argument as the program reads stored text.
QString argumentText(sqlite3_value *value)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
    return Cp1256::decode(QByteArrayView(text, sqlite3_value_bytes(value)));
}

enum class TextTest { Like, Contains, Starts };

template <TextTest test>
void textTestFunction(sqlite3_context *context, int, sqlite3_value **arguments)
{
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
    while (p < like.size() && like[p] == u'%')
        ++p;
    return p == like.size();
}

void RegisterLookupFunctions(SqlDatabase &database)
{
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
    return u'f' + QString::number(field + 1);
}

LookupList::LookupList(SqlDatabase &database, const QString &sql, const QVariant &parameters)
    : m_database(database)
{
    const QString statement = bareStatement(sql);
    const QueryShape shape = shapeOf(database, statement);
    QVariantList values;
    if (shape.parameterCount > 0) {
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
    m_table = u"lookup_list_"_qs + QString::number(nextTableNumber());
    QStringList definitions{u"lookup_row integer primary key"_qs};
    QStringList fields;
    for (int i = 0; i < shape.names.size(); ++i) {
        definitions.append((columnField(i) + u' ' + shape.declaredTypes[i]).trimmed());
        fields.append(columnField(i));
    }
    database.execute(u"create temp table "_qs + m_table + u" ("_qs + definitions.join(u", "_qs) + u')');
    try {
        // The rows take their row numbers in the order the query gives them.
        SqlQuery copy(database);
        copy.prepare(u"insert into temp."_qs + m_table + u" ("_qs + fields.join(u", "_qs) + u") "_qs + statement);
        for (int i = 0; i < values.size(); ++i)
            copy.bindValue(i + 1, values[i]);
        copy.exec();
    } catch (...) {
        database.execute(u"drop table if exists temp."_qs + m_table);
        throw;
    }
}

LookupList::~LookupList()
{
    try {
        if (m_database.isOpen())
            m_database.execute(u"drop table if exists temp."_qs + m_table);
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
    source.from = u"temp."_qs + m_table;
    source.keyField = u"lookup_row"_qs;
    const QStringList shown = captions();
    for (int i = 0; i < shown.size(); ++i)
        source.columns.append(GridColumn::text(columnField(i), shown[i], 130).aligned(Qt::AlignCenter));
    return source;
}
