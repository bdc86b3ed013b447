#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <optional>

#include "ServerText.h"

#include <QList>
#include <QStringList>

struct sqlite3;
struct sqlite3_stmt;
struct pg_conn;
struct pg_result;
class SqlQuery;

// One connection to the database: an SQLite file, or a PostgreSQL server
// that several programs share. On the file, text crosses the connection as
// bytes of code page 1256, statements included; the server holds UTF-8, but
// takes only what the code page can hold, in the letters the code page gives
// back, so that a database moves either way without a letter changing.
class SqlDatabase
{
public:
    enum class Engine { File, Server };

    SqlDatabase() = default;
    ~SqlDatabase();
    SqlDatabase(const SqlDatabase &) = delete;
    SqlDatabase &operator=(const SqlDatabase &) = delete;

    // Opens an existing file, never creating one, with foreign keys enforced.
    // Throws DatabaseError; a connection that was open is closed first.
    //
    // Each write waits up to busyTimeoutMs for a lock another process holds,
    // then fails with a DatabaseError whose isBusy() is true. The journal is
    // the engine's rollback journal and every commit is synced to the disk
    // before it returns, so a power cut loses at most the transaction being
    // written.
    enum class Access { ReadWrite, ReadOnly };
    void open(const QString &path, Access access = Access::ReadWrite);
    // A new, empty database that lives in memory until it is closed.
    void openInMemory();
    // Connects to a PostgreSQL server: `connection` is a libpq connection
    // string or URI; what it leaves out (the password among them) libpq
    // takes from its environment and the user's ~/.pgpass. Throws
    // DatabaseError; a connection that was open is closed first.
    void openServer(const QString &connection);
    // Whether a libpq connection string or URI names a password.
    static bool ConnectionHasPassword(const QString &connection);
    // Where this connection is, as openLocation() takes it: the file's path,
    // or the server's connection string after "server:". For a connection of
    // another thread to the same database.
    QString location() const;
    void openLocation(const QString &location, Access access = Access::ReadWrite);
    void close();
    bool isOpen() const { return m_handle != nullptr || m_server != nullptr; }
    Engine engine() const { return m_server ? Engine::Server : Engine::File; }
    bool isServer() const { return m_server != nullptr; }
    // The file's path; on the server, the connection string without its
    // password.
    QString path() const { return m_path; }

    // Runs statements that take no parameters and return no rows.
    void execute(const QString &sql);

    // On the file, the transaction takes the write lock at once, so that two
    // writers queue instead of failing half way; on the server it is a
    // transaction at read committed, and writers serialise on the rows and
    // locks they take (lockForNumbering).
    void beginTransaction();
    void commit();
    void rollback();
    bool inTransaction() const;

    static constexpr int kDefaultBusyTimeoutMs = 5000;
    void setBusyTimeout(int milliseconds);

    // Copies the database, as one consistent state, into a new file through
    // the engine's online backup: a transaction another process has open is
    // not in the copy, and a write that commits meanwhile makes the copy
    // start again. The copy is written beside `destination` and renamed to it
    // when complete, so `destination` is never a half-written file. Throws
    // DatabaseError.
    void backupTo(const QString &destination) const;

    // The schema as either engine tells it: whether the table exists, and a
    // column's declared type (nullopt when the table has no such column);
    // names compared without regard to case.
    bool hasTable(const QString &table);
    std::optional<QString> columnType(const QString &table, const QString &column);

    // What a statement takes and gives, without running it: how many
    // parameters, its columns' names and their declared types as the engine
    // tells them (empty where it declares none), and whether more text
    // follows the first statement. Throws DatabaseError for a statement the
    // engine refuses.
    struct StatementShape
    {
        bool empty = false;
        bool more = false;
        int parameterCount = 0;
        QStringList names;
        QStringList declaredTypes;
    };
    StatementShape describe(const QString &sql);

    // Holds, until the transaction ends, a lock named by `key` that every
    // program on the database takes the same way: two saves that hand out
    // numbers of one series wait for each other instead of taking the same
    // number. On the file the transaction's write lock already serialises
    // every writer, and this does nothing. Only inside a transaction.
    void lockForNumbering(const QString &key);

    qint64 lastInsertRowId() const;
    int changes() const;

    // The file engine's handle; null on the server.
    sqlite3 *handle() const { return m_handle; }

