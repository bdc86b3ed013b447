#include "AccountNames.h"

#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"

QString LeftToRightNumber(const QString &number)
{
    // After a left-to-right mark the digits count as left-to-right letters,
    // and so does a dash between them; neither an isolate nor an embedding
    // keeps 0101-555 in order in the windows' text engine.
    return number.isEmpty() ? number : QChar(0x200E) + number + QChar(0x200E);
}

QList<AccountName> ReadAccountNames(SqlDatabase &database)
{
    SqlQuery query(database);
    query.prepare(u"select a.bank_acc, coalesce(a.descr, ''), coalesce(a.acc_no, ''), coalesce(b.bank_name, '') "
                  u"from bank_acc a left join bank b on b.bank_code = a.bank_code order by a.bank_acc"_qs);
    QList<AccountName> names;
    while (query.next()) {
        QStringList parts{query.value(1).toString(), LeftToRightNumber(query.value(2).toString()),
                          query.value(3).toString()};
        parts.removeAll(QString());
        names.append({query.value(0).toLongLong(), parts.join(u" - "_qs)});
    }
    return names;
}

std::optional<qint64> AccountBank(SqlDatabase &database, qint64 account)
{
    SqlQuery query(database);
    query.prepare(u"select bank_code from bank_acc where bank_acc = :account and bank_code is not null"_qs);
    query.bindValue(u":account"_qs, account);
    return query.next() ? std::optional(query.value(0).toLongLong()) : std::nullopt;
}
