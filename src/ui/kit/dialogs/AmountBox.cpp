/*
 * Sets up line edits for entering whole Rial amounts and reads them back. MakeAmountBox puts a
 * regex validator on the box that accepts only digits and grouping marks. AmountInBox turns the
 * text into digits with CompactDigits, strips the "," and Arabic thousands marks, and parses an
 * integer.
 */
#include "AmountBox.h"

#include "texts/AmountDigits.h"
#include "texts/IdentityNumbers.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

// Digits (Latin, Persian, Arabic-Indic) with grouping marks anywhere
// between them, at most kAmountMaxDigits digits.
QRegularExpression amountPattern()
{
    static const QString digit = u"[0-9\u06F0-\u06F9\u0660-\u0669]"_qs;
    static const QString grouping = u"[,\u066C]*"_qs;
    // Each digit may be followed by any number of grouping marks, and the count is capped.
    // "1,250,000" passes as seven digits.
    return QRegularExpression(grouping + u"(?:"_qs + digit + grouping + u"){0,"_qs + QString::number(kAmountMaxDigits)
                              + u'}');
}

} // namespace

void MakeAmountBox(QLineEdit *box)
{
    box->setLayoutDirection(Qt::LeftToRight);
    box->setAlignment(Qt::AlignCenter);
    // The validator is parented to the box and is deleted with it.
    box->setValidator(new QRegularExpressionValidator(amountPattern(), box));
}

std::optional<Rials> AmountInBox(const QString &text)
{
    QString digits = CompactDigits(text);
    digits.remove(u',').remove(u'\u066C');
    if (digits.isEmpty())
        return std::nullopt;
    bool whole = false;
    const Rials amount = digits.toLongLong(&whole);
    // A parse that fails, such as a number too large for a long long, gives nullopt instead of a
    // partial number.
    return whole ? std::optional(amount) : std::nullopt;
}
