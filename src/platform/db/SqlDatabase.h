#pragma once

#include <QString>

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
    void open(const QString &path);
    void close();
    bool isOpen() const { return m_handle != nullptr; }
    QString path() const { return m_path; }

    // Runs statements that take no parameters and return no rows.
    void execute(const QString &sql);

    void beginTransaction();
    void commit();
    void rollback();
    bool inTransaction() const;

    qint64 lastInsertRowId() const;
    int changes() const;

    sqlite3 *handle() const { return m_handle; }

private:
    sqlite3 *m_handle = nullptr;
    QString m_path;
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
