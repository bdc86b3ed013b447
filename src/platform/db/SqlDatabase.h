#pragma once

#include <QString>

#include <functional>

struct sqlite3;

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
    sqlite3 *m_handle = nullptr;
    Trace m_trace;
    QString m_path;
    int m_busyTimeoutMs = kDefaultBusyTimeoutMs;
};

// The engine's failure `code` on `handle` as a DatabaseError. The failures a
// user can act on (a database another program holds, a full disk, a folder or
// file that may not be written, a damaged file) are told in Persian words,
// with the engine's text after them; others keep the engine's text.
class DatabaseError;
DatabaseError EngineError(sqlite3 *handle, int code);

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
