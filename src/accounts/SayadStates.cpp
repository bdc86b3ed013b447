/*
 * Maps Sayad states to their stored codes and display names through one table, stateTexts, which
 * every lookup and both SQL expressions walk. A state added there therefore appears everywhere, in
 * the same order. EffectiveSayadState and SayadStateCodeExpression derive a cheque's state by the
 * same precedence: a cleared or returned status first, then the stored Sayad state, then the print
 * log. NextSayadStates and SayadStepRefusal check a step before RecordSayadStep writes it to
 * sayad_state_log, and ReadSayadHistory reads those rows back.
 */
#include "SayadStates.h"

#include "ChequeStatus.h"
#include "SayadReasons.h"

#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"

namespace {

struct StateText
{
    SayadState state;
    QString code; // stored; the filter's code for the two that are not
    QString name;
};

const QList<StateText> &stateTexts()
{
    // The order of these rows is the order SayadStates gives and the order of the name
    // expression's branches.
    static const QList<StateText> texts{
        {SayadState::Issued, u"issued"_qs, u"ثبت نشده"_qs},
        {SayadState::Printed, u"printed"_qs, u"چاپ شده ، ثبت نشده"_qs},
        {SayadState::Registered, u"registered"_qs, u"ثبت شده در صياد"_qs},
        {SayadState::Confirmed, u"confirmed"_qs, u"تاييد گيرنده"_qs},
        {SayadState::Rejected, u"rejected"_qs, u"رد گيرنده"_qs},
        {SayadState::Transferred, u"transferred"_qs, u"انتقال يافته"_qs},
        {SayadState::Cleared, u"cleared"_qs, u"وصول شده"_qs},
        {SayadState::Returned, u"returned"_qs, u"برگشتي"_qs},
    };
    return texts;
}

const StateText &textOf(SayadState state)
{
    for (const StateText &text : stateTexts()) {
        if (text.state == state)
            return text;
    }
    // Not reached for any enum value while every state has a row; it returns the Issued row
    // instead of failing.
    return stateTexts().constFirst();
}

bool stored(SayadState state)
{
    // Issued and Printed are derived from a missing sayad_state and the print log, and are never
    // stored.
    return state != SayadState::Issued && state != SayadState::Printed;
}

} // namespace

const QList<SayadState> &SayadStates()
{
    static const QList<SayadState> states = [] {
        QList<SayadState> all;
        for (const StateText &text : stateTexts())
            all.append(text.state);
        return all;
    }();
    return states;
}

QString SayadStateCode(SayadState state)
{
    return stored(state) ? textOf(state).code : QString();
}

QString SayadStateName(SayadState state)
{
    return textOf(state).name;
}

SayadState EffectiveSayadState(const QString &stateCode, const QString &statusCode, bool printed)
{
    const ChequeStatus status = StatusFromCode(statusCode);
    // The status wins over the Sayad state, so a cleared cheque still marked registered reads as
    // Cleared.
    if (status == ChequeStatus::Cleared)
        return SayadState::Cleared;
    if (status == ChequeStatus::Returned)
        return SayadState::Returned;
    // Only stored states can match, so a stored code "issued", an empty code or an unknown code
    // falls through to the print flag.
    for (const StateText &text : stateTexts()) {
        if (stored(text.state) && text.code == stateCode)
            return text.state;
    }
    return printed ? SayadState::Printed : SayadState::Issued;
}

SayadState SayadStateOfStored(SqlDatabase &database, const QVariantMap &cheque)
{
    SqlQuery printed(database);
    // One print_log row is enough, so the query stops at the first.
    printed.prepare(u"select 1 from print_log where cheque_id = :cheque limit 1"_qs);
    printed.bindValue(u":cheque"_qs, cheque.value(u"id"_qs));
    return EffectiveSayadState(cheque.value(u"sayad_state"_qs).toString(), cheque.value(u"status"_qs).toString(),
                               printed.next());
}

QString SayadStateCodeExpression(const QString &alias)
{
    // Same precedence as EffectiveSayadState, written in SQL. The status values 'cleared' and
    // 'returned' double as the state codes. The alias is spliced into the text, so it must be a
    // plain table name or alias.
    return QStringLiteral("case when %1.status in ('cleared', 'returned') then %1.status "
                          "when %1.sayad_state is not null then %1.sayad_state "
                          "when exists (select 1 from print_log where print_log.cheque_id = %1.id) then 'printed' "
                          "else 'issued' end")
        .arg(alias);
}

QString SayadStateNameExpression(const QString &alias)
{
    QString expression = u"case "_qs + SayadStateCodeExpression(alias);
    for (const StateText &text : stateTexts())
        expression += u" when '"_qs + text.code + u"' then '"_qs + text.name + u'\'';
    return expression + u" end"_qs;
}

std::optional<SayadState> SayadStateFromFilterCode(const QString &code)
{
    for (const StateText &text : stateTexts()) {
        if (text.code == code)
            return text.state;
    }
    return std::nullopt;
}

