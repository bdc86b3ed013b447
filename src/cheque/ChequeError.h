#pragma once

#include "platform/notify/UserError.h"

// A cheque that cannot be printed for a reason the user can mend: a layout
// that is gone, a printer that is not there, an option the amount does not
// allow.
class ChequeError : public UserError
{
public:
    using UserError::UserError;
};
