#pragma once

#include <QHash>
#include <QString>

#include <functional>

struct sqlite3;
struct sqlite3_stmt;
class SqlQuery;

// One connection to an SQLite file. Text crosses the connection as bytes of
// code page 1256, statements included.
class SqlDatabase
{
public:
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
    void close();
    bool isOpen() const { return m_handle != nullptr; }
    QString path() const { return m_path; }

    // Runs statements that take no parameters and return no rows.
    void execute(const QString &sql);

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

    qint64 lastInsertRowId() const;
    int changes() const;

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

    sqlite3 *m_handle = nullptr;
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
