#pragma once

#include "receiving/ReceivedStates.h"
#include "texts/Rials.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

class ReportEngine;
class SqlDatabase;

// The received cheques as the register prints them, and the deposit list a
// bank's counter takes.

struct ReceivedChequeLine
{
    qint64 id = 0;
    QString drawer;
    QString bank;
    QString serial;
    QString sayadId;
    QString dueDate; // yyyymmdd; empty for an undated cheque
    Rials amount = 0;
    ReceivedState state = ReceivedState::InHand;
    QString confirmation; // confirmed, rejected or empty
};

// Which received cheques a list shows: those of one state, or those not yet
// confirmed in the Sayad system, or every one.
struct ReceivedChequeFilter
{
    std::optional<ReceivedState> state;
    bool unconfirmedOnly = false;
};
// The filter as a condition on received_cheque with its bound values; empty
// for every cheque.
QString ReceivedFilterCondition(const ReceivedChequeFilter &filter);
QVariantMap ReceivedFilterBindings(const ReceivedChequeFilter &filter);

struct ReceivedChequeList
{
    ReceivedChequeFilter filter;
    QList<ReceivedChequeLine> cheques;
    Rials total = 0;
};

// Newest register number first, those `filter` lets through. Throws
// StoredAmountError for an amount that is not whole Rials, naming its cheque.
ReceivedChequeList ReadReceivedCheques(SqlDatabase &database, const ReceivedChequeFilter &filter = {});

// The cheques `ids` in that order, as the lists show them; an id no cheque
// has is left out.
QList<ReceivedChequeLine> ReadReceivedLines(SqlDatabase &database, const QList<qint64> &ids);

// A deposit list: our account, the day, and its cheques in the order chosen.
struct DepositList
{
    qint64 id = 0;
    QString accountName; // the account's description
    QString accountNo;
    QString sheba;
    QString bank;
    QString date; // yyyymmdd
    QList<ReceivedChequeLine> cheques;
    Rials total = 0;
};
// Throws ReceivedChequeError for a list that is not stored.
DepositList ReadDepositList(SqlDatabase &database, qint64 id);

// The received cheques, received_list.fr3 (A4 landscape): one data row per
// cheque (id, drawer, bank, serial, sayad_id, due_date as yyyy/mm/dd or
// empty, amount grouped, status and confirmation as their names), the
// values list_title (with the state's name, or «تاييد نشده», when the list is
// narrowed), list_count and list_total.
void PrepareReceivedListReport(ReportEngine &engine, SqlDatabase &database, const QString &reportsFolder,
                               const ReceivedChequeList &list);
// The deposit list, deposit_list.fr3: the values deposit_no, deposit_date,
// account_name, account_no, account_bank, sheba, list_count and list_total,
// and one data row per cheque (row, bank, serial, sayad_id, due_date, amount,
// drawer).
void PrepareDepositListReport(ReportEngine &engine, SqlDatabase &database, const QString &reportsFolder,
                              const DepositList &list);

// The Sayad confirmation as the lists name it: «تاييد شده», «رد شده», and
// «تاييد نشده» for a cheque not yet confirmed.
QString ConfirmationName(const QString &confirmation);
// The same as an SQL expression of the column `column`.
QString ConfirmationNameExpression(const QString &column);
