#pragma once

#include "platform/notify/UserError.h"
#include "receiving/CreditColours.h"
#include "receiving/ReceivedStates.h"
#include "texts/Rials.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>

class SqlDatabase;

// The one writer of the received cheques (received_cheque), their moves
// (received_cheque_log) and the deposit lists (deposit_slip). No window: a
// refusal of a save comes back with the column to mend, a question is asked
// through the caller, and a move or a deposit that cannot be taken throws
// ReceivedChequeError with its Persian reason, having written nothing.

class ReceivedChequeError : public UserError
{
public:
    using UserError::UserError;
};

// Who writes, and when.
struct ReceivedChequeContext
{
    SqlDatabase &database;
    QString user;
    QString today; // yyyymmdd
    QString time;  // HH:mm:ss, kept with each move
};

// The cheque being saved: every column of received_cheque as edited and the
// values it had when it was read (nothing for a new one).
struct ReceivedChequeRow
{
    QVariantMap values;
    QVariantMap original;
    bool inserting = true;
};

enum class ReceivedChequeQuestion {
    // The drawer's credit colour is worse than the business takes without a
    // question (Yes/No); Yes saves it with the user's name, No stops.
    WorseColour,
};
using ReceivedChequeAsk = std::function<bool(ReceivedChequeQuestion question, const QString &message)>;

struct ReceivedChequeSaved
{
    bool saved = false;
    // Why it was not saved (empty when an answer stopped it) and the column
    // whose box takes the focus.
    QString refusal;
    QString field;
    qint64 id = 0;
};

// Checks `cheque` and writes it, completing its values as stored. In order:
// the drawer's name and, when given, his ID (checked as its type, or as its
// length tells); the bank; the serial or the Sayad identifier (16 digits,
// one received cheque each: a repeat names the cheque that has it); the
// amount; the due date unless undated; the date received; the reason; the
// credit colour (asked when worse than `worstAccepted`; the enquiry's date is
// the day received when not given); the Sayad confirmation (a rejection with
// its reason; the date and user of a change kept). A new cheque gets the next
// register number and comes in hand; an edit never changes where a cheque
// stands, which only a move does. Runs in the caller's transaction.
ReceivedChequeSaved SaveReceivedCheque(const ReceivedChequeContext &context, ReceivedChequeRow &cheque,
                                       CreditColour worstAccepted, const ReceivedChequeAsk &ask = {});

// Whether a stored cheque may be deleted: only one still in hand as it came;
// else the reason, in Persian.
QString ReceivedDeleteRefusal(const QVariantMap &cheque);

// Takes `move` for the cheque `id` (ReceivedMoveRefusal says what is
// refused), writing its new state and a row of its history, in a transaction
// of its own unless the caller has one open.
void MoveReceivedCheque(const ReceivedChequeContext &context, qint64 id, ReceivedMove move);

// Deposits the cheques `ids` together to our account `account` on `date`:
// one deposit list (deposit_slip) and each cheque moved to deposited under
// it, all in one transaction; when one of them cannot be deposited nothing
// is written and the error names it. Returns the deposit list's number.
qint64 DepositReceivedCheques(const ReceivedChequeContext &context, const QList<qint64> &ids, qint64 account,
                              const QString &date, const QString &note = {});

// One row of a cheque's history, oldest first.
struct ReceivedLogEntry
{
    QString status; // a ReceivedStateCode
    QString date;   // yyyymmdd
    QString time;
    QString user;
    QString note;
    qint64 account = 0; // a deposit's account, 0 for none
    qint64 depositId = 0;
    QString returnReason;
    QString holderName;
    QString holderId;
    QString holderIdType;
    QString reasonCode;
};
QList<ReceivedLogEntry> ReadReceivedHistory(SqlDatabase &database, qint64 id);

// The stored columns of the cheque `id`; throws ReceivedChequeError when no
// cheque has it.
QVariantMap ReadReceivedCheque(SqlDatabase &database, qint64 id);
