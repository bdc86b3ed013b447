#pragma once

#include "platform/notify/BidiText.h"
#include "platform/notify/UserError.h"

// A cheque that cannot be printed for a reason the user can mend: a layout
// that is gone, a printer that is not there, an option the amount does not
// allow.
class ChequeError : public UserError
{
public:
    using UserError::UserError;
};

// A layout that cannot be printed as it stands: a size or a place that is not
// a finite number, a size that is not positive or is beyond reason, a font
// size outside what prints. The message names the item, its column and the
// value.
class ChequeLayoutError : public ChequeError
{
public:
    using ChequeError::ChequeError;
};

// The message of an issued cheque id with no cheque_book row.
inline QString IssuedChequeMissingMessage(const QString &id)
{
    return QStringLiteral("چکي با شماره %1 در دفتر چک‌هاي صادر شده نيست.")
        .arg(Isolated(id));
}
