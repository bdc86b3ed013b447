#pragma once

#include "ChequeStatus.h"
#include "texts/Rials.h"

#include <QList>
#include <QString>

#include <optional>

class SqlDatabase;

// The issued cheques as the register lists and prints them, newest register
// number first, all of them or those of one status, with their count and
// total.

struct IssuedChequeLine
{
    QString id;
    QString bank;
    QString chequeNo; // perfix and chq_no as the register shows them
    QString date;     // yyyymmdd; empty for an undated cheque
    Rials amount = 0;
    QString payee;
    ChequeStatus status = ChequeStatus::Issued;
    QString sayadId;
    QString payeeId;
};

struct IssuedChequeList
{
    std::optional<ChequeStatus> status; // nothing: every cheque
    QList<IssuedChequeLine> cheques;
    Rials total = 0;
};

// A cheque's prefix and serial number as the lists show them: "الف/123", or
// the number alone without a prefix.
QString ChequeSerial(const QString &prefix, const QString &number);

// The condition of cheque_book rows of one status, its value bound as
// :status (StatusCode); a cheque without a stored status is an issued one.
QString StatusCondition();

// Throws StoredAmountError for a stored amount that is not whole Rials below
// 10^15, naming its cheque.
IssuedChequeList ReadIssuedCheques(SqlDatabase &database, std::optional<ChequeStatus> status = std::nullopt);
