#pragma once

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

    // The plain digits of an amount held as a floating-point number: the
    // shortest general decimal form of at most 15 significant digits. A whole
    // amount below 10^15 gives its digits; anything else keeps its sign, point
    // or exponent, which AmountToWords refuses.
    static QString AmountDigits(double amount);

    // The amount line of the receipt page: "مبلغ به حروف (ريال ) : " and the
    // words of the absolute amount, in the receipt's own spelling of one
    // ("يك " with the Arabic kaf). Throws InvalidNumberError like AmountToWords.
    static QString ReceiptAmountText(double amount);

    // The Solar Hijri date (yyyymmdd, yyyy/mm/dd, yymmdd or yy/mm/dd) in words.
    // The flags add the ordinal day suffix, the word "ماه" and the word "سال".
    // A date with one slash, or more than two, is reported with
    // ShowPlainMessage and gives "فرمت اشتباه !!!". Throws InvalidNumberError for a text
    // of another length or with non-digit numbers.
    static QString DateToWords(QStringView date, bool day, bool month, bool year);

    // The name of a Solar Hijri month 1..12; empty for any other number.
    static QString MonthName(int month);
};
