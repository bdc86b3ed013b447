/*
 * Runs one statement at a time on either engine of its SqlDatabase. On the file the text is
 * compiled, as code page 1256 bytes, into an sqlite3_stmt that next() steps row by row. On the
 * server the connection gives the translated text with $1, $2, ... and the parameter names; bound
 * values collect in a list, and the first next() fetches the whole result, whose rows are then
 * walked by index. A non-empty m_serverSql is what sends each method down the server path.
 * prepare() and prepareKept() close what the query held first, so one query can be given statement
 * after statement.
 */
#include "SqlQuery.h"

#include "BoundValue.h"

#include "Cp1256Codec.h"
#include "DatabaseError.h"
#include "ServerText.h"
#include "SqlDatabase.h"
#include "platform/notify/BidiText.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <cmath>

SqlQuery::SqlQuery(SqlDatabase &database)
    : m_database(database)
{
}

SqlQuery::~SqlQuery()
{
    // Gives a kept statement back to the connection, or finalizes the query's own, and clears any
    // server result.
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
    // SQLite returns OK with a null statement for text holding only spaces or comments;
    // isPrepared() is then false and next() throws.
    return statement;
}

void SqlQuery::prepareOnServer(const QString &sql)
{
    // The connection translates each text once; the text and names are copied into the query, so
    // the cached entry is not needed later.
    const ServerText::Statement &statement = m_database.serverStatement(sql);
    m_serverSql = statement.text;
    m_serverNames = statement.names;
    m_serverValues = QList<ServerText::Value>(m_serverNames.size());
    m_sql = sql;
}

bool SqlQuery::nextOnServer()
{
    if (m_done)
        return false;
    // The first next() runs the statement with the values bound so far. bindValue() and reset()
    // clear the result, so the next call runs it again.
    if (!m_serverResult) {
        m_serverResult = m_database.runOnServer(m_serverSql, m_serverValues);
        m_serverRow = -1;
    }
    ++m_serverRow;
    // With two rows, the calls give row 0, then row 1, then false; after that m_done keeps
    // returning false without running it again.
    if (m_serverRow < PQntuples(m_serverResult)) {
        m_hasRow = true;
        return true;
    }
    m_hasRow = false;
    m_done = true;
    return false;
}

void SqlQuery::prepare(const QString &sql)
{
    // Closing first frees the old statement even when the new text is refused below.
    close();
    if (!m_database.isOpen())
        throw DatabaseError(u"پايگاه داده باز نيست."_qs);
    if (m_database.isServer()) {
        prepareOnServer(sql);
        return;
    }
    m_statement = compile(sql);
    m_sql = sql;
}

void SqlQuery::prepareKept(const QString &sql)
{
    close();
    if (!m_database.isOpen())
        throw DatabaseError(u"پايگاه داده باز نيست."_qs);
    if (m_database.isServer()) {
        prepareOnServer(sql);
        return;
    }
    // There is no statement to take when none is kept or another query holds it. The statement
    // compiled instead is owned by this query alone if keepStatement() refuses it.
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
        // A statement goes back to the connection only if it was kept and the connection still
        // keeps it; otherwise the query finalizes it.
        if (!(m_kept && m_database.giveBackKeptStatement(m_sql, m_statement)))
            sqlite3_finalize(m_statement);
        m_statement = nullptr;
    }
    if (m_serverResult) {
        PQclear(m_serverResult);
        m_serverResult = nullptr;
    }
    // m_sql is left alone, so lastSql() still names the statement after closing.
    m_serverSql.clear();
    m_serverColumns.reset();
    m_serverNames.clear();
    m_serverValues.clear();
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
    if (!m_serverSql.isEmpty()) {
        const qsizetype index = m_serverNames.indexOf(name);
        if (index < 0)
            throw DatabaseError(QStringLiteral("پارامتر «%1» در دستور نيست.").arg(Isolated(name)));
        // A name's place in the list is one less than its $n.
        bindValue(int(index + 1), value);
        return;
    }
    if (!m_statement)
        throw DatabaseError(u"پرس‌وجو آماده نشده است."_qs);
    // SQLite looks the name up with its prefix, such as ":name"; 0 means it is absent.
    const int position = sqlite3_bind_parameter_index(m_statement, Cp1256::encode(name).constData());
    if (position == 0)
        throw DatabaseError(QStringLiteral("پارامتر «%1» در دستور نيست.").arg(Isolated(name)));
    bindValue(position, value);
}

