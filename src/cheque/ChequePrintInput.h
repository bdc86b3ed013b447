#pragma once

#include "ItemFont.h"

#include "texts/Rials.h"

#include <QString>

// The longest payee a cheque is printed and logged with, in characters: two
// full lines of the widest payee box and more, and short enough that a file
// cannot fill the log with one line.
inline constexpr int kPayeeMaxLength = 200;

// Everything the composer takes when one cheque is printed, as
// ChequePrintInputFor builds it and the designer shows it. The layout itself
// is read again by its id; moves and font changes made in the designer and
// not yet saved reach the paper only through the two widths and the font
// given here.
struct ChequePrintInput
{
    int layoutId = 0;    // DefinitionId
    Rials amount = 0;    // TestAmount
    QString amountWords; // AmountWords, as SetTestAmount left them
    QString date;        // TestDate: yyyymmdd, empty for an undated cheque
    QString dateWords;   // DateWords
    QString payee;       // TestPayee

    // The option boxes as they stand on the screen, not the stored flags.
    bool toman = false;       // "معادل به تومان"
    bool slashes = false;     // "حواله کرد"
    bool perforation = false; // "پرفراژ ديده شود"
    bool noErasure = false;   // "فاقد قلم خوردگي"

    // On-screen widths in designer pixels: the amount in digits (AmtNum, which
    // the designer may have widened to its text) and the amount in words
    // (AmtStr), whose font (name, size, bold) measures the line breaks.
    double amountDigitsWidth = 0.0;
    double amountWordsWidth = 0.0;
    ItemFont amountWordsFont;
};
