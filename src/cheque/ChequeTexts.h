#pragma once

#include "texts/AmountDigits.h"

#include <QString>

// The texts a cheque shows and prints, built from the cheque's data as the
// designer builds them for its previews and the composer for the paper.
namespace ChequeTexts {

// The no-erasure sentence of the ghalam item.
inline const QString kNoErasureSentence = QStringLiteral("چک فاقد هر گونه قلم خوردگي است");

// The amount grouped by threes with no decimals (the format ",0"): whole
// Rials, "," between the groups, Latin digits, as cheques are filled in.
// A fraction is rounded half away from zero. The lists write amounts the same
// way, so the one routine lives with the texts.
using ::GroupedAmount;

// True exactly when the amount is a whole multiple of 10, so that its Toman
// equivalent is whole.
bool IsTomanConvertible(Rials amount);

// The amount-in-words text before it is broken into lines: the words, then
// " ريال " and the end text; with the Toman equivalent wanted (and the amount
// convertible) the words, " ريال معادل ", the words of a tenth of the amount,
// " تومان " and the end text. The end text loses the blanks at its ends; the
// joined text does not. Throws InvalidNumberError when the Toman words cannot
// be made.
QString AmountInWordsText(Rials amount, const QString &amountWords, bool toman, const QString &endText);

// The amount words a freshly loaded designer holds after a host has given it
// `amount`: empty for 0 (the amount it starts with), else the words of the
// amount's plain digits with the blanks at their ends removed. Throws
// InvalidNumberError for an amount that has no words (a negative amount,
// 10^15 or more).
QString DesignerAmountWords(Rials amount);

// The date in words the designer makes of a date yyyymmdd: empty for an
// empty date; with `summary` from the date without its first two characters
// (the year without its century); the other three flags add the ordinal day,
// "ماه" and "سال". Throws InvalidNumberError like DateToWords.
QString DesignerDateWords(const QString &date, bool summary, bool day, bool month, bool year);

// The number of days of a Solar Hijri month (1 to 12) of a year from 1000 to
// 1999, on the official calendar: 31 for the first six months, 30 for the
// next five, and 29 or 30 for Esfand as the year has it. 0 for any other
// month or year.
int ShamsiMonthLength(int year, int month);

// Refuses a cheque date that cannot be: the date must be empty (an undated
// cheque) or eight digits yyyymmdd of a year from 1000 to 1999, a month from
// 1 to 12 and a day that month has (ShamsiMonthLength). Throws
// InvalidNumberError with a Persian message naming the date and what is
// wrong. Used by cheque-cli and by the designer's date box.
void ValidateChequeDate(const QString &date);

} // namespace ChequeTexts
