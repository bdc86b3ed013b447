#pragma once

#include "platform/notify/UserError.h"

// A failure reported by the database engine, with the engine's own text.
class DatabaseError : public UserError
{
public:
    using UserError::UserError;
};
