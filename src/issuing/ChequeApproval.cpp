/*
 * Decides whether a role may print a cheque under its account's approval ceiling; a clerk is
 * checked in order by role, ceiling, and whether a stored approval still matches the printed
 * values.
 */
#include "ChequeApproval.h"

#include "platform/db/SqlQuery.h"
#include "texts/AmountDigits.h"

namespace {

const QStringList kApprovedTextColumns = {u"chq_date"_qs, u"vajh"_qs, u"payee_id"_qs, u"payee_id_type"_qs};
const QStringList kApprovedFlagColumns = {u"with_date"_qs, u"hamel"_qs};

QVariantMap storedCheque(SqlDatabase &database, const QString &chequeId)
{
    SqlQuery query(database);
    query.prepare(u"select id, bank_acc, amount, chq_date, with_date, vajh, hamel, payee_id, payee_id_type, "
                  u"approved_user from cheque_book where id = :id"_qs);
    query.bindValue(u":id"_qs, chequeId);
    // No row gives an empty map, which reads as an unapproved cheque without an account.
    return query.next() ? query.record() : QVariantMap();
}

} // namespace

bool KeepsApproval(const QVariantMap &approved, const QVariantMap &values)
{
    // Each column is compared by its own rule: the amount after WholeRials, texts as strings,
    // flags by toInt, so a flag stored as 1 and given as true is unchanged.
    const auto changed = [&](const QString &column, const auto &same) {
        return values.contains(column) && !same(approved.value(column), values.value(column));
    };
    if (changed(u"amount"_qs, [](const QVariant &a, const QVariant &b) { return WholeRials(a) == WholeRials(b); }))
        return false;
    for (const QString &column : kApprovedTextColumns) {
        if (changed(column, [](const QVariant &a, const QVariant &b) { return a.toString() == b.toString(); }))
            return false;
    }
    for (const QString &column : kApprovedFlagColumns) {
        if (changed(column, [](const QVariant &a, const QVariant &b) { return a.toInt() == b.toInt(); }))
            return false;
    }
    return true;
}

std::optional<Rials> ApprovalCeiling(SqlDatabase &database, const QVariant &account)
{
    // A null or empty account has no ceiling, so its cheques are never held back by one.
    if (account.isNull() || account.toString().isEmpty())
        return std::nullopt;
    SqlQuery query(database);
    query.prepare(u"select approval_ceiling from bank_acc where bank_acc = :account"_qs);
    query.bindValue(u":account"_qs, account.toLongLong());
    if (!query.next() || query.value(0).isNull())
        return std::nullopt;
    return WholeRials(query.value(0));
}

QString ChequePrintRefusal(SqlDatabase &database, UserRole role, const QVariantMap &cheque)
{
    if (RoleMay(role, UserAction::PrintAnyCheque))
        return {};
    if (!RoleMay(role, UserAction::PrintUnderCeiling))
        return u"نقش شما چاپ چک را در بر نمي گيرد؛ چاپ را به امضاکننده يا مدير بسپاريد."_qs;
    const std::optional<Rials> ceiling = ApprovalCeiling(database, cheque.value(u"bank_acc"_qs));
    const std::optional<Rials> amount = WholeRials(cheque.value(u"amount"_qs));
    // Example: with a ceiling of 50,000,000, a 40,000,000 cheque prints at once; a 60,000,000 one
    // goes on to the approval test, as does one whose amount WholeRials cannot read.
    if (!ceiling || (amount && *amount <= *ceiling))
        return {};
    const QString id = cheque.value(u"id"_qs).toString();
    // An unsaved cheque has no stored row, so its approved_user is null and an amount above the
    // ceiling is refused.
    const QVariantMap stored = id.isEmpty() ? QVariantMap() : storedCheque(database, id);
    if (!stored.value(u"approved_user"_qs).isNull() && KeepsApproval(stored, cheque))
        return {};
    return AboveCeilingMessage(*ceiling);
}

QString StoredChequePrintRefusal(SqlDatabase &database, UserRole role, const QString &chequeId)
{
    if (RoleMay(role, UserAction::PrintAnyCheque))
        return {};
    // The stored record is compared with itself, so only whether it carries an approval decides.
    return ChequePrintRefusal(database, role, storedCheque(database, chequeId));
}

QString AboveCeilingMessage(Rials ceiling)
{
    return QStringLiteral("مبلغ اين چک از سقف تاييد حساب آن (%1 ريال) بيشتر است و تا امضاکننده آن را تاييد نکند "
                          "چاپ نمي شود. چک را براي تاييد به امضاکننده بسپاريد.")
        .arg(GroupedAmount(ceiling));
}