    // Runs `check` unless it passed under `key` with the schema as it is now,
    // so that a look at the schema (that a table has a text column, say)
    // costs one question to the engine once it has passed: whether the
    // schema changed since. Any schema statement, on this connection or on
    // another one to the file, the rollback of one, and opening the
    // connection again make every check run again. A check that throws is
    // not remembered. Throws DatabaseError when the engine cannot be asked.
    void checkSchemaOnce(const QString &key, const std::function<void()> &check);

    // Where statements worth tracing go: the program's start chooses the
    // trace (its first argument), and whoever builds a statement from stored
    // rules hands it on with trace() before running it. A trace that fails
    // throws, and the work that traced stops. With no trace set, trace()
    // does nothing.
    using Trace = std::function<void(const QString &statement)>;
    void setTrace(Trace trace) { m_trace = std::move(trace); }
    void trace(const QString &statement) const
    {
        if (m_trace)
            m_trace(statement);
    }

private:
    friend class SqlQuery;
    friend class SqlReadTransaction;

    // The statements SqlQuery::prepareKept keeps compiled, by their text.
    struct KeptStatement
    {
        sqlite3_stmt *statement = nullptr;
        bool inUse = false;
    };
    static constexpr int kKeptStatementLimit = 64;
    // The kept statement of `sql`, now in use; null when there is none or
    // another query is using it.
    sqlite3_stmt *takeKeptStatement(const QString &sql);
    // Keeps a statement just compiled, in use; false when it cannot be kept
    // (its text is kept already and in use, or too many are in use).
    bool keepStatement(const QString &sql, sqlite3_stmt *statement);
    // Takes a kept statement back, reset and without its values; false when
    // the connection no longer keeps it (it was closed since), and the
    // query then finalizes it.
    bool giveBackKeptStatement(const QString &sql, sqlite3_stmt *statement);
    void finalizeKeptStatements();
    // Runs a statement that takes no values, kept compiled.
    void executeKept(const QString &sql);
    // How many times the engine has compiled the schema probe again.
    int schemaRecompilations();

    // Runs one statement on the server with `values` bound to $1, $2, ...
    // and returns its result (the caller clears it). A parameter whose type
    // the server cannot tell from the statement (`$1 is null`) is given a
    // type and the statement run again; what was found is kept by the
    // statement's text. Reconnects first when the connection was lost.
    pg_result *runOnServer(const QByteArray &sql, const QList<ServerText::Value> &values);
    // The statement `sql` as the server takes it, translated once per text
    // (the program's statements are a few hundred texts run again and again).
    const ServerText::Statement &serverStatement(const QString &sql);
    void ensureServerConnection();
    void applyServerLockTimeout();

    sqlite3 *m_handle = nullptr;
    pg_conn *m_server = nullptr;
    QString m_serverConnection;
    int m_serverChanges = 0;
    struct ServerPlan
    {
        QByteArray text;
        QList<unsigned> types;
        QList<int> repeats;
    };
    QHash<QByteArray, ServerPlan> m_serverPlans;
    QHash<QString, ServerText::Statement> m_serverStatements;
    Trace m_trace;
    QString m_path;
    int m_busyTimeoutMs = kDefaultBusyTimeoutMs;
    QHash<QString, KeptStatement> m_kept;
    sqlite3_stmt *m_schemaProbe = nullptr;
    // The checks passed, with schemaRecompilations() when they passed.
    QHash<QString, int> m_schemaChecks;
};

// The engine's failure `code` on `handle` as a DatabaseError. The failures a
// user can act on (a database another program holds, a full disk, a folder or
// file that may not be written, a damaged file) are told in Persian words,
// with the engine's text after them; others keep the engine's text.
class DatabaseError;
DatabaseError EngineError(sqlite3 *handle, int code);

// Holds one read of the file across several statements that only read: they
// see one state of the file and take its lock once, not once each (with the
// rollback journal, taking it costs several calls to the system each time).
// Inside a transaction already open it does nothing.
class SqlReadTransaction
{
public:
    explicit SqlReadTransaction(SqlDatabase &database);
    ~SqlReadTransaction();
    SqlReadTransaction(const SqlReadTransaction &) = delete;
    SqlReadTransaction &operator=(const SqlReadTransaction &) = delete;

private:
    SqlDatabase &m_database;
    bool m_begun = false;
};

// Rolls back unless commit() was called: a failure half way through a save
// leaves the file as it was.
class SqlTransaction
{
public:
    explicit SqlTransaction(SqlDatabase &database);
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction &) = delete;
    SqlTransaction &operator=(const SqlTransaction &) = delete;

    void commit();

private:
    SqlDatabase &m_database;
    bool m_done = false;
};
