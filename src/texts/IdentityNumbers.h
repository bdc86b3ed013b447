#pragma once

#include "platform/notify/UserError.h"

#include <QString>

// The identifiers a cheque carries since the Sayad system, read as a user
// types them: Persian and Arabic-Indic digits count as digits, blanks and
// dashes between the groups are dropped. Each returns the identifier as it is
// stored (ASCII digits, "IR" in capitals) or throws IdentityNumberError with
// a Persian message that says what is wrong.

class IdentityNumberError : public UserError
{
public:
    using UserError::UserError;
};

// A person's national code: 10 digits, the last a check digit (the sum of
// the first nine weighted 10 down to 2, modulo 11: below 2 the check digit
// is that remainder, otherwise 11 less it). Ten equal digits are no code.
QString CheckedNationalCode(const QString &text);

// A legal entity's national ID: 11 digits, the last a check digit (each of the
// first ten plus the tenth digit plus 2, weighted 29 27 23 19 17 29 27 23 19
// 17, summed, modulo 11, 10 counting as 0). Eleven equal digits are no ID.
QString CheckedLegalEntityId(const QString &text);

// The payee's ID on a cheque: a national code (10 digits) or a legal
// entity's national ID (11 digits).
QString CheckedPayeeId(const QString &text);

// A Sheba (Iranian IBAN): "IR" and 24 digits whose check digits (the two
// after "IR") make the whole, read as ISO 13616 asks, 1 modulo 97.
QString CheckedSheba(const QString &text);

// The Sayad identifier of a cheque leaf: 16 digits.
QString CheckedSayadId(const QString &text);

// `text` with Persian and Arabic-Indic digits as ASCII digits and without
// blanks and dashes.
QString CompactDigits(const QString &text);
