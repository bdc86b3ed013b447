#pragma once

#include "ChequeDef.h"
#include "ChequePrintInput.h"

#include <QString>

// The four option boxes of the designer that printing reads.
struct ChequeOptions
{
    bool toman = false;
    bool slashes = false;
    bool perforation = false;
    bool noErasure = false;

    // As the designer loads a layout: the stored flags, Toman clear.
    static ChequeOptions Stored(const ChequeDef &layout);
};

// What the designer hands the composer when a host has given it a cheque
// (amount, date yyyymmdd or empty, payee), it has shown it with the layout as
// stored, and the options stand as given:
// - the amount words and the date words as SetTestAmount and SetTestDate make
//   them on a freshly loaded designer (no words for the amount 0; the date
//   words from the layout's date2 flags, the summary dropping the century);
// - the amount-in-words box at its stored width in pixels, in its font;
// - the amount-in-digits box at its stored width, widened to its text when
//   the grouped amount and its end text do not fit (the designer's widening,
//   to the whole pixel that holds the text);
// - the Toman option refused as the designer refuses it: for an amount that
//   is not a whole multiple of 10, and for a Toman text that needs more than
//   two lines of the amount-in-words box. Both throw ChequeError with the
//   designer's message.
// Throws ChequeLayoutError for a layout ValidateLayout refuses, and
// InvalidNumberError for an amount without words, a date DateToWords
// cannot read, or a font text of the two amount boxes that does not read.
ChequePrintInput DesignerPrintInput(const ChequeDef &layout, double amount, const QString &date,
                                    const QString &payee, const ChequeOptions &options);

inline const QString kTomanNeedsWholeTens = QStringLiteral("معادل تومان براي مبلغ زماني عمل ميکند که آخرين رقم مبلغ صفر باشد");
inline const QString kTomanNeedsThreeLines = QStringLiteral("عدد بزرگ بوده و با تبديل به تومان فضاي سه خطي نياز دارد ، تبديل به تومان ممکن نيست");
