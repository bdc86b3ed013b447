/*
 * Spells whole amounts and Solar Hijri dates in Persian words, and caps amounts at kMaxRials.
 * amountWords does the spelling for every caller. It pads the digits on the left to whole groups
 * of three and walks the groups from the right. For each group it collects the words, the scale
 * word and the joining "و" in reverse, then turns the list round once at the end. AmountToWords
 * and ReceiptAmountText differ only in the word for the digit 1. DateToWords cuts a date into
 * year, month and day texts by its length and spells the day and the year through AmountToWords.
 */
#include "PersianWords.h"

#include "TextError.h"

#include "platform/notify/PlainMessage.h"

#include <QVarLengthArray>

#include <cmath>

namespace {

constexpr QStringView kUnitWords[10] = {
    u"", u"يک ", u"دو ", u"سه ", u"چهار", u"پنج ", u"شش ", u"هفت ", u"هشت ", u"نه ",
};
constexpr QStringView kTeenWords[10] = {
    u"ده ", u"يازده ", u"دوازده ", u"سيزده ", u"چهارده ", u"پانزده ", u"شانزده ", u"هفده ", u"هجده ", u"نوزده ",
};
constexpr QStringView kTensWords[10] = {
    u"", u"", u"بيست ", u"سي ", u"چهل ", u"پنجاه ", u"شصت ", u"هفتاد", u"هشتاد", u"نود",
};
constexpr QStringView kHundredsWords[10] = {
    u"", u"صد", u"دويست ", u"سيصد", u"چهار صد", u"پانصد", u"ششصد", u"هفتصد", u"هشتصد", u"نهصد",
};
// Scale words by group, counted from the right starting at 1.
constexpr QStringView kScaleWords[6] = {
    u"", u"", u"هزار", u"ميليون ", u"ميليارد", u"تريليارد",
};
constexpr QStringView kAnd = u"و";
// The receipt page spells one with the Arabic kaf.
constexpr QStringView kReceiptOne = u"يك ";

const QString kMonthNames[12] = {
    u"فروردين"_qs, u"ارديبهشت"_qs, u"خرداد"_qs, u"تير"_qs, u"مرداد"_qs, u"شهريور"_qs,
    u"مهر"_qs,     u"آبان"_qs,     u"آذر"_qs,   u"دي"_qs,  u"بهمن"_qs,  u"اسفند"_qs,
};

[[noreturn]] void throwInvalidNumber(QStringView text)
{
    throw InvalidNumberError(QStringLiteral("«%1» عدد معتبر نيست.").arg(text));
}

// A digit's value; a blank counts as zero.
inline int digitValue(QChar c)
{
    // Blanks come from the left padding and from blanks inside the trimmed text, so both read as a
    // zero digit.
    return c == u' ' ? 0 : c.unicode() - u'0';
}

// The words of `input`, with `oneWord` as the units word of the digit 1.
// Pieces are collected last-first, since every step of the rule puts its
// words in front of what is already there.
QString amountWords(QStringView input, QStringView oneWord)
{
    const QStringView text = input.trimmed();
    if (text.isEmpty())
        return {};
    // Only ASCII digits and blanks pass; the error quotes the untrimmed input.
    for (QChar c : text) {
        if (c != u' ' && (c < u'0' || c > u'9'))
            throwInvalidNumber(input);
    }

    // Padding to whole groups: 4 digits give pad 2 and the groups "  1" and "234"; 6 digits give
    // pad 0.
    const qsizetype pad = (3 - text.size() % 3) % 3;
    const qsizetype paddedSize = text.size() + pad;
    const qsizetype groupCount = paddedSize / 3;
    auto charAt = [&](qsizetype paddedIndex) { return paddedIndex < pad ? QChar(u' ') : text[paddedIndex - pad]; };
    auto unitWord = [&](int digit) { return digit == 1 ? oneWord : kUnitWords[digit]; };

    QVarLengthArray<QStringView, 64> reversed; // the result, last piece first
    for (qsizetype k = 1; k <= groupCount; ++k) {
        const qsizetype start = paddedSize - 3 * k;
        const QChar hc = charAt(start), tc = charAt(start + 1), uc = charAt(start + 2);
        // A group of three blanks, which only blanks inside the text can make, adds no words and
        // no scale word; a lone pending "و" is dropped with it.
        if (hc == u' ' && tc == u' ' && uc == u' ') {
            if (reversed.size() == 1 && reversed.front() == kAnd)
                reversed.clear();
            continue;
        }
        const int h = digitValue(hc), t = digitValue(tc), u = digitValue(uc);
        const bool nonZero = h || t || u;
        // Only groups 2 to 5 take a scale word, which covers the fifteen digits of kMaxRials; an
        // all-zero group takes none, so 1000000 gives "يک ميليون " with no "هزار".
        if (nonZero && k >= 2 && k <= 5)
            reversed.append(kScaleWords[k]);

        // For the group 234 this collects "چهار", "و", "سي ", "و", "دويست ", read back as "دويست
        // وسي وچهار".
        QVarLengthArray<QStringView, 6> group; // the group's words, last first
        if (u)
            group.append(unitWord(u));
        if (t && u)
            group.append(kAnd);
        if (t == 0) {
            // With no tens digit, "و" joins hundreds and units directly: 402 gives "چهار صدودو ".
            if (u && h)
                group.append(kAnd);
        } else if (t == 1) {
            // From 10 to 19 the teen word replaces the units word and its "و" gathered above, so
            // 15 gives only "پانزده ".
            group.clear();
            group.append(kTeenWords[u]);
        } else {
            group.append(kTensWords[t]);
        }
        if (h && t)
            group.append(kAnd);
        if (h)
            group.append(kHundredsWords[h]);
        reversed.append(group.constData(), group.size());

        // This "و" stands in front of the group's words and joins it to a higher group still to
        // come. It is added only for a non-zero group, so 1001 gives "يک هزارويک " but 1000 gives
        // "يک هزار".
        if (paddedSize > 3 * k && nonZero)
            reversed.append(kAnd);
    }

    // The pieces are measured first so the result is allocated once, then appended in reverse to
    // restore reading order.
    qsizetype length = 0;
    for (QStringView piece : reversed)
        length += piece.size();
    QString result;
    result.reserve(length);
    for (auto it = reversed.crbegin(); it != reversed.crend(); ++it)
        result.append(*it);
    return result;
}

// A month number as the date text holds it: one or two decimal digits.
int parseMonth(QStringView text)
{
    // Anything but one or two ASCII digits throws, including the empty month text that DateToWords
    // leaves for an unknown length.
    if (text.isEmpty() || text.size() > 2)
        throwInvalidNumber(text);
    int value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            throwInvalidNumber(text);
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

} // namespace

QString PersianWords::AmountToWords(QStringView digits)
{
    return amountWords(digits, kUnitWords[1]);
}

QString PersianWords::AmountDigits(Rials amount)
{
    // The check comes before formatting, so sixteen digits or more throw with the number quoted; a
    // negative amount keeps its "-", which amountWords then refuses.
    if (amount > kMaxRials || amount < -kMaxRials)
        throwInvalidNumber(QString::number(amount));
    return QString::number(amount);
}

QString PersianWords::ReceiptAmountText(Rials amount)
{
    // The absolute value is taken before AmountDigits, so a negative amount prints as its
    // magnitude.
    return u"مبلغ به حروف (ريال ) : "_qs + amountWords(AmountDigits(qAbs(amount)), kReceiptOne);
}

QString PersianWords::MonthName(int month)
{
    return month >= 1 && month <= 12 ? kMonthNames[month - 1] : QString();
}

QString PersianWords::DateToWords(QStringView date, bool day, bool month, bool year)
{
    const qsizetype slashes = date.count(u'/');
    // Zero or two slashes are the only forms accepted; any other count is shown to the user and
    // answered with a text, not an exception.
    if (slashes != 0 && slashes != 2) {
        ShowPlainMessage(u"فرمت تاريخ اشتباه است"_qs);
        return u"فرمت اشتباه !!!"_qs;
    }

    QStringView yearText, monthText, dayText;
    // The length picks the layout: 6 is yymmdd, 8 is yyyymmdd without slashes or yy/mm/dd with
    // them, and 10 is yyyy/mm/dd.
    switch (date.size()) {
    case 6:
        yearText = date.mid(0, 2), monthText = date.mid(2, 2), dayText = date.mid(4, 2);
        break;
    case 8:
        if (slashes == 0)
            yearText = date.mid(0, 4), monthText = date.mid(4, 2), dayText = date.mid(6, 2);
        else
            yearText = date.mid(0, 2), monthText = date.mid(3, 2), dayText = date.mid(6, 2);
        break;
    case 10:
        yearText = date.mid(0, 4), monthText = date.mid(5, 2), dayText = date.mid(8, 2);
        break;
    default:
        break; // an empty month text, refused below
    }

    const int monthNumber = parseMonth(monthText);
    QString daySuffix;
    // Day 30 spells "سي", so it takes " ام"; every other day takes "م" straight after the word, so
    // 05 gives "پنجم".
    if (day)
        daySuffix = dayText == u"30" ? u" ام"_qs : u"م"_qs;

    // A month number outside 1..12 passes parseMonth but gives an empty month name.
    QString result = AmountToWords(dayText).trimmed() + daySuffix + u' ' + MonthName(monthNumber).trimmed();
    if (month)
        result += u" ماه";
    if (year)
        result += u" سال";
    result += u' ' + AmountToWords(yearText).trimmed();

    // These replacements apply to the whole sentence. A year such as 1402 spells "يک هزاروچهار
    // صدودو " and loses its "يک ". A day 03 or 23, spelt with "سهم", becomes "سوم".
    result.replace(u"يک هزار"_qs, u"هزار"_qs);
    result.replace(u"سهم"_qs, u"سوم"_qs);
    return result;
}
