/*
 * Reads received cheques into display lines, as the whole register under an optional filter, as a
 * chosen set of ids, or as the cheques of one deposit list. It also turns those lines into the
 * data rows and named values that two printed reports take. Every reading query selects
 * kLineColumns and decodes rows through readLine, so all lists carry the same fields and sum their
 * amounts as they read. The filter becomes an SQL condition and its bindings through two functions
 * that must agree on ':status'.
 */
#include "ReceivedChequeList.h"

#include "cheque/ListReports.h"
#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"
#include "platform/notify/BidiText.h"
#include "platform/report/ReportDataSet.h"
#include "receiving/ReceivedChequeSave.h"
#include "texts/AmountDigits.h"
#include "texts/SolarHijri.h"

namespace {

// What every list reads of a cheque, in the order of ReceivedChequeLine.
const QString kLineColumns = u"received_cheque.id, received_cheque.drawer_name, coalesce(bank.bank_name, ''), "
                             u"coalesce(received_cheque.serial, ''), coalesce(received_cheque.sayad_id, ''), "
                             u"case when received_cheque.with_date = 1 then coalesce(received_cheque.due_date, '') "
                             u"else '' end, received_cheque.amount, received_cheque.status, "
                             u"coalesce(received_cheque.confirmation, '')"_qs;

// Decodes a kLineColumns row by position, so the select order and these indices must change
// together. The amount goes through StoredRials with a label naming the cheque's register number,
// so a bad stored amount is reported against its cheque. An unknown status code falls back to
// InHand instead of failing.
ReceivedChequeLine readLine(const SqlQuery &query)
{
    ReceivedChequeLine line;
    line.id = query.value(0).toLongLong();
    line.drawer = query.value(1).toString();
    line.bank = query.value(2).toString();
    line.serial = query.value(3).toString();
    line.sayadId = query.value(4).toString();
    line.dueDate = query.value(5).toString();
    line.amount = StoredRials(query.value(6), QStringLiteral("چک دريافتي شماره %1").arg(line.id));
    line.state = ReceivedStateFromCode(query.value(7).toString()).value_or(ReceivedState::InHand);
    line.confirmation = query.value(8).toString();
    return line;
}

// Only an 8-character yyyymmdd value is given slashes; an undated cheque's empty due date, or any
// other length, prints as empty.
QString slashedOrEmpty(const QString &date)
{
    return date.size() == 8 ? SolarHijri::SlashDate(date) : QString();
}

} // namespace

// Anything but the two stored codes, including empty or null, is named as not yet confirmed.
QString ConfirmationName(const QString &confirmation)
{
    if (confirmation == u"confirmed")
        return u"تاييد شده"_qs;
    if (confirmation == u"rejected")
        return u"رد شده"_qs;
    return u"تاييد نشده"_qs;
}

// Builds an SQL case giving the same names ConfirmationName gives, so a query can show or sort by
// them; a null column falls to the else branch.
QString ConfirmationNameExpression(const QString &column)
{
    return QStringLiteral("(case %1 when 'confirmed' then '%2' when 'rejected' then '%3' else '%4' end)")
        .arg(column, ConfirmationName(u"confirmed"_qs), ConfirmationName(u"rejected"_qs), ConfirmationName({}));
}

// unconfirmedOnly takes precedence over state: with both set, only the null-confirmation test is
// returned.
QString ReceivedFilterCondition(const ReceivedChequeFilter &filter)
{
    if (filter.unconfirmedOnly)
        return u"received_cheque.confirmation is null"_qs;
    if (filter.state)
        return u"received_cheque.status = :status"_qs;
    return {};
}

QVariantMap ReceivedFilterBindings(const ReceivedChequeFilter &filter)
{
    // Binds ':status' only in the one case where ReceivedFilterCondition emits it, keeping the
    // condition and its bindings paired.
    if (!filter.unconfirmedOnly && filter.state)
        return {{u":status"_qs, ReceivedStateCode(*filter.state)}};
    return {};
}

ReceivedChequeList ReadReceivedCheques(SqlDatabase &database, const ReceivedChequeFilter &filter)
{
    ReceivedChequeList list;
    list.filter = filter;
    const QString condition = ReceivedFilterCondition(filter);
    SqlQuery query(database);
    // The where clause is added only for a non-empty condition. The left join keeps a cheque whose
    // bank code has no bank row, with an empty bank name.
    query.prepare(u"select "_qs + kLineColumns
                  + u" from received_cheque left join bank on bank.bank_code = received_cheque.bank_code"_qs
                  + (condition.isEmpty() ? QString() : u" where "_qs + condition)
                  + u" order by received_cheque.id desc"_qs);
    const QVariantMap bindings = ReceivedFilterBindings(filter);
    for (auto it = bindings.cbegin(); it != bindings.cend(); ++it)
        query.bindValue(it.key(), it.value());
    while (query.next()) {
        list.cheques.append(readLine(query));
        list.total += list.cheques.constLast().amount;
    }
    return list;
}

