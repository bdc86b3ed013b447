#pragma once

#include "platform/notify/UserError.h"

#include <QList>
#include <QString>

class SqlDatabase;

// Where an issued cheque stands: issued (the status of a cheque that has none
// stored, as every cheque written before statuses were kept), delivered to
// its payee, cleared by the bank, returned unpaid, or voided. Every change is
// kept in cheque_status with its date, user and note; a voided cheque is not
// printed.

enum class ChequeStatus { Issued, Delivered, Cleared, Returned, Voided };

// Every status, in the order the windows list them.
const QList<ChequeStatus> &ChequeStatuses();

// The stored text of a status (cheque_book.status, cheque_status.status).
QString StatusCode(ChequeStatus status);
// The status a stored text names; Issued for a null or empty one.
ChequeStatus StatusFromCode(const QString &code);
// The status as the windows and the printed lists name it.
QString StatusName(ChequeStatus status);

// An SQL expression of the status name of `codeExpression` (a column of the
// program's own statements, never a user's text).
QString StatusNameExpression(const QString &codeExpression);

class VoidedChequeError : public UserError
{
public:
    using UserError::UserError;
};

// Throws VoidedChequeError, with its Persian message, for a voided cheque.
void RefuseVoidedCheque(const QString &code);

struct StatusChange
{
    ChequeStatus status = ChequeStatus::Issued;
    QString date; // yyyymmdd
    QString user;
    QString note;
};

// Writes one change of the cheque's status into its history (the cheque's
// own status column is written with the cheque).
void RecordStatusChange(SqlDatabase &database, const QString &chequeId, const StatusChange &change);

// The cheque's changes, oldest first.
QList<StatusChange> ReadStatusHistory(SqlDatabase &database, const QString &chequeId);
