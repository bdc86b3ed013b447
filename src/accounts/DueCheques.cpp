#include "DueCheques.h"

#include "IssuedChequeList.h"

#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"
#include "texts/AmountDigits.h"
#include "texts/SolarHijri.h"

DueDays DueDaysFrom(const QDate &today, int days)
{
    return {SolarHijri::ShamsiFromDate(today), SolarHijri::ShamsiFromDate(today.addDays(std::max(days, 1) - 1))};
}

QString DueCondition()
{
    // Date texts yyyymmdd compare as the dates do.
    return u"cheque_book.with_date = 1 and cheque_book.chq_date between :due_from and :due_to "
           u"and coalesce(cheque_book.status, 'issued') not in ('voided', 'cleared')"_qs;
}

DueList ReadDueCheques(SqlDatabase &database, const QDate &today, int days)
{
    DueList list;
    const DueDays range = DueDaysFrom(today, days);
    list.from = range.from;
    list.to = range.to;
    SqlQuery query(database);
    query.prepare(u"select cheque_book.id, coalesce(cheque_book.perfix, ''), coalesce(cheque_book.chq_no, ''), "
                  u"cheque_book.chq_date, cheque_book.amount, coalesce(cheque_book.vajh, ''), "
                  u"coalesce(bank.bank_name, '') "
                  u"from cheque_book left join bank on bank.bank_code = cheque_book.bank_id where "_qs
                  + DueCondition() + u" order by cheque_book.chq_date, cheque_book.id"_qs);
    query.bindValue(u":due_from"_qs, list.from);
    query.bindValue(u":due_to"_qs, list.to);
    while (query.next()) {
        DueCheque cheque;
        cheque.id = query.value(0).toString();
        cheque.chequeNo = ChequeSerial(query.value(1).toString(), query.value(2).toString());
        cheque.date = query.value(3).toString();
        cheque.amount = StoredRials(query.value(4), cheque.id);
        cheque.payee = query.value(5).toString();
        cheque.bank = query.value(6).toString();
        list.total += cheque.amount;
        list.cheques.append(cheque);
    }
    return list;
}

QString DueNotice(const DueList &list)
{
    const QString range = SolarHijri::SlashDate(list.from) + u" تا "_qs + SolarHijri::SlashDate(list.to);
    if (list.cheques.isEmpty())
        return u"از "_qs + range + u" چکي سررسيد نمي شود."_qs;
    return QString::number(list.cheques.size()) + u" چک به مبلغ "_qs + GroupedAmount(list.total) + u" ريال از "_qs
        + range + u" سررسيد مي شود."_qs;
}
