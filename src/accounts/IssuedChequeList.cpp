/*
 * Reads the issued cheque register from cheque_book, left-joined to bank, into an
 * IssuedChequeList. It can narrow the list to one status and sums the amounts as it reads.
 * ChequeSerial builds the displayed cheque number and is also used by the unregistered-cheque
 * list, so both show numbers the same way.
 */
#include "IssuedChequeList.h"

#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"

QString ChequeSerial(const QString &prefix, const QString &number)
{
    // An empty prefix gives the bare number, so "123" stays "123"; a prefix "A" gives "A/123".
    return prefix.isEmpty() ? number : prefix + u'/' + number;
}

QString StatusCondition()
{
    // A null status is read as 'issued', so a row stored without a status is found by an Issued
    // filter.
    return u"coalesce(cheque_book.status, 'issued') = :status"_qs;
}

IssuedChequeList ReadIssuedCheques(SqlDatabase &database, std::optional<ChequeStatus> status)
{
    IssuedChequeList list;
    list.status = status;
    SqlQuery query(database);
    // Register numbers are digits of any length: a longer one is the newer.
    query.prepare(u"select cheque_book.id, coalesce(bank.bank_name, ''), coalesce(cheque_book.perfix, ''), "
                  u"coalesce(cheque_book.chq_no, ''), case when cheque_book.with_date = 1 then "
                  u"coalesce(cheque_book.chq_date, '') else '' end, cheque_book.amount, "
                  u"coalesce(cheque_book.vajh, ''), coalesce(cheque_book.status, ''), "
                  u"coalesce(cheque_book.sayad_id, ''), coalesce(cheque_book.payee_id, '') "
                  u"from cheque_book left join bank on bank.bank_code = cheque_book.bank_id"_qs
                  + (status ? u" where "_qs + StatusCondition() : QString())
                  + u" order by length(cheque_book.id) desc, cheque_book.id desc"_qs);
    // Bound only when the where clause was appended, because an unfiltered query has no :status
    // placeholder.
    if (status)
        query.bindValue(u":status"_qs, StatusCode(*status));
    while (query.next()) {
        IssuedChequeLine line;
        line.id = query.value(0).toString();
        line.bank = query.value(1).toString();
        line.chequeNo = ChequeSerial(query.value(2).toString(), query.value(3).toString());
        line.date = query.value(4).toString();
        // StoredRials throws for an amount that is not whole Rials and names the row by its id, so
        // one bad row ends the read with no list returned.
        line.amount = StoredRials(query.value(5), line.id);
        line.payee = query.value(6).toString();
        line.status = StatusFromCode(query.value(7).toString());
        line.sayadId = query.value(8).toString();
        line.payeeId = query.value(9).toString();
        list.total += line.amount;
        list.cheques.append(line);
    }
    return list;
}