QString SayadStateFilterCode(SayadState state)
{
    // Unlike SayadStateCode, this gives Issued and Printed their codes, since the filter
    // expression yields them.
    return textOf(state).code;
}

QList<SayadState> NextSayadStates(SayadState state)
{
    switch (state) {
    case SayadState::Issued:
    case SayadState::Printed:
    case SayadState::Rejected:
        return {SayadState::Registered};
    case SayadState::Registered:
        return {SayadState::Confirmed, SayadState::Rejected};
    case SayadState::Confirmed:
    case SayadState::Transferred:
        // Transferred may follow itself, one transfer after another; Cleared and Returned have no
        // successors.
        return {SayadState::Transferred, SayadState::Cleared, SayadState::Returned};
    case SayadState::Cleared:
    case SayadState::Returned:
        break;
    }
    return {};
}

QString SayadStepRefusal(SqlDatabase &database, SayadState from, SayadStep &step)
{
    // Checks run in order and the first failure is returned: the transition itself, then the
    // rejection note, then, for a transfer only, the holder's name, his ID and the reason.
    if (!NextSayadStates(from).contains(step.state))
        return QStringLiteral("چکي که «%1» است را نمي توان «%2» کرد.")
            .arg(SayadStateName(from), SayadStateName(step.state));
    if (step.state == SayadState::Rejected && step.note.trimmed().isEmpty())
        return u"دليل رد چک از سوي گيرنده را در يادداشت بنويسيد."_qs;
    if (step.state != SayadState::Transferred)
        return {};
    if (step.holderName.trimmed().isEmpty())
        return u"نام دارنده تازه چک را وارد کنيد."_qs;
    if (step.holderId.trimmed().isEmpty())
        return u"شناسه دارنده تازه چک را وارد کنيد."_qs;
    try {
        // ReadPayeeId throws IdentityNumberError for an ID that is not valid for its type; step is
        // rewritten with the normalized ID and type only when it succeeds.
        const TypedPayeeId holderId = ReadPayeeId(step.holderId, step.holderIdType);
        step.holderId = holderId.id;
        step.holderIdType = holderId.type;
    } catch (const IdentityNumberError &error) {
        return error.message();
    }
    // An empty code is refused without a query; any other code must exist in sayad_reason, active
    // or not.
    if (step.reasonCode.isEmpty() || !FindSayadReason(database, step.reasonCode))
        return u"بابت انتقال چک را از فهرست بابت هاي صياد انتخاب کنيد."_qs;
    return {};
}

void RecordSayadStep(SqlDatabase &database, const QString &chequeId, const SayadLogEntry &entry)
{
    const auto orNull = [](const QString &text) {
        // Blank text is stored as NULL and other text is stored trimmed; state and date are bound
        // as given.
        return text.trimmed().isEmpty() ? QVariant() : QVariant(text.trimmed());
    };
    SqlQuery query(database);
    query.prepare(u"insert into sayad_state_log (cheque_id, state, state_date, state_time, state_user, note, "
                  u"holder_name, holder_id, holder_id_type, reason_code) values (:cheque, :state, :date, :time, "
                  u":user, :note, :holder, :holder_id, :holder_type, :reason)"_qs);
    query.bindValue(u":cheque"_qs, chequeId);
    query.bindValue(u":state"_qs, entry.state);
    query.bindValue(u":date"_qs, entry.date);
    query.bindValue(u":time"_qs, orNull(entry.time));
    query.bindValue(u":user"_qs, orNull(entry.user));
    query.bindValue(u":note"_qs, orNull(entry.note));
    query.bindValue(u":holder"_qs, orNull(entry.holderName));
    query.bindValue(u":holder_id"_qs, orNull(entry.holderId));
    query.bindValue(u":holder_type"_qs, orNull(entry.holderIdType));
    query.bindValue(u":reason"_qs, orNull(entry.reasonCode));
    query.exec();
}

QList<SayadLogEntry> ReadSayadHistory(SqlDatabase &database, const QString &chequeId)
{
    SqlQuery query(database);
    // NULL columns come back as empty strings, so a blank written by RecordSayadStep reads back as
    // empty; rows come in the order of their ids.
    query.prepare(u"select state, state_date, coalesce(state_time, ''), coalesce(state_user, ''), coalesce(note, ''), "
                  u"coalesce(holder_name, ''), coalesce(holder_id, ''), coalesce(holder_id_type, ''), "
                  u"coalesce(reason_code, '') from sayad_state_log where cheque_id = :cheque order by id"_qs);
    query.bindValue(u":cheque"_qs, chequeId);
    QList<SayadLogEntry> history;
    while (query.next()) {
        SayadLogEntry entry;
        entry.state = query.value(0).toString();
        entry.date = query.value(1).toString();
        entry.time = query.value(2).toString();
        entry.user = query.value(3).toString();
        entry.note = query.value(4).toString();
        entry.holderName = query.value(5).toString();
        entry.holderId = query.value(6).toString();
        entry.holderIdType = query.value(7).toString();
        entry.reasonCode = query.value(8).toString();
        history.append(entry);
    }
    return history;
}
