/*
 * Checks Iranian identity numbers: national codes, legal-entity IDs, foreign nationals' codes,
 * Sheba account numbers and Sayad cheque IDs. Every check first runs the text through
 * CompactDigits, so Persian or Arabic-Indic digits, spaces, hyphens and zero-width non-joiners are
 * accepted, and it returns the compacted form. Any failure throws IdentityNumberError with a
 * Persian message. The payee-ID functions tie a PayeeIdType to its stored code, its name and its
 * check. ReadPayeeId picks the type from the length when the caller gives none.
 */
#include "IdentityNumbers.h"

#include "platform/notify/BidiText.h"

#include <algorithm>
#include <array>

namespace {

// An empty text is not all digits.
bool allDigits(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool allEqual(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [&](QChar c) { return c == text.front(); });
}

// The caller has already checked that text[at] is an ASCII digit.
int digit(const QString &text, int at)
{
    return text[at].unicode() - u'0';
}

} // namespace

// Persian (U+06F0–U+06F9) and Arabic-Indic (U+0660–U+0669) digits become Latin ones, and
// whitespace, '-' and U+200C are dropped. Any other character stays, so the digit checks refuse
// it.
QString CompactDigits(const QString &text)
{
    QString compact;
    compact.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (code >= 0x06F0 && code <= 0x06F9)
            compact.append(QChar(u'0' + (code - 0x06F0)));
        else if (code >= 0x0660 && code <= 0x0669)
            compact.append(QChar(u'0' + (code - 0x0660)));
        else if (!c.isSpace() && c != u'-' && code != 0x200C)
            compact.append(c);
    }
    return compact;
}

QString CheckedNationalCode(const QString &text)
{
    const QString code = CompactDigits(text);
    if (code.size() != 10 || !allDigits(code))
        throw IdentityNumberError(u"کد ملي بايد ده رقم باشد."_qs);
    // Ten equal digits can pass the check digit, as 1111111111 does (sum 54, remainder 10, check
    // 1), so they are refused first.
    if (allEqual(code))
        throw IdentityNumberError(QStringLiteral("کد ملي «%1» معتبر نيست.").arg(Isolated(code)));
    int sum = 0;
    for (int i = 0; i < 9; ++i)
        sum += digit(code, i) * (10 - i);
    const int remainder = sum % 11;
    // Weights run from 10 down to 2. For example, 123456789 sums to 210, which leaves remainder 1
    // and check 1, so 1234567891 passes.
    const int check = remainder < 2 ? remainder : 11 - remainder;
    if (digit(code, 9) != check)
        throw IdentityNumberError(QStringLiteral("رقم کنترل کد ملي «%1» درست نيست.").arg(Isolated(code)));
    return code;
}

QString CheckedLegalEntityId(const QString &text)
{
    const QString id = CompactDigits(text);
    if (id.size() != 11 || !allDigits(id))
        throw IdentityNumberError(u"شناسه ملي اشخاص حقوقي بايد يازده رقم باشد."_qs);
    if (allEqual(id))
        throw IdentityNumberError(QStringLiteral("شناسه ملي «%1» معتبر نيست.").arg(Isolated(id)));
    static constexpr std::array<int, 10> weights{29, 27, 23, 19, 17, 29, 27, 23, 19, 17};
    // Each of the first ten digits is raised by the tenth digit plus 2 before weighting, and a sum
    // leaving 10 over 11 counts as check 0. For example, 1000000000 gives added 2, sum 489 and
    // remainder 5, so 10000000005 passes.
    const int added = digit(id, 9) + 2;
    int sum = 0;
    for (int i = 0; i < 10; ++i)
        sum += (digit(id, i) + added) * weights[size_t(i)];
    int check = sum % 11;
    if (check == 10)
        check = 0;
    if (digit(id, 10) != check)
        throw IdentityNumberError(QStringLiteral("رقم کنترل شناسه ملي «%1» درست نيست.").arg(Isolated(id)));
    return id;
}

// Picks the check by compacted length alone; twelve digits are refused here, unlike the typed
// overload below.
QString CheckedPayeeId(const QString &text)
{
    const QString id = CompactDigits(text);
    if (id.size() == 10)
        return CheckedNationalCode(id);
    if (id.size() == 11)
        return CheckedLegalEntityId(id);
    throw IdentityNumberError(u"شناسه گيرنده بايد کد ملي ده رقمي شخص حقيقي يا شناسه ملي يازده رقمي شخص حقوقي باشد."_qs);
}

