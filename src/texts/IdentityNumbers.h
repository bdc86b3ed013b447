#pragma once

#include "platform/notify/UserError.h"

#include <QList>
#include <QString>

#include <optional>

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

// Who a payee's ID belongs to: a person (the 10-digit national code), a legal
// entity (the 11-digit national ID) or a foreign national (the 12-digit
// comprehensive code given to foreign nationals, which carries no check digit
// the program knows: its length and digits are what is checked).
enum class PayeeIdType { Natural, Legal, Foreign };

// Every type, in the order the windows list them.
const QList<PayeeIdType> &PayeeIdTypes();
// The stored text of a type (cheque_book.payee_id_type): natural, legal,
// foreign.
QString PayeeIdTypeCode(PayeeIdType type);
// The type a stored text names; nothing for a null, empty or unknown one.
std::optional<PayeeIdType> PayeeIdTypeFromCode(const QString &code);
// The type as the windows and the printed pages name it.
QString PayeeIdTypeName(PayeeIdType type);
// The type an ID's length tells (10, 11 or 12 digits, read as CompactDigits
// reads them); nothing for any other length.
std::optional<PayeeIdType> RecognisedPayeeIdType(const QString &text);
// The ID checked as an ID of `type`, as it is stored.
QString CheckedPayeeId(const QString &text, PayeeIdType type);

// A payee's ID as typed, with its type: checked as `type` when one is given,
// else as the type its length tells; an ID of no such length is refused with
// a message that names the three kinds.
struct TypedPayeeId
{
    QString id;
    PayeeIdType type = PayeeIdType::Natural;
};
TypedPayeeId ReadPayeeId(const QString &text, std::optional<PayeeIdType> type = std::nullopt);

// A Sheba (Iranian IBAN): "IR" and 24 digits whose check digits (the two
// after "IR") make the whole, read as ISO 13616 asks, 1 modulo 97.
QString CheckedSheba(const QString &text);

// The Sayad identifier of a cheque leaf: 16 digits.
QString CheckedSayadId(const QString &text);

// `text` with Persian and Arabic-Indic digits as ASCII digits and without
// blanks and dashes.
QString CompactDigits(const QString &text);
