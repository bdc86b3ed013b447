#pragma once

#include "accounts/SayadStates.h"
#include "users/UserRoles.h"

#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

class SqlDatabase;

// The one writer of the issued cheques (cheque_book): the checks before a
// cheque is saved, in their order and with their messages, then its leaf,
// its Sayad fields, its register number, the row written and its status and
// Sayad histories; and the approval of a cheque above its account's ceiling
// (ChequeApproval.h), which a change of its amount, date or payee takes away.
//
// The Sayad rules: a cheque with a Sayad identifier is never a bearer one; a
// digital cheque has a Sayad identifier and no leaf; a cheque is registered
// with its payee's ID and a reason for payment, and the values it was
// registered with are kept beside it (reg_*): changing one of them asks, and
// takes the registration away. No window: a refusal comes back with the column to mend, and a
// question the user must answer is asked through the caller.

// Who saves, and when.
struct IssuedChequeContext
{
    SqlDatabase &database;
    QString user;
    QString today; // yyyymmdd
    // The register number of a new cheque from the numbering rule
    // "cheque_book_id_pay", given the row about to be written. Without it a
    // new cheque keeps the id its row holds.
    std::function<QString(const QVariantMap &row)> registerNumber = {};
    QString time = {}; // HH:mm:ss, kept with a step of the Sayad history
};

// The cheque being saved: every column of cheque_book as edited, the values
// it had when it was read (nothing for a new one), and the note kept with a
// change of its status.
struct IssuedChequeRow
{
    QVariantMap values;
    QVariantMap original;
    bool inserting = true;
    QString statusNote;
    // A step of the cheque in the Sayad system taken with this save; only
    // the steps that can follow its state are taken.
    std::optional<SayadStep> sayadStep = {};
};

// What the save may ask the user on its way.
enum class IssuedChequeQuestion {
    // The cheque is dated in the past (Yes/No); only No stops the save.
    PastDate,
    // Another cheque carries this number (Yes/No); only Yes goes on.
    RepeatedNumber,
    // The payee is «حامل» but the bearer box is not ticked: told, not asked.
    BearerNamedWithoutFlag,
    // A value the cheque was registered in the Sayad system with (amount,
    // date, payee, payee's ID, reason) was changed (Yes/No); Yes takes the
    // registration away, No stops the save.
    RegisteredValueChanged,
};
// Shows `message` and returns whether the save goes on. Without one, every
// question is taken as going on.
using IssuedChequeAsk = std::function<bool(IssuedChequeQuestion question, const QString &message)>;

struct IssuedChequeSaved
{
    bool saved = false;
    // Why it was not saved (empty when an answer stopped it) and the column
    // whose box takes the focus.
    QString refusal;
    QString field;
    // The register number of the saved cheque.
    QString id;
};

// The refusal of a save or a delete by a user whose role does not record
// cheques.
QString RecordingRefusal();

// Checks `cheque` and writes it, completing its values as stored (the bank as
// a number, the leaf, the Sayad fields trimmed, the register number). Runs in
// the caller's transaction; nothing is written when it refuses (a user whose
// role does not record cheques among the refusals), when an
// answer stops it, or before a check fails. The database's and the
// numbering's errors are thrown.
IssuedChequeSaved SaveIssuedCheque(const IssuedChequeContext &context, IssuedChequeRow &cheque,
                                   const IssuedChequeAsk &ask = {});

// The approval of the stored cheque `chequeId` by `user` (who and when),
// replacing any before. Throws UserError when `role` may not approve or the
// cheque is not in the register.
void ApproveCheque(SqlDatabase &database, UserRole role, const QString &user, const QString &today,
                   const QString &chequeId);
