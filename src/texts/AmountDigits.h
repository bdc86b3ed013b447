#pragma once

#include "texts/Rials.h"

#include <QString>

// An amount in digits as every list and cheque of the program writes it:
// whole Rials grouped by threes with "," in Latin digits (1,500,000),
// whatever the desktop's locale; a negative amount keeps its sign.
QString GroupedAmount(Rials amount);
// A number of a list that is not a cheque's amount (a count, a column's sum
// as the database adds it), rounded to the whole.
QString GroupedAmount(double amount);

// The longest amount the words can spell: 999,999,999,999,999 Rials. Every
// box or file that takes an amount refuses a sixteenth digit, so no amount is
// stored that cannot be printed.
inline constexpr int kAmountMaxDigits = 15;
