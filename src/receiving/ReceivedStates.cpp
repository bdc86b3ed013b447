/*
 * Maps each received-cheque state to its stored code, its display name and the name of the move
 * into it, all through the single kStates table, and says which moves may follow a state.
 * ReceivedStates, the code and name lookups and the SQL case expression all walk that table, so a
 * row added there reaches each of them in table order. ReceivedMoveRefusal ties these together. It
 * reads the cheque's stored status back through the codes and checks the move against
 * NextReceivedStates and the dates. It then checks what the target state needs, writing the
 * normalised payee ID back into the move.
 */
#include "ReceivedStates.h"

#include "accounts/SayadReasons.h"
#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"
#include "texts/SolarHijri.h"

#include <QVariantMap>

namespace {

// One row per state: its stored code, the name of the state, and the name of the move that leads
// into it.
struct StateText
{
    ReceivedState state;
    const char16_t *code;
    const char16_t *name;
    const char16_t *move;
};

constexpr StateText kStates[] = {
    {ReceivedState::InHand, u"in_hand", u"در صندوق", u"در صندوق"},
    {ReceivedState::Deposited, u"deposited", u"واگذار به بانک", u"واگذاري به بانک"},
    {ReceivedState::Cleared, u"cleared", u"وصول شده", u"وصول"},
    {ReceivedState::Returned, u"returned", u"برگشتي", u"برگشت از بانک"},
    {ReceivedState::Transferred, u"transferred", u"منتقل شده", u"انتقال به ديگري"},
    {ReceivedState::GivenBack, u"given_back", u"عودت شده", u"عودت به صادرکننده"},
};

// Linear search over the table's rows; a value with no row gets the InHand row, so the lookups
// below always return some text.
const StateText &textOf(ReceivedState state)
{
    for (const StateText &text : kStates) {
        if (text.state == state)
            return text;
    }
    return kStates[0];
}

} // namespace

const QList<ReceivedState> &ReceivedStates()
{
    static const QList<ReceivedState> states = [] {
        QList<ReceivedState> all;
        for (const StateText &text : kStates)
            all.append(text.state);
        return all;
    }();
    return states;
}

QString ReceivedStateCode(ReceivedState state)
{
    return QString::fromUtf16(textOf(state).code);
}

// Exact, case-sensitive comparison against each code: "Deposited" or " deposited" gives nothing.
std::optional<ReceivedState> ReceivedStateFromCode(const QString &code)
{
    for (const StateText &text : kStates) {
        if (code == QString::fromUtf16(text.code))
            return text.state;
    }
    return std::nullopt;
}

QString ReceivedStateName(ReceivedState state)
{
    return QString::fromUtf16(textOf(state).name);
}

QString ReceivedMoveName(ReceivedState to)
{
    return QString::fromUtf16(textOf(to).move);
}

// For column "status" this yields "(case status when 'in_hand' then '…' … else '' end)", one
// branch per row; a stored code outside the table shows as an empty name. The column text goes
// into the SQL as given.
QString ReceivedStateNameExpression(const QString &column)
{
    QString expression = u"(case "_qs + column;
    for (const StateText &text : kStates)
        expression +=
            QStringLiteral(" when '%1' then '%2'").arg(QString::fromUtf16(text.code), QString::fromUtf16(text.name));
    return expression + u" else '' end)"_qs;
}

// Cleared, Transferred and GivenBack have no successors, so every move from them is refused.
QList<ReceivedState> NextReceivedStates(ReceivedState from)
{
    switch (from) {
    case ReceivedState::InHand:
        return {ReceivedState::Deposited, ReceivedState::Transferred, ReceivedState::GivenBack};
    case ReceivedState::Deposited:
        return {ReceivedState::Cleared, ReceivedState::Returned};
    case ReceivedState::Returned:
        return {ReceivedState::Deposited, ReceivedState::GivenBack};
    case ReceivedState::Cleared:
    case ReceivedState::Transferred:
    case ReceivedState::GivenBack:
        break;
    }
    return {};
}

QString ReceivedMoveRefusal(SqlDatabase &database, const QVariantMap &cheque, ReceivedMove &move)
{
    // A missing or unknown status is read as InHand, so such a cheque may be deposited,
    // transferred or given back.
    const ReceivedState from =
        ReceivedStateFromCode(cheque.value(u"status"_qs).toString()).value_or(ReceivedState::InHand);
    // Example: a deposited cheque cannot be given back directly, since Deposited allows only
    // Cleared and Returned; it must be returned first.
    if (!NextReceivedStates(from).contains(move.to)) {
        return QStringLiteral("چک در وضعيت «%1» است و «%2» براي آن ممکن نيست.")
            .arg(ReceivedStateName(from), ReceivedMoveName(move.to));
    }
    if (!SolarHijri::IsShamsiDate(move.date))
        return u"تاريخ را به شکل 1405/01/15 وارد کنيد."_qs;
    // An empty received_date skips the date-order check.
    const QString received = cheque.value(u"received_date"_qs).toString();
    // Dates as yyyymmdd compare as the days do.
    if (!received.isEmpty() && move.date < received) {
        return QStringLiteral("تاريخ %1 پيش از دريافت چک (%2) است.")
            .arg(SolarHijri::SlashDate(move.date), SolarHijri::SlashDate(received));
    }
    switch (move.to) {
    case ReceivedState::Deposited: {
        // A deposit is refused unless an account is chosen and a row is read for it from bank_acc
        // with a non-zero count.
        if (!move.account)
            return u"حسابي را که چک به آن واگذار مي شود انتخاب کنيد."_qs;
        SqlQuery query(database);
        query.prepare(u"select count(bank_acc) from bank_acc where bank_acc = :account"_qs);
        query.bindValue(u":account"_qs, *move.account);
        if (!query.next() || query.value(0).toLongLong() == 0)
            return u"حساب انتخاب شده در فهرست حساب هاي بانکي نيست."_qs;
        break;
    }
    case ReceivedState::Returned:
        if (move.returnReason.trimmed().isEmpty())
            return u"دليل برگشت چک را، چنان که بانک اعلام کرده است، وارد کنيد."_qs;
        break;
    case ReceivedState::Transferred: {
        if (move.holderName.trimmed().isEmpty())
            return u"نام کسي را که چک به او منتقل مي شود وارد کنيد."_qs;
        if (move.holderId.trimmed().isEmpty())
            return u"شناسه ملي يا کد ملي گيرنده را وارد کنيد."_qs;
        try {
            // Reading the ID compacts it to Latin digits and settles its type from its length when
            // none was chosen. Both go back into move before the reason is checked, so move is
            // changed even when the reason then refuses it.
            const TypedPayeeId id = ReadPayeeId(move.holderId, move.holderIdType);
            move.holderId = id.id;
            move.holderIdType = id.type;
        } catch (const IdentityNumberError &error) {
            return error.message();
        }
        // Blank and unknown reasons are refused alike; the code must be found by FindSayadReason.
        if (move.reasonCode.trimmed().isEmpty() || !FindSayadReason(database, move.reasonCode))
            return u"بابت انتقال را از فهرست انتخاب کنيد."_qs;
        break;
    }
    case ReceivedState::InHand:
    case ReceivedState::Cleared:
    case ReceivedState::GivenBack:
        break;
    }
    return {};
}
