#include "DueCheques.h"

#include "ChequeStatus.h"
#include "IssuedChequeList.h"

#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"
#include "texts/AmountDigits.h"
#include "texts/SolarHijri.h"

#include <QMap>

namespace {

// An issued cheque is paid on its day unless it was voided or has been
// cleared already.
const QString kIssuedOpen =
    u"cheque_book.with_date = 1 and coalesce(cheque_book.status, 'issued') not in ('voided', 'cleared')"_qs;

// A received cheque brings money on its day only while it is ours to
// collect: in hand or deposited for collection. A cleared one has been
// collected; a returned one bounced, and what it brings is the drawer's
// affair; a transferred one is the new holder's, a given-back one the
// drawer's. The status is read from the row, never searched by its index,
// which would lead through nearly every cheque of the table.
const QString kReceivedOpen =
    u"received_cheque.with_date = 1 and +received_cheque.status in ('in_hand', 'deposited')"_qs;

// The keys of the list: the day, then 'i' for an issued cheque and 'r' for a
// received one, then the register number (a received cheque's id padded, so
// that the text orders as the number). Each has an index of its own on its
// table, written exactly so.
const QString kIssuedKey = u"cheque_book.chq_date || '|i|' || cheque_book.id"_qs;
const QString kReceivedKey = u"received_cheque.due_date || '|r|' || printf('%010d', received_cheque.id)"_qs;

// A stored amount that StoredRials would refuse. Both tables keep their
// amounts above zero by a check of their own.
const QString kUnreadableAmount = u"(amount <> cast(amount as integer) or amount > 999999999999999)"_qs;

QString ReceivedStatusName()
{
    return u"case received_cheque.status when 'in_hand' then 'در صندوق' when 'deposited' then 'واگذار به بانک' end"_qs;
}

QString ReceivedDueCondition()
{
    return kReceivedOpen + u" and received_cheque.due_date between :due_from and :due_to"_qs;
}

bool Shows(DueDirections directions, DueDirection direction)
{
    return directions == DueDirections::Both
        || directions == (direction == DueDirection::ToPay ? DueDirections::ToPay : DueDirections::ToCollect);
}

QString DirectionCode(DueDirection direction)
{
    return direction == DueDirection::ToPay ? u"pay"_qs : u"collect"_qs;
}

// Throws StoredAmountError naming the first due cheque of `table` whose
// amount cannot be read, when a day's sums told of one.
void RefuseUnreadableAmount(SqlDatabase &database, const QString &table, const QString &condition, const DueDays &range)
{
    SqlQuery query(database);
    query.prepare(u"select id, amount from "_qs + table + u" where "_qs + condition + u" and "_qs + kUnreadableAmount
                  + u" limit 1"_qs);
    query.bindValue(u":due_from"_qs, range.from);
    query.bindValue(u":due_to"_qs, range.to);
    if (query.next())
        StoredRials(query.value(1), query.value(0).toString());
}

} // namespace

QString DueDirectionName(DueDirection direction)
{
    return direction == DueDirection::ToPay ? u"پرداختني"_qs : u"دريافتني"_qs;
}

DueDays DueDaysFrom(const QDate &today, int days)
{
    return {SolarHijri::ShamsiFromDate(today), SolarHijri::ShamsiFromDate(today.addDays(std::max(days, 1) - 1))};
}

QString DueCondition()
{
    // Date texts yyyymmdd compare as the dates do.
    return kIssuedOpen + u" and cheque_book.chq_date between :due_from and :due_to"_qs;
}