QList<ReceivedChequeLine> ReadReceivedLines(SqlDatabase &database, const QList<qint64> &ids)
{
    QList<ReceivedChequeLine> lines;
    SqlQuery query(database);
    query.prepare(u"select "_qs + kLineColumns
                  + u" from received_cheque left join bank on bank.bank_code = received_cheque.bank_code "
                    u"where received_cheque.id = :id"_qs);
    // One prepared query is rebound and reset per id, so lines follow the order of ids. A missing
    // id adds nothing, and a repeated id is read twice.
    for (const qint64 id : ids) {
        query.bindValue(u":id"_qs, id);
        if (query.next())
            lines.append(readLine(query));
        query.reset();
    }
    return lines;
}

DepositList ReadDepositList(SqlDatabase &database, qint64 id)
{
    SqlQuery slip(database);
    slip.prepare(u"select deposit_slip.deposit_date, coalesce(bank_acc.descr, ''), coalesce(bank_acc.acc_no, ''), "
                 u"coalesce(bank_acc.sheba, ''), coalesce(bank.bank_name, '') from deposit_slip "
                 u"left join bank_acc on bank_acc.bank_acc = deposit_slip.bank_acc "
                 u"left join bank on bank.bank_code = bank_acc.bank_code where deposit_slip.id = :id"_qs);
    slip.bindValue(u":id"_qs, id);
    // A missing slip throws before any cheque is read. Account and bank are left-joined and
    // coalesced, so a slip whose account row is gone still reads with empty texts.
    if (!slip.next())
        throw ReceivedChequeError(QStringLiteral("ليست واگذاري شماره %1 ثبت نشده است").arg(id));
    DepositList list;
    list.id = id;
    list.date = slip.value(0).toString();
    list.accountName = slip.value(1).toString();
    list.accountNo = slip.value(2).toString();
    list.sheba = slip.value(3).toString();
    list.bank = slip.value(4).toString();

    // In the order the cheques were taken into the list.
    SqlQuery cheques(database);
    // Cheques come from this slip's 'deposited' log rows in log id order, so a cheque later
    // returned or moved on still appears in the list it went with.
    cheques.prepare(u"select "_qs + kLineColumns
                    + u" from received_cheque_log "
                      u"inner join received_cheque on received_cheque.id = received_cheque_log.cheque_id "
                      u"left join bank on bank.bank_code = received_cheque.bank_code "
                      u"where received_cheque_log.deposit_id = :id and received_cheque_log.status = 'deposited' "
                      u"order by received_cheque_log.id"_qs);
    cheques.bindValue(u":id"_qs, id);
    while (cheques.next()) {
        list.cheques.append(readLine(cheques));
        list.total += list.cheques.constLast().amount;
    }
    return list;
}

void PrepareReceivedListReport(ReportEngine &engine, SqlDatabase &database, const QString &reportsFolder,
                               const ReceivedChequeList &list)
{
    // These names are the fields received_list.fr3 reads, in the order of each addRow.
    ReportDataSet data({u"id"_qs, u"drawer"_qs, u"bank"_qs, u"serial"_qs, u"sayad_id"_qs, u"due_date"_qs, u"amount"_qs,
                        u"status"_qs, u"confirmation"_qs});
    for (const ReceivedChequeLine &cheque : list.cheques) {
        data.addRow({QString::number(cheque.id), cheque.drawer, cheque.bank, cheque.serial, cheque.sayadId,
                     slashedOrEmpty(cheque.dueDate), GroupedAmount(cheque.amount), ReceivedStateName(cheque.state),
                     ConfirmationName(cheque.confirmation)});
    }
    // The title names the narrowing with the same precedence as ReceivedFilterCondition:
    // not-confirmed first, then the state.
    QString title = u"ليست چک هاي دريافتي"_qs;
    if (list.filter.unconfirmedOnly)
        title += u" - "_qs + ConfirmationName({});
    else if (list.filter.state)
        title += u" - "_qs + ReceivedStateName(*list.filter.state);
    PrepareUnderOrganization(engine, database, reportsFolder, u"received_list.fr3"_qs, data,
                             {{u"list_title"_qs, title},
                              {u"list_count"_qs, QString::number(list.cheques.size())},
                              {u"list_total"_qs, GroupedAmount(list.total)}});
}

void PrepareDepositListReport(ReportEngine &engine, SqlDatabase &database, const QString &reportsFolder,
                              const DepositList &list)
{
    ReportDataSet data(
        {u"row"_qs, u"bank"_qs, u"serial"_qs, u"sayad_id"_qs, u"due_date"_qs, u"amount"_qs, u"drawer"_qs});
    // Row numbers start at 1 and follow deposit order, not register numbers.
    int row = 0;
    for (const ReceivedChequeLine &cheque : list.cheques) {
        data.addRow({QString::number(++row), cheque.bank, cheque.serial, cheque.sayadId, slashedOrEmpty(cheque.dueDate),
                     GroupedAmount(cheque.amount), cheque.drawer});
    }
    PrepareUnderOrganization(engine, database, reportsFolder, u"deposit_list.fr3"_qs, data,
                             {{u"deposit_no"_qs, QString::number(list.id)},
                              {u"deposit_date"_qs, slashedOrEmpty(list.date)},
                              {u"account_name"_qs, list.accountName},
                              // A number with dashes keeps its order inside the Persian line.
                              {u"account_no"_qs, Isolated(list.accountNo)},
                              {u"account_bank"_qs, list.bank},
                              {u"sheba"_qs, list.sheba},
                              {u"list_count"_qs, QString::number(list.cheques.size())},
                              {u"list_total"_qs, GroupedAmount(list.total)}});
}
