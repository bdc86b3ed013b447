#pragma once

#include "texts/Rials.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

class QThread;
class SqlDatabase;

// The cheques printed and not registered in the Sayad system: a bank refuses
// a cheque its issuer has not registered, so one printed more than
// [sayad] register_within_hours ago (24 unless set) and still not registered
// is told after the login, has its filter in the register and is listed by
// `cheque-cli unregistered`. Voided, cleared and returned cheques are not
// told, nor digital ones, which are never printed.

inline constexpr int kRegisterWithinHoursByDefault = 24;

// The setting [sayad] register_within_hours of the program's settings file;
// the default for a missing one or one that is not a whole number of hours
// from 1 to 8,760.
int RegisterWithinHours();

struct UnregisteredCheque
{
    QString id;
    QString chequeNo; // as ChequeSerial writes it
    QString sayadId;
    QString payee;
    Rials amount = 0;
    QString chequeDate;   // yyyymmdd; empty for an undated cheque
    QString firstPrinted; // yyyymmdd HH:mm:ss
};

// The SQL condition on cheque_book of a cheque printed before :printed_before
// (UnregisteredCutoff) and not registered, for the register's filter.
QString UnregisteredCondition();
// When a cheque printed then is late: `hours` before `now`, as the print log
// writes a time (the Solar Hijri date, a space and the time).
QString UnregisteredCutoff(const QDateTime &now, int hours);

// The late cheques at `now`, the earliest printed first.
QList<UnregisteredCheque> ReadUnregisteredCheques(SqlDatabase &database, const QDateTime &now, int hours);
int CountUnregisteredCheques(SqlDatabase &database, const QDateTime &now, int hours);

// What the notice after the login says of `count` late cheques; empty for
// none.
QString UnregisteredNotice(int count, int hours);

// CountUnregisteredCheques on a thread of its own, with a read-only
// connection of its own to `databasePath` (a SqlDatabase::location): over a long print log the count
// reads every printed cheque, and the main window does not wait for it.
// `counted` comes on the thread that called start(), with the count, or -1
// and the failure's message. Destroying it waits for the thread.
class UnregisteredChequeCount : public QObject
{
    Q_OBJECT

public:
    UnregisteredChequeCount(const QString &databasePath, const QDateTime &now, int hours, QObject *parent = nullptr);
    ~UnregisteredChequeCount() override;

    void start();

signals:
    void counted(int count, const QString &failure);

private:
    QString m_databasePath;
    QDateTime m_now;
    int m_hours;
    QThread *m_thread = nullptr;
    int m_count = -1;
    QString m_failure;
};