QString DueChequesTable()
{
    // The engine reads the union as one ordered merge of the two tables'
    // key indexes only while every column has the same type in both halves:
    // hence the amounts as reals and the ids as texts.
    return u"(select "_qs + kIssuedKey + u" as due_key, 'pay' as direction, '"_qs
        + DueDirectionName(DueDirection::ToPay)
        + u"' as direction_text, cheque_book.chq_date as chq_date, "
          u"(case when length(cheque_book.perfix) > 0 then cheque_book.perfix || '/' else '' end "
          u"|| coalesce(cheque_book.chq_no, '')) as cheque_no, cast(cheque_book.amount as real) as amount, "
          u"cheque_book.vajh as vajh, (select bank_name from bank where bank.bank_code = cheque_book.bank_id) "
          u"as bank_name, "_qs
        + StatusNameExpression(u"cheque_book.status"_qs)
        + u" as status_text, cheque_book.id as id from cheque_book where "_qs + kIssuedOpen + u" union all select "_qs
        + kReceivedKey + u", 'collect', '"_qs + DueDirectionName(DueDirection::ToCollect)
        + u"', received_cheque.due_date, coalesce(received_cheque.serial, ''), "
          u"cast(received_cheque.amount as real), received_cheque.drawer_name, "
          u"(select bank_name from bank where bank.bank_code = received_cheque.bank_code), "_qs
        + ReceivedStatusName() + u", cast(received_cheque.id as text) from received_cheque where "_qs + kReceivedOpen
        + u") due"_qs;
}

QString DueListCondition(DueDirections directions)
{
    // The days as a range of keys, so that the key indexes find the first
    // day at once.
    QString condition = u"due_key >= :due_from and due_key < :due_until"_qs;
    if (directions != DueDirections::Both)
        condition += u" and direction = :due_direction"_qs;
    return condition;
}

QVariantMap DueListBindings(const DueDays &range, DueDirections directions)
{
    // Every key of the last day goes on with '|', which '}' follows.
    QVariantMap bindings{{u":due_from"_qs, range.from}, {u":due_until"_qs, range.to + u'}'}};
    if (directions != DueDirections::Both)
        bindings.insert(
            u":due_direction"_qs,
            DirectionCode(directions == DueDirections::ToPay ? DueDirection::ToPay : DueDirection::ToCollect));
    return bindings;
}

DueList ReadDueCheques(SqlDatabase &database, const QDate &today, int days)
{
    return ReadDueCheques(database, today, days, DueDirections::ToPay);
}

DueList ReadDueCheques(SqlDatabase &database, const QDate &today, int days, DueDirections directions)
{
    DueList list;
    const DueDays range = DueDaysFrom(today, days);
    list.from = range.from;
    list.to = range.to;
    SqlQuery query(database);
    query.prepare(u"select direction, id, cheque_no, chq_date, amount, coalesce(vajh, ''), coalesce(bank_name, '') "
                  u"from "_qs
                  + DueChequesTable() + u" where "_qs + DueListCondition(directions) + u" order by due_key"_qs);
    const QVariantMap bindings = DueListBindings(range, directions);
    for (auto it = bindings.begin(); it != bindings.end(); ++it)
        query.bindValue(it.key(), it.value());
    while (query.next()) {
        DueCheque cheque;
        cheque.direction = query.value(0).toString() == u"pay"_qs ? DueDirection::ToPay : DueDirection::ToCollect;
        cheque.id = query.value(1).toString();
        cheque.chequeNo = query.value(2).toString();
        cheque.date = query.value(3).toString();
        cheque.amount = StoredRials(query.value(4), cheque.id);
        cheque.payee = query.value(5).toString();
        cheque.bank = query.value(6).toString();
        list.total += cheque.amount;
        (cheque.direction == DueDirection::ToPay ? list.toPay : list.toCollect) += cheque.amount;
        list.cheques.append(cheque);
    }
    return list;
}

DueFlow ReadDueFlow(SqlDatabase &database, const QDate &today, int days, DueDirections directions)
{
    DueFlow flow;
    const DueDays range = DueDaysFrom(today, days);
    flow.from = range.from;
    flow.to = range.to;
    QMap<QString, DueDayTotals> byDay;
    const auto addDays = [&](DueDirection direction, const QString &side, const QString &table,
                             const QString &condition) {
        if (!Shows(directions, direction))
            return;
        // The day sums the tables' triggers keep (due_day_sum): a row a day,
        // whatever the number of cheques. A day holding an amount that is no
        // whole number of Rials below 10^15 has its cheque looked for and
        // named.
        SqlQuery query(database);
        query.prepareKept(u"select due_date, cheques, amount, unreadable from due_day_sum "
                          u"where side = :side and due_date between :due_from and :due_to order by due_date"_qs);
        query.bindValue(u":side"_qs, side);
        query.bindValue(u":due_from"_qs, range.from);
        query.bindValue(u":due_to"_qs, range.to);
        while (query.next()) {
            if (query.value(3).toLongLong() != 0)
                RefuseUnreadableAmount(database, table, condition, range);
            DueDayTotals &day = byDay[query.value(0).toString()];
            day.date = query.value(0).toString();
            const qint64 count = query.value(1).toLongLong();
            const Rials sum = query.value(2).toLongLong();
            if (direction == DueDirection::ToPay) {
                day.outCount += count;
                day.out += sum;
            } else {
                day.inCount += count;
                day.in += sum;
            }
        }
    };
    addDays(DueDirection::ToPay, u"out"_qs, u"cheque_book"_qs, DueCondition());
    addDays(DueDirection::ToCollect, u"in"_qs, u"received_cheque"_qs, ReceivedDueCondition());
    for (const DueDayTotals &day : std::as_const(byDay)) {
        flow.days.append(day);
        flow.total.inCount += day.inCount;
        flow.total.in += day.in;
        flow.total.outCount += day.outCount;
        flow.total.out += day.out;
    }
    return flow;
}

