#pragma once

#include "ServerText.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

struct sqlite3_stmt;
struct pg_result;
class SqlDatabase;

// A query on a connection that can be given a new statement again and again.
// Values are always bound, never pasted into the statement text.
//
//   SqlQuery query(db);
//   query.prepare(u"select var_value from parameter where var_name = :name"_qs);
//   query.bindValue(u":name"_qs, name);
//   if (query.next()) value = query.value(0).toString();
class SqlQuery
{
public:
    explicit SqlQuery(SqlDatabase &database);
    SqlDatabase &database() const { return m_database; }
    ~SqlQuery();
    SqlQuery(const SqlQuery &) = delete;
    SqlQuery &operator=(const SqlQuery &) = delete;

    // Closes what the query held and compiles a new statement. Throws
    // DatabaseError (the engine's message) or EncodingError.
    void prepare(const QString &sql);
    // As prepare(), for a statement run again and again: the compiled
    // statement stays with the connection when the query closes, and the
    // next prepareKept() of the same text on the connection takes it up
    // instead of compiling it again (while another query uses it, this one
    // gets a statement of its own). The engine compiles a kept statement
    // again by itself when the schema has changed. For statements whose text
    // is one of a few, not for text that differs every time.
    void prepareKept(const QString &sql);
    // Frees the statement; the query may be prepared again.
    void close();
    bool isPrepared() const { return m_statement != nullptr || !m_serverSql.isEmpty(); }
    QString lastSql() const { return m_sql; }

    // Text binds as code page 1256 (EncodingError when it cannot), whole
    // numbers as integers, other numbers as reals, QByteArray as a blob, and a
    // null or invalid QVariant as null.
    void bindValue(const QString &name, const QVariant &value);
    void bindValue(int position, const QVariant &value); // from 1

    // Steps to the next row; false at the end. The first call runs the statement.
    bool next();
    // Runs a statement that returns no rows (or ignores them).
    void exec();
    // Starts the statement again from the top, keeping its bound values.
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    int columnIndex(const QString &name) const; // -1 when there is none
    // Text decoded from code page 1256, integers as qint64, reals as double,
    // blobs as QByteArray, null as a null QVariant.
    QVariant value(int column) const;
    QVariant value(const QString &name) const;
    // The whole current row by column name.
    QVariantMap record() const;

private:
    sqlite3_stmt *compile(const QString &sql) const;
    void check(int code) const;
    void prepareOnServer(const QString &sql);
    bool nextOnServer();
    const QStringList &serverColumns() const;

    SqlDatabase &m_database;
    sqlite3_stmt *m_statement = nullptr;
    QString m_sql;
    bool m_hasRow = false;
    bool m_done = false;
    bool m_kept = false; // m_statement belongs to the connection

    // On the server: the statement with $1, $2, ..., the parameters' names
    // in that order and their values; the whole result is fetched on the
    // first next().
    QByteArray m_serverSql;
    QStringList m_serverNames;
    mutable std::optional<QStringList> m_serverColumns;
    QList<ServerText::Value> m_serverValues;
    pg_result *m_serverResult = nullptr;
    int m_serverRow = -1;
};
