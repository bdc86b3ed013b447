#pragma once

#include "texts/IdentityNumbers.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

class SqlDatabase;

// Where a cheque stands in the Sayad system. The issuer registers it (its
// date, amount, payee and reason) before handing it over; the payee confirms
// it against the leaf or rejects it; a confirmed cheque may be transferred to
// a new holder, again and again; in the end the bank clears it or returns it.
// A cheque not yet registered is "issued", or "printed" once the print log has
// it. Each step is kept in sayad_state_log with its date, time, user and note,
// a transfer with the new holder, his ID and the reason.

enum class SayadState { Issued, Printed, Registered, Confirmed, Rejected, Transferred, Cleared, Returned };

// Every state, in the order of the steps.
const QList<SayadState> &SayadStates();

// The stored text of a state (cheque_book.sayad_state, sayad_state_log.state);
// empty for Issued and Printed, which are not stored.
QString SayadStateCode(SayadState state);
// The state as the windows and the printed lists name it.
QString SayadStateName(SayadState state);

// The state of a cheque from its stored Sayad state, its status (a cleared or
// returned cheque is so whatever its Sayad state says) and whether it has been
// printed.
SayadState EffectiveSayadState(const QString &stateCode, const QString &statusCode, bool printed);
// The same of a stored cheque (its columns by name), the print log read for
// whether it has been printed.
SayadState SayadStateOfStored(SqlDatabase &database, const QVariantMap &cheque);

// An SQL expression of the state's code (as SayadStateCode, with 'issued'
// and 'printed') of the cheque_book row aliased `alias`, for the lists'
// filters; the program's own text, never a user's.
QString SayadStateCodeExpression(const QString &alias);
// An SQL expression of the state's name (SayadStateName) of the same row.
QString SayadStateNameExpression(const QString &alias);
// The state a code of that expression names; nothing for an unknown one.
std::optional<SayadState> SayadStateFromFilterCode(const QString &code);
// The code the expression gives for `state`.
QString SayadStateFilterCode(SayadState state);

// The steps that can follow `state`: registered from issued, printed or
// rejected (registered again once mended); confirmed or rejected from
// registered; transferred, cleared or returned from confirmed or transferred.
QList<SayadState> NextSayadStates(SayadState state);

// One step as the user gives it and the log keeps it.
struct SayadStep
{
    SayadState state = SayadState::Registered;
    QString note = {};       // required for a rejection: why the payee rejected it
    QString holderName = {}; // a transfer's new holder
    QString holderId = {};   // his ID, checked as holderIdType
    std::optional<PayeeIdType> holderIdType = {};
    QString reasonCode = {}; // a transfer's reason
};

// The refusal of `step` from `from`, in Persian: a step that cannot follow,
// a rejection without its reason, a transfer without the holder's name, ID
// or reason, with an ID that is not one of its type or a reason the table
// does not hold; empty when it may
// be taken. Reads the transfer's ID as stored into `step`.
QString SayadStepRefusal(SqlDatabase &database, SayadState from, SayadStep &step);

// A row of the history: the step, or the taking away of a registration when
// the registered values were changed (`unregistered`).
struct SayadLogEntry
{
    QString state; // a SayadStateCode, or "unregistered"
    QString date;  // yyyymmdd
    QString time;  // HH:mm:ss
    QString user;
    QString note;
    QString holderName;
    QString holderId;
    QString holderIdType;
    QString reasonCode;
};

inline const QString kUnregisteredLogState = QStringLiteral("unregistered");

// Writes one row of the cheque's Sayad history (the cheque's own state is
// written with the cheque).
void RecordSayadStep(SqlDatabase &database, const QString &chequeId, const SayadLogEntry &entry);

// The cheque's Sayad history, oldest first.
QList<SayadLogEntry> ReadSayadHistory(SqlDatabase &database, const QString &chequeId);