QList<DatedAmount> DatedAmountsOf(SqlDatabase &database, DueDirection direction, const QStringList &ids)
{
    const QString select = direction == DueDirection::ToPay
        ? u"select id, amount, case when with_date = 1 then chq_date end from cheque_book where id in "_qs
        : u"select id, amount, case when with_date = 1 then due_date end from received_cheque where id in "_qs;
    // A few hundred at a time, well below the engine's limit of bound values.
    constexpr qsizetype kBatch = 500;
    QList<DatedAmount> amounts;
    for (qsizetype first = 0; first < ids.size(); first += kBatch) {
        const QStringList batch = ids.mid(first, kBatch);
        QStringList marks;
        marks.fill(u"?"_qs, batch.size());
        SqlQuery query(database);
        query.prepare(select + u'(' + marks.join(u", "_qs) + u')');
        for (qsizetype i = 0; i < batch.size(); ++i) {
            if (direction == DueDirection::ToPay)
                query.bindValue(int(i + 1), batch[i]);
            else
                query.bindValue(int(i + 1), batch[i].toLongLong());
        }
        while (query.next())
            amounts.append({StoredRials(query.value(1), query.value(0).toString()), query.value(2).toString()});
    }
    return amounts;
}

QList<DatedAmount> DatedAmountsOfDueKeys(SqlDatabase &database, const QStringList &keys)
{
    QStringList issued;
    QStringList received;
    for (const QString &key : keys) {
        // yyyymmdd|i|id or yyyymmdd|r|0000000012
        const QString id = key.mid(11);
        if (key.mid(8, 3) == u"|i|"_qs)
            issued.append(id);
        else if (key.mid(8, 3) == u"|r|"_qs)
            received.append(QString::number(id.toLongLong()));
    }
    return DatedAmountsOf(database, DueDirection::ToPay, issued)
        + DatedAmountsOf(database, DueDirection::ToCollect, received);
}

QString DueNotice(const DueList &list)
{
    const QString range = SolarHijri::SlashDate(list.from) + u" تا "_qs + SolarHijri::SlashDate(list.to);
    if (list.cheques.isEmpty())
        return u"از "_qs + range + u" چکي سررسيد نمي شود."_qs;
    return QString::number(list.cheques.size()) + u" چک به مبلغ "_qs + GroupedAmount(list.total) + u" ريال از "_qs
        + range + u" سررسيد مي شود."_qs;
}

QString DueNotice(const DueFlow &flow)
{
    const QString range = SolarHijri::SlashDate(flow.from) + u" تا "_qs + SolarHijri::SlashDate(flow.to);
    QStringList parts;
    const auto add = [&parts](qint64 count, Rials sum, DueDirection direction) {
        if (count > 0)
            parts.append(QString::number(count) + u" چک "_qs + DueDirectionName(direction) + u" به مبلغ "_qs
                         + GroupedAmount(sum) + u" ريال"_qs);
    };
    add(flow.total.outCount, flow.total.out, DueDirection::ToPay);
    add(flow.total.inCount, flow.total.in, DueDirection::ToCollect);
    if (parts.isEmpty())
        return u"از "_qs + range + u" چکي سررسيد نمي شود."_qs;
    return parts.join(u" و "_qs) + u" از "_qs + range + u" سررسيد مي شود."_qs;
}
