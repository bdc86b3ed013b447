#pragma once

#include "texts/Rials.h"

#include <QString>

#include <concepts>

// An amount in digits as every list and cheque of the program writes it:
// whole Rials grouped by threes with "," in Latin digits (1,500,000),
// whatever the desktop's locale; a negative amount keeps its sign.
QString GroupedAmount(Rials amount);
// Every other whole number (a literal, a count) is grouped as whole Rials,
// never through the double below.
template <std::integral Whole>
QString GroupedAmount(Whole amount)
{
    return GroupedAmount(Rials(amount));
}
// A number the database gives as a real (a column's sum in a list), rounded
// to the whole.
QString GroupedAmount(double amount);

// The longest amount the words can spell: 999,999,999,999,999 Rials. Every
// box or file that takes an amount refuses a sixteenth digit, so no amount is
// stored that cannot be printed.
inline constexpr int kAmountMaxDigits = 15;
