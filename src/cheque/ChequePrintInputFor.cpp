/*
 * Builds the print input for one cheque: it checks the layout, copies the amount, date, payee and
 * options, and gets the amount and date words from ChequeTexts. The amount-in-digits text is
 * measured in its item's measuring font, and the box is widened only when the text is wider than
 * the stored box. The amount-in-words box keeps its stored width and font. When Toman is asked
 * for, the amount must divide by 10 and the Toman text must wrap to at most two lines, or
 * ChequeError is thrown. designerFont and measuringFont turn an item's font text into the QFont
 * that DesignerMetrics measures with.
 */
#include "ChequePrintInputFor.h"

#include "ChequeError.h"
#include "ChequeTexts.h"
#include "DesignerMetrics.h"
#include "ItemFont.h"
#include "WrapToWidth.h"

#include <cmath>

namespace {

// An item's font as the designer shows it: its own font text over the
// designer's Tahoma 8 bold.
ItemFont designerFont(const QString &fontSpec)
{
    // The ItemFont defaults (Tahoma, 8, bold, right) are the base that ParseFontSpec overwrites
    // field by field, so an empty font text keeps them all.
    ItemFont font;
    ParseFontSpec(fontSpec, font);
    return font;
}

QFont measuringFont(const ItemFont &font)
{
    // Only face, size and bold reach the measuring font, since alignment and colour do not change
    // a width.
    return DesignerMetrics::font(font.name, font.size, font.bold);
}

} // namespace

ChequeOptions ChequeOptions::Stored(const ChequeDef &layout)
{
    // Toman always starts false; slashes, perforation and noErasure take havale_visible,
    // perfraj_visible and ghalam_visible, in that order.
    return ChequeOptions{false, layout.havale_visible, layout.perfraj_visible, layout.ghalam_visible};
}

ChequePrintInput ChequePrintInputFor(const ChequeDef &layout, Rials amount, const QString &date, const QString &payee,
                                     const ChequeOptions &options)
{
    // The layout is checked first, so nothing is derived from a layout that would be refused.
    ValidateLayout(layout);
    ChequePrintInput input;
    input.layoutId = layout.id;
    input.amount = amount;
    input.amountWords = ChequeTexts::DesignerAmountWords(amount);
    input.date = date;
    input.dateWords = ChequeTexts::DesignerDateWords(date, layout.date2_summary, layout.date2_roz, layout.date2_mah,
                                                     layout.date2_sal);
    input.payee = payee;
    input.toman = options.toman;
    input.slashes = options.slashes;
    input.perforation = options.perforation;
    input.noErasure = options.noErasure;

    const ItemFont digitsFont = designerFont(layout.item(ChequeItemKind::AmountDigits).font);
    const double digitsText =
        DesignerMetrics::textWidth(measuringFont(digitsFont), ChequeTexts::GroupedAmount(amount) + layout.mablag2_end);
    const int storedDigitsWidth = DesignerMetrics::pixelsOf(layout.item(ChequeItemKind::AmountDigits).width);
    // For example, a text of 83.4 px in a stored 80 px box gives 84, and a text of 79.6 px leaves
    // the box at 80.
    input.amountDigitsWidth = digitsText > storedDigitsWidth ? std::ceil(digitsText) : storedDigitsWidth;

    input.amountWordsFont = designerFont(layout.item(ChequeItemKind::AmountWords).font);
    input.amountWordsWidth = DesignerMetrics::pixelsOf(layout.item(ChequeItemKind::AmountWords).width);

    if (options.toman) {
        // This is checked before any Toman words are made, so an amount such as 12345 Rials is
        // refused at once.
        if (!ChequeTexts::IsTomanConvertible(amount))
            throw ChequeError(kTomanNeedsWholeTens);
        const QString text = ChequeTexts::AmountInWordsText(amount, input.amountWords, true, layout.mablag_end);
        // The text is wrapped at the same width and font that ChequePrintRow::Build breaks it
        // with, so the two-line limit holds for the printed text; three or more lines are refused.
        if (WrapToWidth(text, input.amountWordsWidth, measuringFont(input.amountWordsFont)).lines > 2)
            throw ChequeError(kTomanNeedsThreeLines);
    }
    return input;
}
