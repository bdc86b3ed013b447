#pragma once

#include "issuing/IssuedChequeSave.h"
#include "platform/notify/UserError.h"
#include "texts/Rials.h"

#include <QList>
#include <QString>
#include <QStringList>

// A series of cheques paying one total in instalments: the dates step by
// months in the Solar Hijri calendar (a day a shorter month lacks becomes
// that month's last day: 31 Shahrivar and a month is 30 Mehr, and the next
// is 30 Aban), by weeks, or by a number of days; the total is split into
// equal whole Rials with the remainder on the first cheque.

class InstalmentError : public UserError
{
public:
    using UserError::UserError;
};

enum class InstalmentStep { Monthly, Weekly, EveryDays };

constexpr int kMaxInstalments = 120;

// `count` dates (yyyymmdd) from `first` on. Every step counts from the first
// date, so the day of the month comes back after a shorter month. Throws
// InstalmentError for a count outside 1 to kMaxInstalments, a step of days
// below 1, and a first date that is no Solar Hijri date.
QStringList InstalmentDates(const QString &first, int count, InstalmentStep step, int everyDays = 1);

// `total` whole Rials in `count` equal whole parts, the remainder on the
// first. Throws InstalmentError when the parts would be below 1 Rial.
QList<Rials> SplitAmount(Rials total, int count);

// What the instalment window asks for.
struct InstalmentRequest
{
    qint64 account = 0; // bank_acc: its bank, and its cheque book's leaves
    QString firstDate;  // yyyymmdd
    int count = 12;
    InstalmentStep step = InstalmentStep::Monthly;
    int everyDays = 30;
    Rials total = 0;
    QString payee;
    QString payeeId; // optional: a national code, a legal entity's ID or a foreign national's code
    bool bearer = false;
};

// Writes the series as issued cheques in one transaction, each saved as the
// issued-cheque register saves one (SaveIssuedCheque: its checks, its leaf,
// its register number, its status history noted with its instalment): each
// on the next blank leaf of the account's books (prefix and serial number
// from the book, in order), issued today by the context's user. Returns the
// register numbers in date order. Throws InstalmentError (nothing written)
// for an account without bank, a payee missing, too few blank leaves, a
// cheque the checks refuse, and the errors above; the database's own errors
// leave nothing written either.
QStringList CreateInstalments(const IssuedChequeContext &context, const InstalmentRequest &request);
