#pragma once

#include "ChequeDef.h"
#include "ChequePrintInput.h"

#include <QString>
#include <QtGlobal>

// The four option boxes a cheque prints with.
struct ChequeOptions
{
    bool toman = false;
    bool slashes = false;
    bool perforation = false;
    bool noErasure = false;

    // As the designer loads a layout: the stored flags, Toman clear.
    static ChequeOptions Stored(const ChequeDef &layout);
};

// The print input of one cheque (amount in Rials, date yyyymmdd or empty,
// payee) on `layout` with `options`, as the designer shows it with the layout
// as stored:
// - the amount words and the date words as the designer makes them (no words
//   for the amount 0; the date words from the layout's date2 flags, the
//   summary dropping the century);
// - the amount-in-words box at its stored width in pixels, in its font;
// - the amount-in-digits box at its stored width, widened to its text when
//   the grouped amount and its end text do not fit, to the whole pixel that
//   holds the text; the designer shows the box at this width;
// - the Toman option refused as the designer refuses it: for an amount that
//   is not a whole multiple of 10, and for a Toman text that needs more than
//   two lines of the amount-in-words box. Both throw ChequeError with the
//   designer's message.
// Throws ChequeLayoutError for a layout ValidateLayout refuses, and
// InvalidNumberError for an amount without words, a date DateToWords
// cannot read, or a font text of the two amount boxes that does not read.
ChequePrintInput ChequePrintInputFor(const ChequeDef &layout, Rials amount, const QString &date, const QString &payee,
                                     const ChequeOptions &options);

inline const QString kTomanNeedsWholeTens =
    QStringLiteral("معادل تومان براي مبلغ زماني عمل ميکند که آخرين رقم مبلغ صفر باشد");
inline const QString kTomanNeedsThreeLines =
    QStringLiteral("عدد بزرگ بوده و با تبديل به تومان فضاي سه خطي نياز دارد ، تبديل به تومان ممکن نيست");
