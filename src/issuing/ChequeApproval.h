#pragma once

#include "texts/Rials.h"
#include "users/UserRoles.h"

#include <QString>
#include <QVariantMap>

#include <optional>

class SqlDatabase;

// The approval of an issued cheque above its account's ceiling
// (bank_acc.approval_ceiling, whole Rials; none: no ceiling). A signer or an
// administrator approves it (cheque_book.approved_user and approved_date,
// written by ApproveCheque); a change of its amount, its date or its payee
// takes the approval away (SaveIssuedCheque).

// Whether a cheque approved with the values `approved` is still approved with
// `values`: its amount, date and payee (name, bearer flag and ID) are the
// same. A column missing from `values` is taken as unchanged.
bool KeepsApproval(const QVariantMap &approved, const QVariantMap &values);

// The account's ceiling; nothing for an account without one or no account.
std::optional<Rials> ApprovalCeiling(SqlDatabase &database, const QVariant &account);

// Why `role` may not print `cheque`, the values it prints with (its register
// number, empty for one not yet saved, its account, amount, date and payee);
// empty when it may. Whoever may print any cheque prints it; a clerk prints a
// cheque not above its account's ceiling, or one approved whose printed values
// are those it was approved with.
QString ChequePrintRefusal(SqlDatabase &database, UserRole role, const QVariantMap &cheque);
// The same for a cheque of the register as it is stored.
QString StoredChequePrintRefusal(SqlDatabase &database, UserRole role, const QString &chequeId);

// The refusal of a cheque above `ceiling` that is not approved.
QString AboveCeilingMessage(Rials ceiling);
