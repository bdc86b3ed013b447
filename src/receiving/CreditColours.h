#pragma once

#include <QList>
#include <QString>

#include <optional>

class SqlDatabase;

// The colour the Sayad enquiry gives a drawer, from the cheques of his that
// bounced and are not yet settled: white (none), yellow (one, or up to 50
// million Rials), orange (two to four, or up to 200 million), brown (five to
// ten, or up to 500 million), red (more than ten, or more than 500 million).
// The business takes a cheque of a colour up to the worst it accepts without
// a question; a worse one is saved only once the user says so, and his name
// is kept with it.

enum class CreditColour { White, Yellow, Orange, Brown, Red };

// Every colour, best first.
const QList<CreditColour> &CreditColours();
// The stored text (received_cheque.credit_colour): white, yellow, orange,
// brown, red.
QString CreditColourCode(CreditColour colour);
std::optional<CreditColour> CreditColourFromCode(const QString &code);
// «سفيد», «زرد», «نارنجي», «قهوه اي», «قرمز».
QString CreditColourName(CreditColour colour);
// What the colour means, as the help and the question say it.
QString CreditColourMeaning(CreditColour colour);
// The colour itself, as #rrggbb, for a swatch beside its name.
QString CreditColourHex(CreditColour colour);

// The worst colour taken without a question: the parameter
// "worst_accepted_colour" (a stored text as above), yellow when it is not
// set or names no colour.
CreditColour WorstAcceptedColour(SqlDatabase &database);
void setWorstAcceptedColour(SqlDatabase &database, CreditColour colour);
constexpr CreditColour kWorstAcceptedByDefault = CreditColour::Yellow;

// Whether a cheque of `colour` needs the user's word under `worstAccepted`.
bool ColourNeedsAnswer(CreditColour colour, CreditColour worstAccepted);