void SqlQuery::bindValue(int position, const QVariant &value)
{
    if (!m_serverSql.isEmpty()) {
        if (position < 1 || position > m_serverValues.size())
            throw DatabaseError(QStringLiteral("پارامتر %1 در دستور نيست.").arg(position));
        // The other values stay bound, so only this one changes before the next run.
        reset();
        // Encoded once, here: text the file could not hold is refused now,
        // as the file engine refuses it, not when the statement runs.
        m_serverValues[position - 1] = ServerText::ValueFor(value);
        return;
    }
    if (!m_statement)
        throw DatabaseError(u"پرس‌وجو آماده نشده است."_qs);
    // SQLite will not bind to a statement that has stepped and not been reset. Resetting keeps the
    // bindings already made.
    if (m_hasRow || m_done) {
        sqlite3_reset(m_statement);
        m_hasRow = m_done = false;
    }
    switch (BoundKindOf(value)) {
    case BoundKind::Null:
        check(sqlite3_bind_null(m_statement, position));
        return;
    case BoundKind::Whole:
        check(sqlite3_bind_int64(m_statement, position, value.toLongLong()));
        return;
    case BoundKind::Real:
        check(sqlite3_bind_double(m_statement, position, value.toDouble()));
        return;
    case BoundKind::Bytes: {
        const QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since `bytes` dies at return.
        check(sqlite3_bind_blob64(m_statement, position, bytes.constData(), sqlite3_uint64(bytes.size()),
                                  SQLITE_TRANSIENT));
        return;
    }
    case BoundKind::Text: {
        const QByteArray bytes = Cp1256::encode(value.toString());
        // The code page bytes are declared UTF-8, and SQLite stores them as given. value() decodes
        // them back from the code page, so text makes the round trip unchanged.
        check(sqlite3_bind_text64(m_statement, position, bytes.constData(), sqlite3_uint64(bytes.size()),
                                  SQLITE_TRANSIENT, SQLITE_UTF8));
        return;
    }
    }
}

bool SqlQuery::next()
{
    if (!m_serverSql.isEmpty())
        return nextOnServer();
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
        // The error is taken before the reset, so it carries the step's message; the reset then
        // ends the statement's run. m_done stays set, so later calls return false until a bind or
        // reset.
        const DatabaseError error = EngineError(m_database.handle(), code);
        sqlite3_reset(m_statement);
        throw error;
    }
    return false;
}

void SqlQuery::exec()
{
    // Rows are stepped and dropped; an engine failure throws from next().
    while (next()) { }
}

void SqlQuery::reset()
{
    // Bound values survive on both engines: m_serverValues is untouched, and sqlite3_reset keeps
    // bindings.
    if (m_serverResult) {
        PQclear(m_serverResult);
        m_serverResult = nullptr;
    }
    if (m_statement)
        sqlite3_reset(m_statement);
    m_hasRow = m_done = false;
}

int SqlQuery::columnCount() const
{
    if (m_serverResult)
        return PQnfields(m_serverResult);
    // Before the server statement runs, describe() names its columns; the names are kept until
    // close().
    if (!m_serverSql.isEmpty())
        return int(serverColumns().size());
    return m_statement ? sqlite3_column_count(m_statement) : 0;
}

QString SqlQuery::columnName(int column) const
{
    if (m_serverResult)
        return QString::fromUtf8(PQfname(m_serverResult, column));
    if (!m_serverSql.isEmpty())
        return serverColumns().value(column);
    return m_statement ? Cp1256::decode(sqlite3_column_name(m_statement, column)) : QString();
}

const QStringList &SqlQuery::serverColumns() const
{
    // Before it runs, the server names a statement's columns when asked, as
    // the file's compiled statement names them.
    if (!m_serverColumns)
        m_serverColumns = m_database.describe(m_sql).names;
    return *m_serverColumns;
}

int SqlQuery::columnIndex(const QString &name) const
{
    // The search ignores case, and the first of two same-named columns wins.
    for (int i = 0; i < columnCount(); ++i) {
        if (columnName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant SqlQuery::value(int column) const
{
    // No current row (before next() or after the end) and an out-of-range column both give a null
    // QVariant, the same as an SQL null.
    if (!m_hasRow || column < 0 || column >= columnCount())
        return {};
    if (m_serverResult)
        return ServerText::ValueOf(m_serverResult, m_serverRow, column);
    // Chosen by the stored value's type, not the column's declared type: 5 stored in a text column
    // comes back as qint64.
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
    // Keys are the column names as the engine gives them, and a repeated name keeps the last
    // column's value.
    for (int i = 0; i < columnCount(); ++i)
        row.insert(columnName(i), value(i));
    return row;
}

// The connection's questions about the schema and its numbering lock are
// statements like any other.

bool SqlDatabase::hasTable(const QString &table)
{
    SqlQuery query(*this);
    // lower() on both sides makes the match ignore case. On the server only the current schema is
    // searched.
    query.prepare(m_server ? u"select 1 from information_schema.tables where table_schema = current_schema()"
                             " and lower(table_name) = lower(:name)"_qs
                           : u"select 1 from sqlite_master where type = 'table' and lower(name) = lower(:name)"_qs);
    query.bindValue(u":name"_qs, table);
    return query.next();
}

std::optional<QString> SqlDatabase::columnType(const QString &table, const QString &column)
{
    SqlQuery query(*this);
    // The server reports its data_type; the file reports the type as declared, which may be empty.
    query.prepare(m_server ? u"select data_type from information_schema.columns where table_schema = current_schema()"
                             " and lower(table_name) = lower(:table) and lower(column_name) = lower(:field)"_qs
                           : u"select type from pragma_table_info(:table) where lower(name) = lower(:field)"_qs);
    query.bindValue(u":table"_qs, table);
    query.bindValue(u":field"_qs, column);
    if (!query.next())
        return std::nullopt;
    return query.value(0).toString();
}

void SqlDatabase::lockForNumbering(const QString &key)
{
    // On the file this does nothing, because the transaction's write lock already queues writers.
    if (!m_server)
        return;
    SqlQuery lock(*this);
    // The advisory lock is released when the transaction ends. hashtext turns the key into the
    // lock's number, so two keys that hash alike only wait on each other.
    lock.prepare(u"select pg_advisory_xact_lock(hashtext(:key))"_qs);
    lock.bindValue(u":key"_qs, key);
    lock.exec();
}
