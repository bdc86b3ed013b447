#pragma once

#include "platform/notify/UserError.h"

// A failure reported by the database engine, with the engine's own text, or
// the data layer's refusal of a use of it. `engineCode` is the engine's
// primary result code (SQLITE_BUSY, SQLITE_FULL, ...), 0 when the engine did
// not report it.
class DatabaseError : public UserError
{
public:
    explicit DatabaseError(const QString &message, int engineCode = 0)
        : UserError(message)
        , m_engineCode(engineCode)
    {
    }

    int engineCode() const { return m_engineCode; }
    // Another program held the database longer than the connection waits.
    bool isBusy() const;
    // The engine found the file damaged, or not a database at all.
    bool isDamage() const;

private:
    int m_engineCode = 0;
};
