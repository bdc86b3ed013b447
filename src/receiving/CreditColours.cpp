/*
 * Maps each credit colour to its stored code, Persian name, meaning and swatch colour through one
 * table indexed by the enum. It also keeps the worst colour accepted without a question as a
 * stored parameter, read back with a default.
 */
#include "CreditColours.h"

#include "data/Parameters.h"

namespace {

struct ColourText
{
    CreditColour colour;
    const char16_t *code;
    const char16_t *name;
    const char16_t *meaning;
    const char16_t *hex;
};

// The rows must stay in enum order, best to worst, because textOf indexes this table by the enum's
// value.
constexpr ColourText kColours[] = {
    {CreditColour::White, u"white", u"سفيد", u"چک برگشتي رفع سوء اثر نشده ندارد", u"#ffffff"},
    {CreditColour::Yellow, u"yellow", u"زرد", u"يک چک برگشتي، يا تا 50 ميليون ريال تعهد برگشتي", u"#f5d90a"},
    {CreditColour::Orange, u"orange", u"نارنجي", u"دو تا چهار چک برگشتي، يا تا 200 ميليون ريال تعهد برگشتي",
     u"#f08a1c"},
    {CreditColour::Brown, u"brown", u"قهوه اي", u"پنج تا ده چک برگشتي، يا تا 500 ميليون ريال تعهد برگشتي", u"#8b5a2b"},
    {CreditColour::Red, u"red", u"قرمز", u"بيش از ده چک برگشتي، يا بيش از 500 ميليون ريال تعهد برگشتي", u"#d62828"},
};

const ColourText &textOf(CreditColour colour)
{
    return kColours[static_cast<int>(colour)];
}

const QString kParameter = u"worst_accepted_colour"_qs;

} // namespace

const QList<CreditColour> &CreditColours()
{
    static const QList<CreditColour> colours{CreditColour::White, CreditColour::Yellow, CreditColour::Orange,
                                             CreditColour::Brown, CreditColour::Red};
    return colours;
}

QString CreditColourCode(CreditColour colour)
{
    return QString::fromUtf16(textOf(colour).code);
}

std::optional<CreditColour> CreditColourFromCode(const QString &code)
{
    for (const ColourText &text : kColours) {
        // The match is exact and case-sensitive; any other text gives nothing.
        if (code == QString::fromUtf16(text.code))
            return text.colour;
    }
    return std::nullopt;
}

QString CreditColourName(CreditColour colour)
{
    return QString::fromUtf16(textOf(colour).name);
}

QString CreditColourMeaning(CreditColour colour)
{
    return QString::fromUtf16(textOf(colour).meaning);
}

QString CreditColourHex(CreditColour colour)
{
    return QString::fromUtf16(textOf(colour).hex);
}

CreditColour WorstAcceptedColour(SqlDatabase &database)
{
    // Surrounding blanks are trimmed before matching, and a text naming no colour falls back to
    // the default.
    return CreditColourFromCode(ReadParameter(database, kParameter).trimmed()).value_or(kWorstAcceptedByDefault);
}

void setWorstAcceptedColour(SqlDatabase &database, CreditColour colour)
{
    WriteParameter(database, kParameter, CreditColourCode(colour));
}

bool ColourNeedsAnswer(CreditColour colour, CreditColour worstAccepted)
{
    // This relies on the enum running from best to worst. With Yellow accepted, Orange (2 > 1)
    // needs an answer, while White and Yellow do not.
    return static_cast<int>(colour) > static_cast<int>(worstAccepted);
}