const QList<PayeeIdType> &PayeeIdTypes()
{
    static const QList<PayeeIdType> types{PayeeIdType::Natural, PayeeIdType::Legal, PayeeIdType::Foreign};
    return types;
}

QString PayeeIdTypeCode(PayeeIdType type)
{
    switch (type) {
    case PayeeIdType::Natural:
        return u"natural"_qs;
    case PayeeIdType::Legal:
        return u"legal"_qs;
    case PayeeIdType::Foreign:
        return u"foreign"_qs;
    }
    return {};
}

std::optional<PayeeIdType> PayeeIdTypeFromCode(const QString &code)
{
    for (const PayeeIdType type : PayeeIdTypes()) {
        if (PayeeIdTypeCode(type) == code)
            return type;
    }
    return std::nullopt;
}

QString PayeeIdTypeName(PayeeIdType type)
{
    switch (type) {
    case PayeeIdType::Natural:
        return u"شخص حقيقي"_qs;
    case PayeeIdType::Legal:
        return u"شخص حقوقي"_qs;
    case PayeeIdType::Foreign:
        return u"اتباع خارجي"_qs;
    }
    return {};
}

// Length only: the digits themselves are checked later by CheckedPayeeId.
std::optional<PayeeIdType> RecognisedPayeeIdType(const QString &text)
{
    switch (CompactDigits(text).size()) {
    case 10:
        return PayeeIdType::Natural;
    case 11:
        return PayeeIdType::Legal;
    case 12:
        return PayeeIdType::Foreign;
    default:
        return std::nullopt;
    }
}

QString CheckedPayeeId(const QString &text, PayeeIdType type)
{
    switch (type) {
    case PayeeIdType::Natural:
        return CheckedNationalCode(text);
    case PayeeIdType::Legal:
        return CheckedLegalEntityId(text);
    case PayeeIdType::Foreign:
        break;
    }
    // A foreign code is checked only for being twelve digits; it has no check digit.
    const QString code = CompactDigits(text);
    if (code.size() != 12 || !allDigits(code))
        throw IdentityNumberError(u"کد فراگير اتباع خارجي بايد دوازده رقم باشد."_qs);
    return code;
}

TypedPayeeId ReadPayeeId(const QString &text, std::optional<PayeeIdType> type)
{
    // A given type wins over the length, so ten digits typed as Legal are refused for not being
    // eleven.
    if (!type)
        type = RecognisedPayeeIdType(text);
    if (!type)
        throw IdentityNumberError(u"شناسه گيرنده بايد کد ملي ده رقمي شخص حقيقي، شناسه ملي يازده رقمي شخص حقوقي "
                                  u"يا کد فراگير دوازده رقمي اتباع خارجي باشد."_qs);
    return {CheckedPayeeId(text, *type), *type};
}

QString CheckedSheba(const QString &text)
{
    // Upper-cased, so a lower-case "ir" is accepted.
    const QString sheba = CompactDigits(text).toUpper();
    if (sheba.size() != 26 || !sheba.startsWith(u"IR"_qs) || !allDigits(sheba.mid(2)))
        throw IdentityNumberError(u"شماره شبا بايد با "_qs + Isolated(u"IR"_qs)
                                  + u" شروع شود و پس از آن ۲۴ رقم داشته باشد."_qs);
    // The country and check digits go to the end, each letter becomes its
    // number (A = 10, ..., I = 18, R = 27), and the whole must leave 1 over 97.
    const QString rearranged = sheba.mid(4) + u"1827"_qs + sheba.mid(2, 2);
    // Taking the remainder after each digit keeps the 26-digit number within an int.
    int remainder = 0;
    for (const QChar c : rearranged)
        remainder = (remainder * 10 + (c.unicode() - u'0')) % 97;
    if (remainder != 1)
        throw IdentityNumberError(QStringLiteral("رقم هاي کنترل شماره شبا «%1» درست نيستند.").arg(Isolated(sheba)));
    return sheba;
}

QString CheckedSayadId(const QString &text)
{
    // Only the length and the digits are checked.
    const QString id = CompactDigits(text);
    if (id.size() != 16 || !allDigits(id))
        throw IdentityNumberError(u"شناسه صياد چک بايد شانزده رقم باشد."_qs);
    return id;
}
