#pragma once

#include <QString>

// An amount in digits as every list and cheque of the program writes it:
// whole Rials grouped by threes with "," in Latin digits (1,500,000),
// whatever the desktop's locale; a negative amount keeps its sign.
QString GroupedAmount(double amount);
