#pragma once

#include "platform/notify/UserError.h"

// A report that cannot be loaded, lacks an object the program asks for by
// name, or cannot reach its printer.
class ReportError : public UserError
{
public:
    using UserError::UserError;
};
