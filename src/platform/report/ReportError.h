#pragma once

#include "platform/notify/UserError.h"

// A report that cannot be loaded, lacks an object the program asks for by
// name, cannot reach its printer or cannot be written to its file.
class ReportError : public UserError
{
public:
    using UserError::UserError;
};
