/*
 * Compares a cheque's current cheque_book values with the copies kept in its reg_ columns at
 * registration, and decides from them what may be printed. RegisteredValue normalizes a value the
 * same way for both sides, and ChangedRegisteredValues lists the columns that differ.
 * PrintableCheque uses these to print the kept values or to refuse. PrintableChequeColumns gives
 * the select list that the map passed to PrintableCheque must come from.
 */
#include "SayadCheque.h"

#include "ChequeStatus.h"

namespace {

QString text(const QVariant &value)
{
    // A null value becomes an empty string and other values are trimmed, so null, "" and "  " all
    // compare equal.
    return value.isNull() ? QString() : value.toString().trimmed();
}

bool sameValue(const QString &column, const QVariant &left, const QVariant &right)
{
    // Amounts compare as whole Rials, so 1500 stored as an integer and as the text "1500" match;
    // two amounts that are both not whole Rials compare equal as empty optionals.
    if (column == u"amount"_qs)
        return WholeRials(left) == WholeRials(right);
    return text(left) == text(right);
}

} // namespace

bool IsDigitalCheque(const QVariantMap &cheque)
{
    return cheque.value(u"cheque_kind"_qs).toString() == u"digital"_qs;
}

const QStringList &RegisteredColumns()
{
    static const QStringList columns{u"amount"_qs,   u"chq_date"_qs,      u"vajh"_qs,
                                     u"payee_id"_qs, u"payee_id_type"_qs, u"reason_code"_qs};
    return columns;
}

QVariant RegisteredValue(const QVariantMap &cheque, const QString &column)
{
    if (column == u"amount"_qs) {
        const std::optional<Rials> rials = WholeRials(cheque.value(column));
        // An amount that is not whole Rials becomes a null QVariant instead of throwing.
        return rials ? QVariant(qint64(*rials)) : QVariant();
    }
    // An undated cheque registers an empty date whatever chq_date holds, as the register shows it.
    if (column == u"chq_date"_qs && cheque.value(u"with_date"_qs).toInt() != 1)
        return u""_qs;
    return text(cheque.value(column));
}

QStringList ChangedRegisteredValues(const QVariantMap &cheque, const QVariantMap &registered)
{
    QStringList changed;
    for (const QString &column : RegisteredColumns()) {
        if (!sameValue(column, RegisteredValue(cheque, column), registered.value(column)))
            changed.append(column);
    }
    return changed;
}

QString RegisteredValueName(const QString &column)
{
    if (column == u"amount"_qs)
        return u"مبلغ"_qs;
    if (column == u"chq_date"_qs)
        return u"تاريخ چک"_qs;
    if (column == u"vajh"_qs)
        return u"در وجه"_qs;
    if (column == u"payee_id"_qs)
        return u"شناسه گيرنده"_qs;
    if (column == u"payee_id_type"_qs)
        return u"نوع شناسه گيرنده"_qs;
    if (column == u"reason_code"_qs)
        return u"بابت"_qs;
    return column;
}

QString PrintableChequeColumns()
{
    QString columns = u"id, status, cheque_kind, sayad_registered, with_date"_qs;
    for (const QString &column : RegisteredColumns())
        columns += u", "_qs + column + u", reg_"_qs + column;
    return columns;
}

PrintableValues PrintableCheque(const QVariantMap &cheque)
{
    RefuseVoidedCheque(cheque.value(u"status"_qs).toString());
    if (IsDigitalCheque(cheque))
        throw ChequeNotPrintableError(u"اين چک ديجيتال است و برگ کاغذي ندارد؛ چاپ نمي شود."_qs);
    const QString name = cheque.value(u"id"_qs).toString();
    const bool registered =
        cheque.value(u"sayad_registered"_qs).toInt() == 1 && !cheque.value(u"reg_amount"_qs).isNull();
    if (!registered) {
        const QVariant amount = cheque.value(u"amount"_qs);
        return {amount.isNull() ? 0 : StoredRials(amount, name), RegisteredValue(cheque, u"chq_date"_qs).toString(),
                cheque.value(u"vajh"_qs).toString()};
    }
    QVariantMap kept;
    for (const QString &column : RegisteredColumns())
        kept.insert(column, cheque.value(u"reg_"_qs + column));
    // Any difference between the current and kept values refuses printing, and the message lists
    // every changed column by its message name.
    if (const QStringList changed = ChangedRegisteredValues(cheque, kept); !changed.isEmpty()) {
        QStringList names;
        for (const QString &column : changed)
            names.append(RegisteredValueName(column));
        throw ChequeNotPrintableError(u"اين چک در سامانه صياد ثبت شده است و "_qs + names.join(u"، "_qs)
                                      + u" آن با آنچه ثبت شده يکي نيست؛ تا با همان مقادير ثبت شده يا پس از ثبت "
                                        u"دوباره در صياد، چاپ نمي شود."_qs);
    }
    // The kept values are printed rather than the current ones; the check above has shown that the
    // two agree once normalized.
    return {StoredRials(kept.value(u"amount"_qs), name), kept.value(u"chq_date"_qs).toString(),
            kept.value(u"vajh"_qs).toString()};
}
