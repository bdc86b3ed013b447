#pragma once

#include "platform/notify/UserError.h"
#include "texts/Rials.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

// An issued cheque as the Sayad system sees it, from its stored values (the
// columns of cheque_book by name): whether it is a digital one, the values it
// is registered with, and what printing it may print.

// A digital cheque (cheque_kind 'digital'): a Sayad identifier and no leaf,
// never printed.
bool IsDigitalCheque(const QVariantMap &cheque);

// The columns whose values a cheque is registered with; each is kept beside
// the cheque as reg_<column> once it is registered.
const QStringList &RegisteredColumns();
// The value of `column` as it is registered and compared: the amount in
// whole Rials, the date empty for an undated cheque, texts trimmed.
QVariant RegisteredValue(const QVariantMap &cheque, const QString &column);
// The registered columns whose values in `cheque` are not those of
// `registered` (a map of the columns, as RegisteredValue gives them).
QStringList ChangedRegisteredValues(const QVariantMap &cheque, const QVariantMap &registered);
// A registered column as a message names it.
QString RegisteredValueName(const QString &column);

class ChequeNotPrintableError : public UserError
{
public:
    using UserError::UserError;
};

// What a stored cheque is printed with.
struct PrintableValues
{
    Rials amount = 0;
    QString date; // yyyymmdd; empty for an undated cheque
    QString payee;
};

// The columns PrintableCheque reads, for a select list of cheque_book.
QString PrintableChequeColumns();

// What `cheque` is printed with: a registered cheque prints what it was
// registered with. Throws ChequeNotPrintableError for a voided or a digital
// cheque and for a registered one whose values are no longer those it was
// registered with, and StoredAmountError for an amount that is not whole
// Rials.
PrintableValues PrintableCheque(const QVariantMap &cheque);
