#pragma once

#include "platform/notify/UserError.h"

// A backup or a restore that could not be done, in Persian.
class BackupError : public UserError
{
public:
    using UserError::UserError;
};
