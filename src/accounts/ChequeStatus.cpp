/*
 * Keeps one table that pairs each cheque status with its stored code and its Persian name. The
 * status list, the conversions both ways and an SQL case expression are all derived from it, so a
 * row added there reaches every one of them. A status history is written to and read back from
 * cheque_status, one row per change.
 */
#include "ChequeStatus.h"

#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"

namespace {

struct StatusText
{
    ChequeStatus status;
    QString code;
    QString name;
};

const QList<StatusText> &statusTexts()
{
    // The order of these rows is the order ChequeStatuses returns.
    static const QList<StatusText> texts{
        {ChequeStatus::Issued, u"issued"_qs, u"صادر شده"_qs},
        {ChequeStatus::Delivered, u"delivered"_qs, u"تحويل شده"_qs},
        {ChequeStatus::Cleared, u"cleared"_qs, u"وصول شده"_qs},
        {ChequeStatus::Returned, u"returned"_qs, u"برگشتي"_qs},
        {ChequeStatus::Voided, u"voided"_qs, u"باطل شده"_qs},
    };
    return texts;
}

const StatusText &textOf(ChequeStatus status)
{
    for (const StatusText &text : statusTexts()) {
        if (text.status == status)
            return text;
    }
    // A value not in the table falls back to the first row, Issued.
    return statusTexts().constFirst();
}

} // namespace

const QList<ChequeStatus> &ChequeStatuses()
{
    static const QList<ChequeStatus> statuses = [] {
        QList<ChequeStatus> all;
        for (const StatusText &text : statusTexts())
            all.append(text.status);
        return all;
    }();
    return statuses;
}

QString StatusCode(ChequeStatus status)
{
    return textOf(status).code;
}

ChequeStatus StatusFromCode(const QString &code)
{
    for (const StatusText &text : statusTexts()) {
        if (text.code == code)
            return text.status;
    }
    // An unknown, empty or null code reads as Issued.
    return ChequeStatus::Issued;
}

QString StatusName(ChequeStatus status)
{
    return textOf(status).name;
}

QString StatusNameExpression(const QString &codeExpression)
{
    // A null column reads as 'issued', as in StatusFromCode; each row adds one when branch with
    // its code and name as quoted literals.
    QString expression = u"case coalesce("_qs + codeExpression + u", 'issued')"_qs;
    for (const StatusText &text : statusTexts())
        expression += u" when '"_qs + text.code + u"' then '"_qs + text.name + u'\'';
    return expression + u" end"_qs;
}

void RefuseVoidedCheque(const QString &code)
{
    if (StatusFromCode(code) == ChequeStatus::Voided)
        throw VoidedChequeError(u"اين چک باطل شده است و چاپ نمي شود."_qs);
}

void RecordStatusChange(SqlDatabase &database, const QString &chequeId, const StatusChange &change)
{
    SqlQuery query(database);
    query.prepare(u"insert into cheque_status (cheque_id, status, status_date, status_user, note) "
                  u"values (:cheque, :status, :date, :user, :note)"_qs);
    query.bindValue(u":cheque"_qs, chequeId);
    query.bindValue(u":status"_qs, StatusCode(change.status));
    query.bindValue(u":date"_qs, change.date);
    // An empty user and a blank note are stored as null; the note is kept trimmed.
    query.bindValue(u":user"_qs, change.user.isEmpty() ? QVariant() : QVariant(change.user));
    query.bindValue(u":note"_qs, change.note.trimmed().isEmpty() ? QVariant() : QVariant(change.note.trimmed()));
    query.exec();
}

QList<StatusChange> ReadStatusHistory(SqlDatabase &database, const QString &chequeId)
{
    SqlQuery query(database);
    // Ordering by id returns the changes in the order they were inserted; coalesce turns stored
    // nulls back into empty texts.
    query.prepare(u"select status, status_date, coalesce(status_user, ''), coalesce(note, '') from cheque_status "
                  u"where cheque_id = :cheque order by id"_qs);
    query.bindValue(u":cheque"_qs, chequeId);
    QList<StatusChange> history;
    while (query.next()) {
        history.append({StatusFromCode(query.value(0).toString()), query.value(1).toString(), query.value(2).toString(),
                        query.value(3).toString()});
    }
    return history;
}
