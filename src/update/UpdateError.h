#pragma once

#include "platform/notify/UserError.h"

// A failure of the online update: the package does not verify, holds unsafe
// names, a schema statement fails, a file cannot be read or written. The
// Persian message says what went wrong; nothing has been replaced by then.
class UpdateError : public UserError
{
public:
    using UserError::UserError;
};
