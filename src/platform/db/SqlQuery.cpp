#include "SqlQuery.h"

#include "Cp1256Codec.h"
#include "DatabaseError.h"
#include "SqlDatabase.h"
#include "platform/notify/BidiText.h"

#include <sqlite3.h>

#include <cmath>

SqlQuery::SqlQuery(SqlDatabase &database)
    : m_database(database)
{
}

SqlQuery::~SqlQuery()
{
    close();
}

sqlite3_stmt *SqlQuery::compile(const QString &sql) const
{
    if (!m_database.isOpen())
        throw DatabaseError(u"پايگاه داده باز نيست."_qs);
    const QByteArray bytes = Cp1256::encode(sql);
    const char *tail = nullptr;
    sqlite3_stmt *statement = nullptr;
    const int code = sqlite3_prepare_v2(m_database.handle(), bytes.constData(), int(bytes.size()), &statement, &tail);
    if (code != SQLITE_OK) {
        sqlite3_finalize(statement);
        throw EngineError(m_database.handle(), code);
    }
    return statement;
}

void SqlQuery::prepare(const QString &sql)
{
    close();
    m_statement = compile(sql);
    m_sql = sql;
}

void SqlQuery::prepareKept(const QString &sql)
{
    close();
    if (!m_database.isOpen())
        throw DatabaseError(u"پايگاه داده باز نيست."_qs);
    m_statement = m_database.takeKeptStatement(sql);
    if (m_statement) {
        m_kept = true;
    } else {
        m_statement = compile(sql);
        m_kept = m_database.keepStatement(sql, m_statement);
    }
    m_sql = sql;
}

void SqlQuery::close()
{
    if (m_statement) {
        if (!(m_kept && m_database.giveBackKeptStatement(m_sql, m_statement)))
            sqlite3_finalize(m_statement);
        m_statement = nullptr;
    }
    m_kept = false;
    m_hasRow = false;
    m_done = false;
}

void SqlQuery::check(int code) const
{
    if (code != SQLITE_OK)
        throw EngineError(m_database.handle(), code);
}

void SqlQuery::bindValue(const QString &name, const QVariant &value)
{
    if (!m_statement)
        throw DatabaseError(u"پرس‌وجو آماده نشده است."_qs);
    const int position = sqlite3_bind_parameter_index(m_statement, Cp1256::encode(name).constData());
    if (position == 0)
        throw DatabaseError(QStringLiteral("پارامتر «%1» در دستور نيست.").arg(Isolated(name)));
    bindValue(position, value);
}

void SqlQuery::bindValue(int position, const QVariant &value)
{
    if (!m_statement)
        throw DatabaseError(u"پرس‌وجو آماده نشده است."_qs);
    if (m_hasRow || m_done) {
        sqlite3_reset(m_statement);
        m_hasRow = m_done = false;
    }
    if (value.isNull() || !value.isValid()) {
        check(sqlite3_bind_null(m_statement, position));
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        check(sqlite3_bind_int64(m_statement, position, value.toLongLong()));
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        check(sqlite3_bind_double(m_statement, position, value.toDouble()));
        return;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        check(sqlite3_bind_blob64(m_statement, position, bytes.constData(), sqlite3_uint64(bytes.size()),
                                  SQLITE_TRANSIENT));
        return;
    }
    default: {
        const QByteArray bytes = Cp1256::encode(value.toString());
        check(sqlite3_bind_text64(m_statement, position, bytes.constData(), sqlite3_uint64(bytes.size()),
                                  SQLITE_TRANSIENT, SQLITE_UTF8));
        return;
    }
    }
}

bool SqlQuery::next()
{
    if (!m_statement)
        throw DatabaseError(u"پرس‌وجو آماده نشده است."_qs);
    if (m_done)
        return false;
    const int code = sqlite3_step(m_statement);
    if (code == SQLITE_ROW) {
        m_hasRow = true;
        return true;
    }
    m_hasRow = false;
    m_done = true;
    if (code != SQLITE_DONE) {
        const DatabaseError error = EngineError(m_database.handle(), code);
        sqlite3_reset(m_statement);
        throw error;
    }
    return false;
}

void SqlQuery::exec()
{
    while (next()) { }
}

void SqlQuery::reset()
{
    if (m_statement)
        sqlite3_reset(m_statement);
    m_hasRow = m_done = false;
}

int SqlQuery::columnCount() const
{
    return m_statement ? sqlite3_column_count(m_statement) : 0;
}

QString SqlQuery::columnName(int column) const
{
    return m_statement ? Cp1256::decode(sqlite3_column_name(m_statement, column)) : QString();
}

int SqlQuery::columnIndex(const QString &name) const
{
    for (int i = 0; i < columnCount(); ++i) {
        if (columnName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant SqlQuery::value(int column) const
{
    if (!m_hasRow || column < 0 || column >= columnCount())
        return {};
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(m_statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_statement, column));
    case SQLITE_TEXT: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
        return QVariant(Cp1256::decode(QByteArrayView(text, sqlite3_column_bytes(m_statement, column))));
    }
    case SQLITE_BLOB: {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(m_statement, column));
        return QVariant(QByteArray(data, sqlite3_column_bytes(m_statement, column)));
    }
    default:
        return QVariant();
    }
}

QVariant SqlQuery::value(const QString &name) const
{
    const int column = columnIndex(name);
    if (column < 0)
        throw DatabaseError(
            QStringLiteral("ستون «%1» در نتيجه پرس‌وجو نيست.").arg(Isolated(name)));
    return value(column);
}

QVariantMap SqlQuery::record() const
{
    QVariantMap row;
    for (int i = 0; i < columnCount(); ++i)
        row.insert(columnName(i), value(i));
    return row;
}
