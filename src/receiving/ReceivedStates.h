#pragma once

#include "texts/IdentityNumbers.h"

#include <QList>
#include <QString>

#include <optional>

class SqlDatabase;

// Where a cheque the business received stands. It comes in hand; it is
// deposited to one of our accounts for collection, and the bank clears it or
// returns it; or it is transferred to a payee of ours (registered in the
// Sayad system, as every transfer is); or it is given back to its drawer. A
// returned cheque may be deposited again or given back. Each move is kept in
// received_cheque_log with its date, time, user and note, and what it needs:
// the account of a deposit, the bank's reason of a return, the payee of a
// transfer with his ID and the reason for payment.

enum class ReceivedState { InHand, Deposited, Cleared, Returned, Transferred, GivenBack };

// Every state, in the order of a cheque's life.
const QList<ReceivedState> &ReceivedStates();
// The stored text (received_cheque.status): in_hand, deposited, cleared,
// returned, transferred, given_back.
QString ReceivedStateCode(ReceivedState state);
// The state a stored text names; nothing for an unknown one.
std::optional<ReceivedState> ReceivedStateFromCode(const QString &code);
// The state as the windows and the printed lists name it.
QString ReceivedStateName(ReceivedState state);
// The move into a state as the window offers it («واگذاري به بانک», ...).
QString ReceivedMoveName(ReceivedState to);
// An SQL expression of the state's name of the status column `column`; the
// program's own text, never a user's.
QString ReceivedStateNameExpression(const QString &column);

// The states a cheque may move into from `from`; none from a cleared,
// transferred or given-back cheque.
QList<ReceivedState> NextReceivedStates(ReceivedState from);

// One move as the user gives it.
struct ReceivedMove
{
    ReceivedState to = ReceivedState::Deposited;
    QString date = {}; // yyyymmdd
    QString note = {};
    std::optional<qint64> account = {}; // a deposit's account (bank_acc)
    QString returnReason = {};          // a return's reason, as the bank gave it
    QString holderName = {};            // a transfer's payee
    QString holderId = {};              // his ID, checked as holderIdType
    std::optional<PayeeIdType> holderIdType = {};
    QString reasonCode = {}; // a transfer's reason for payment
};

// Why `move` cannot be taken by the cheque `cheque` (its stored columns by
// name), in Persian; empty when it may. Refused: a move that cannot follow
// the cheque's state, a date that is no day or falls before the cheque was
// received, a deposit without one of our accounts, a return without the
// bank's reason, a transfer without its payee, his ID (checked as its type
// asks, and read as stored into `move`) or a reason the table holds.
QString ReceivedMoveRefusal(SqlDatabase &database, const QVariantMap &cheque, ReceivedMove &move);
