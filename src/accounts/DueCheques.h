#pragma once

#include "texts/Rials.h"

#include <QDate>
#include <QList>
#include <QString>

class SqlDatabase;

// The cheques that fall due soon: dated cheques whose date is one of the
// `days` days from `today` on (today included), neither voided nor cleared,
// earliest first.

struct DueCheque
{
    QString id;       // the register number
    QString chequeNo; // perfix and chq_no as the register shows them
    QString date;     // yyyymmdd
    Rials amount = 0;
    QString payee;
    QString bank;
};

struct DueList
{
    QString from; // yyyymmdd
    QString to;   // yyyymmdd
    QList<DueCheque> cheques;
    Rials total = 0;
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
// :due_to: the one rule of the list, its window and its report.
QString DueCondition();

// Throws StoredAmountError for a stored amount that is not whole Rials below
// 10^15, naming its cheque.
DueList ReadDueCheques(SqlDatabase &database, const QDate &today, int days = kDefaultDueDays);

// What the status bar says after the login: how many cheques fall due in the
// days of `list`, and their total.
QString DueNotice(const DueList &list);
