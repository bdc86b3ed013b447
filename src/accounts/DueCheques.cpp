#include "DueCheques.h"

#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"
#include "texts/AmountDigits.h"
#include "texts/StoM.h"

DueList ReadDueCheques(SqlDatabase &database, const QDate &today, int days)
{
    DueList list;
    list.from = TStoM::ShamsiFromDate(today);
    list.to = TStoM::ShamsiFromDate(today.addDays(std::max(days, 1) - 1));
    // Date texts yyyymmdd compare as the dates do.
    SqlQuery query(database);
    query.prepare(u"select c.id, coalesce(c.perfix, ''), coalesce(c.chq_no, ''), c.chq_date, c.amount, "
                  u"coalesce(c.vajh, ''), coalesce(b.bank_name, '') "
                  u"from cheque_book c left join bank b on b.bank_code = c.bank_id "
                  u"where c.with_date = 1 and c.chq_date between :from and :to "
                  u"and coalesce(c.status, 'issued') not in ('voided', 'cleared') "
                  u"order by c.chq_date, c.id"_qs);
    query.bindValue(u":from"_qs, list.from);
    query.bindValue(u":to"_qs, list.to);
    while (query.next()) {
        DueCheque cheque;
        cheque.id = query.value(0).toString();
        const QString prefix = query.value(1).toString();
        cheque.chequeNo = prefix.isEmpty() ? query.value(2).toString() : prefix + u'/' + query.value(2).toString();
        cheque.date = query.value(3).toString();
        cheque.amount = query.value(4).toDouble();
        cheque.payee = query.value(5).toString();
        cheque.bank = query.value(6).toString();
        list.total += cheque.amount;
        list.cheques.append(cheque);
    }
    return list;
}

QString DueNotice(const DueList &list)
{
    const QString range = TStoM::SlashDate(list.from) + u" تا "_qs + TStoM::SlashDate(list.to);
    if (list.cheques.isEmpty())
        return u"از "_qs + range + u" چکي سررسيد نمي شود."_qs;
    return QString::number(list.cheques.size()) + u" چک به مبلغ "_qs + GroupedAmount(list.total) + u" ريال از "_qs
           + range + u" سررسيد مي شود."_qs;
}
