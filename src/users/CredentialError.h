#pragma once

#include "platform/notify/UserError.h"

// The remembered credentials could not be kept: a settings or key file that
// cannot be written, or a key file that is not the user's own. The message is
// Persian and says which file.
class CredentialError : public UserError
{
public:
    using UserError::UserError;
};
