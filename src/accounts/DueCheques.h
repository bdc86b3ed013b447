#pragma once

#include "AverageDueDate.h"

#include "texts/Rials.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

class SqlDatabase;

// The cheques that fall due soon: dated cheques whose date is one of the
// `days` days from `today` on (today included), earliest first. Both ways:
// the cheques we issued are paid from our accounts on their day, the
// customers' cheques we received are collected into them.

// Which way a due cheque moves money.
enum class DueDirection { ToPay, ToCollect };

// The directions a due list shows.
enum class DueDirections { Both, ToPay, ToCollect };

// «پرداختني» or «دريافتني».
QString DueDirectionName(DueDirection direction);

struct DueCheque
{
    QString id;       // the register number (a received cheque's id as digits)
    QString chequeNo; // an issued cheque's perfix and chq_no as the register shows them; a received one's serial
    QString date;     // yyyymmdd
    Rials amount = 0;
    QString payee; // the payee of an issued cheque, the drawer of a received one
    QString bank;
    DueDirection direction = DueDirection::ToPay;
};

struct DueList
{
    QString from; // yyyymmdd
    QString to;   // yyyymmdd
    QList<DueCheque> cheques;
    Rials total = 0; // of every cheque of the list, whichever its direction
    Rials toCollect = 0;
    Rials toPay = 0;
};

constexpr int kDefaultDueDays = 7;

// The first and last day (yyyymmdd) of the `days` days from `today` on.
struct DueDays
{
    QString from;
    QString to;
};
DueDays DueDaysFrom(const QDate &today, int days = kDefaultDueDays);

// What a due cheque of cheque_book meets, its days bound as :due_from and
// :due_to: the one rule of the issued cheques' list, its window and its
// report.
QString DueCondition();

// The issued cheques falling due. Throws StoredAmountError for a stored
// amount that is not whole Rials below 10^15, naming its cheque.
DueList ReadDueCheques(SqlDatabase &database, const QDate &today, int days = kDefaultDueDays);
// The cheques falling due in the chosen directions, by day, then the cheques
// to pay before those to collect, then by register number.
DueList ReadDueCheques(SqlDatabase &database, const QDate &today, int days, DueDirections directions);

// The due cheques of both tables as one table for a list: the columns
// due_key (the day, the direction and the register number, unique, in the
// list's order; served by indexes of its own), direction ('pay' or
// 'collect'), direction_text, chq_date (the due day, yyyymmdd), cheque_no,
// amount, vajh (the payee, or the received cheque's drawer), bank_name,
// status_text and id; every row due on a day, of any day.
QString DueChequesTable();
// The condition on that table of the days of `range` and the chosen
// directions, with its values (DueListBindings).
QString DueListCondition(DueDirections directions);
QVariantMap DueListBindings(const DueDays &range, DueDirections directions);

// A day's money: what the due cheques bring in and take out.
struct DueDayTotals
{
    QString date; // yyyymmdd; empty for the sum of the days
    qint64 inCount = 0;
    Rials in = 0; // to collect
    qint64 outCount = 0;
    Rials out = 0; // to pay
    Rials net() const { return in - out; }
};

// The due cheques' money day by day.
struct DueFlow
{
    QString from; // yyyymmdd
    QString to;   // yyyymmdd
    QList<DueDayTotals> days; // the days with a cheque, earliest first
    DueDayTotals total;       // every day together
};

// Counts and sums without reading the cheques one by one, so that a week of
// a large register costs what a few aggregates cost. Throws
// StoredAmountError when a day holds an amount that is not whole Rials.
DueFlow ReadDueFlow(SqlDatabase &database, const QDate &today, int days = kDefaultDueDays,
                    DueDirections directions = DueDirections::Both);

// The amounts and due dates of chosen cheques of one direction (issued
// cheques by register number, received ones by id), for their average due
// date; an undated cheque has no date. Ids no cheque has are passed over.
QList<DatedAmount> DatedAmountsOf(SqlDatabase &database, DueDirection direction, const QStringList &ids);
// The same for chosen rows of the due list, by their due_key.
QList<DatedAmount> DatedAmountsOfDueKeys(SqlDatabase &database, const QStringList &keys);

// What the status bar says after the login: how many cheques fall due in the
// days of `list`, and their total.
QString DueNotice(const DueList &list);
// The same both ways: how many cheques there are to pay and to collect, and
// their totals; a direction without a cheque is left unsaid.
QString DueNotice(const DueFlow &flow);
