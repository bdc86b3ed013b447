/*
 * Turns a layout and a print input into the seven texts of the template's single data row. Columns
 * and values list the fields in the same order, so a new field must go into both at the same
 * position.
 */
#include "ChequePrintRow.h"

#include "ChequeDef.h"
#include "ChequePrintInput.h"
#include "ChequeTexts.h"
#include "DesignerMetrics.h"
#include "WrapToWidth.h"

#include "texts/SolarHijri.h"

const QStringList &ChequePrintRow::Columns()
{
    // The list is built once and returned by reference.
    static const QStringList columns = {u"chq_date"_qs, u"amount"_qs,     u"vajh_str"_qs, u"amt_str"_qs,
                                        u"date_str"_qs, u"ghalam_str"_qs, u"perfraj"_qs};
    return columns;
}

QStringList ChequePrintRow::values() const
{
    return {chq_date, amount, vajh_str, amt_str, date_str, ghalam_str, perfraj};
}

ChequePrintRow ChequePrintRow::Build(const ChequeDef &layout, const ChequePrintInput &input)
{
    const QString grouped = ChequeTexts::GroupedAmount(input.amount);
    const QFont wordsFont =
        DesignerMetrics::font(input.amountWordsFont.name, input.amountWordsFont.size, input.amountWordsFont.bold);
    // Whether the Toman words appear follows input.toman; an amount that does not divide by 10
    // gets the plain Rials text.
    const QString words =
        ChequeTexts::AmountInWordsText(input.amount, input.amountWords, input.toman, layout.mablag_end);

    ChequePrintRow row;
    row.chq_date = SolarHijri::SlashDate(input.date);
    row.amount = grouped + layout.mablag2_end;
    row.vajh_str = input.payee + layout.vajh_end;
    // Uses the width and font that ChequePrintInputFor checked the Toman text against, so the
    // lines match what was accepted.
    row.amt_str = WrapToWidth(words, input.amountWordsWidth, wordsFont).text;
    row.date_str = input.dateWords;
    // The row holds the sentence whatever input.noErasure is.
    row.ghalam_str = ChequeTexts::kNoErasureSentence;
    row.perfraj = grouped + layout.perfraj_end;
    return row;
}
