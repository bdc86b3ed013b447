#pragma once

#include "platform/notify/UserError.h"

// A failure reported by the database engine, with the engine's own text, or
// the data layer's refusal of a use of it. `engineCode` is the file engine's
// primary result code (SQLITE_BUSY, SQLITE_FULL, ...), 0 when the engine did
// not report it; `serverState` is the database server's five-character
// SQLSTATE, empty for the file engine.
class DatabaseError : public UserError
{
public:
    explicit DatabaseError(const QString &message, int engineCode = 0)
        : UserError(message)
        , m_engineCode(engineCode)
    {
    }
    DatabaseError(const QString &message, const QString &serverState)
        : UserError(message)
        , m_serverState(serverState)
    {
    }

    int engineCode() const { return m_engineCode; }
    QString serverState() const { return m_serverState; }
    // Another program held the database longer than the connection waits.
    bool isBusy() const;
    // The engine found the file damaged, or not a database at all.
    bool isDamage() const;
    // A unique key refused the row.
    bool isDuplicateKey() const;
    // The server's connection was lost (restarted, network gone); the next
    // statement connects again.
    bool isConnectionLost() const;
    // The server rolled the transaction back so that another could finish
    // (a deadlock or a serialisation conflict); running it again may pass.
    bool isRetryable() const;

private:
    int m_engineCode = 0;
    QString m_serverState;
};
