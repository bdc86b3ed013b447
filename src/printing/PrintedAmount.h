#pragma once

#include "texts/Rials.h"

#include <QString>

#include <optional>

// An amount of Rials given for printing (a command-line option, a batch
// file's field), already in ASCII digits: whole Rials, digits only, at most
// kAmountMaxDigits of them after any leading zeros, so that its words can be
// spelt. The amount, or nothing when it is not one.
std::optional<Rials> ReadPrintedAmount(const QString &digits);

// For digits too many to spell, the message that says so, naming them as
// typed; an empty text otherwise.
QString AmountTooLargeFault(const QString &digits);
