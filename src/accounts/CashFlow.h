#pragma once

#include "platform/notify/UserError.h"
#include "texts/Rials.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

class SqlDatabase;

// The cash flow of the coming weeks or months: what the received cheques
// bring in, what the issued cheques take out, and the balance that leaves
// from the opening balances typed for the accounts.
//
// A period is a whole Iranian week (Saturday to Friday) or a whole Solar
// Hijri month; the first is the one today falls in. Coming in are the dated
// received cheques still in hand or deposited for collection; going out the
// issued cheques due that DueCondition (DueCheques.h) lists. An open cheque
// whose date has already passed has not been paid or collected yet, so it
// still moves money: it counts in the period it falls in, or in the first
// when it falls before it, and the overdue sums say how much of the first
// period those are.

enum class CashFlowStep { Week, Month };

inline constexpr int kMinCashFlowWeeks = 4;
inline constexpr int kMaxCashFlowWeeks = 52;
inline constexpr int kMinCashFlowMonths = 1;
inline constexpr int kMaxCashFlowMonths = 24;

struct CashFlowPeriod
{
    QString from;  // yyyymmdd, Solar Hijri, the first day
    QString to;    // yyyymmdd, the last day
    QString label; // "مرداد 1403", or a week's first day "1403/05/13"
    Rials in = 0;
    Rials out = 0;
    Rials balance = 0; // at the end of the period
};

struct CashFlow
{
    Rials opening = 0; // the accounts' opening balances together
    QList<CashFlowPeriod> periods;
    Rials totalIn = 0;
    Rials totalOut = 0;
    // Of the first period's amounts, those of cheques dated before it.
    Rials overdueIn = 0;
    Rials overdueOut = 0;

    Rials closing() const { return periods.isEmpty() ? opening : periods.constLast().balance; }
};

// The `count` periods from the one `today` is in, without amounts. `count`
// is held within the limits of its step.
QList<CashFlowPeriod> CashFlowPeriods(const QDate &today, CashFlowStep step, int count);

// The periods with their amounts and balances. Throws StoredAmountError for
// a day whose cheques do not add up to whole Rials, and CashFlowError when
// the sums outgrow a 64-bit amount.
CashFlow ReadCashFlow(SqlDatabase &database, const QDate &today, CashFlowStep step, int count);

class CashFlowError : public UserError
{
public:
    using UserError::UserError;
};

// One account with the opening balance typed for it; nothing when none is.
struct CashOpening
{
    qint64 account = 0; // bank_acc
    QString name;       // as ReadAccountNames gives it
    std::optional<Rials> amount;
};

QList<CashOpening> ReadCashOpenings(SqlDatabase &database);

// An opening balance as typed: whole Rials in Latin or Persian digits,
// grouped or not, with a minus sign for an overdrawn account; nothing for an
// empty text (no opening balance). Throws CashFlowError, saying what to
// type, for anything else.
std::optional<Rials> CashOpeningFromText(const QString &text);

// The one writer of cash_opening: keeps `amount` as the account's opening
// balance, or forgets it when there is none. Throws CashFlowError for an
// account that is not there.
void SaveCashOpening(SqlDatabase &database, qint64 account, std::optional<Rials> amount);
