#pragma once

#include "platform/notify/UserError.h"

// The failure of a text routine given something it cannot read as a number or
// a date.
class InvalidNumberError : public UserError
{
public:
    using UserError::UserError;
};
