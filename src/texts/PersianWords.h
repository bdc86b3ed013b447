#pragma once

#include "texts/Rials.h"

#include <QString>
#include <QStringView>

// Persian words for amounts and dates, as they are printed on cheques.
// Stateless: every operation is static, and an instance (the data module owns
// one) may be used just as well.
class PersianWords
{
public:
    // The whole amount given as decimal digits (blanks at either end ignored)
    // in Persian words, untrimmed. The joining "و" has no blank on either side.
    // Throws InvalidNumberError for any character other than a digit or a blank.
    static QString AmountToWords(QStringView digits);

    // The plain digits of an amount, with its sign when negative (which
    // AmountToWords refuses). An amount of sixteen digits or more throws
    // InvalidNumberError: the words could spell it, but no cheque holds it.
    static QString AmountDigits(Rials amount);

    // The amount line of the receipt page: "مبلغ به حروف (ريال ) : " and the
    // words of the absolute amount, in the receipt's own spelling of one
    // ("يك " with the Arabic kaf). Throws InvalidNumberError like AmountToWords.
    static QString ReceiptAmountText(Rials amount);

    // The Solar Hijri date (yyyymmdd, yyyy/mm/dd, yymmdd or yy/mm/dd) in words.
    // The flags add the ordinal day suffix, the word "ماه" and the word "سال".
    // A date with one slash, or more than two, is reported with
    // ShowPlainMessage and gives "فرمت اشتباه !!!". Throws InvalidNumberError for a text
    // of another length or with non-digit numbers.
    static QString DateToWords(QStringView date, bool day, bool month, bool year);

    // The name of a Solar Hijri month 1..12; empty for any other number.
    static QString MonthName(int month);
};
