#pragma once

#include "platform/notify/UserError.h"

#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <optional>

// Money: whole Rials, from the box where an amount is typed to the page it
// is printed on. A double rounds an amount past 2^53 (a 17-digit amount is
// stored one Rial off), so no amount is carried in one.
using Rials = qint64;

// The largest amount the words can spell: 999,999,999,999,999 Rials.
inline constexpr Rials kMaxRials = 999'999'999'999'999;

// A stored amount that is not a whole number of Rials from 0 to kMaxRials.
class StoredAmountError : public UserError
{
public:
    using UserError::UserError;
};

// The whole number `value` holds (a whole number, a real without fraction
// or a text of digits, with its sign); nullopt for anything else, a fraction
// and a number beyond qint64 among them.
std::optional<Rials> WholeRials(const QVariant &value);

// The amount column of a stored cheque as whole Rials. An amount that is not
// a whole number of Rials below 10^15 (a fraction, a negative, one too large
// to be spelt) is never rounded: StoredAmountError names the cheque
// (`chequeName`, as the user knows it) and what is stored.
Rials StoredRials(const QVariant &value, const QString &chequeName);
// The same with a negative amount read too: the receipt prints an amount
// without its sign, so one stored around the program's check still prints.
Rials StoredSignedRials(const QVariant &value, const QString &chequeName);

// A real number (a test amount, an operand of the command line) as whole
// Rials, its sign kept. A fraction, an infinity or a number beyond qint64 has
// no words and throws InvalidNumberError naming it, never rounded; the words
// refuse what is whole but sixteen digits long themselves.
Rials RialsOfReal(double amount);

// The amount of a cheque refused before anything is written: not a whole
// number of Rials from 1 to 999,999,999,999,999; empty when it is one.
QString ChequeAmountRefusal(const QVariant &amount);
