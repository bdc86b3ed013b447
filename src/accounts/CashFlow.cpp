#include "CashFlow.h"

#include "AccountNames.h"

#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"
#include "texts/AmountDigits.h"
#include "texts/IdentityNumbers.h"
#include "texts/PersianWords.h"
#include "texts/SolarHijri.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Days since the Saturday that starts the Iranian week.
int daysSinceSaturday(const QDate &date)
{
    return (date.dayOfWeek() + 1) % 7; // Qt counts Monday as 1 and Sunday as 7
}

// The day after the last of the Solar month that `shamsi` (yyyymmdd) is in.
QDate nextMonthStart(const QString &shamsi)
{
    int year = shamsi.left(4).toInt();
    int month = shamsi.mid(4, 2).toInt() + 1;
    if (month > 12) {
        month = 1;
        ++year;
    }
    return SolarHijri::DateFromShamsi(QString::asprintf("%04d%02d01", year, month));
}

Rials added(Rials sum, Rials amount)
{
    Rials result = 0;
    if (__builtin_add_overflow(sum, amount, &result))
        throw CashFlowError(u"جمع مبلغ چک ها از بزرگ ترين عددي که نرم افزار نگه مي دارد بيشتر است و نمودار "
                            u"کشيده نشد. دوره ها را کوتاه تر کنيد."_qs);
    return result;
}

// One side of the flow, as the day sums of the open cheques (due_day_sum,
// kept by the tables' triggers) name it: "out" for the issued cheques the
// due list shows (DueCondition), "in" for the dated received cheques in hand
// or deposited for collection (a cleared one has come in already; a
// returned, transferred or given back one will not).
struct CashFlowSide
{
    QString side;
    Rials CashFlowPeriod::*amount;
    Rials CashFlow::*overdue;
};

CashFlowSide issuedSide()
{
    return {u"out"_qs, &CashFlowPeriod::out, &CashFlow::overdueOut};
}

CashFlowSide receivedSide()
{
    return {u"in"_qs, &CashFlowPeriod::in, &CashFlow::overdueIn};
}

// What the open cheques of one side due from `from` to `to` (yyyymmdd, which
// compare as the dates do) add up to, in whole Rials: a few rows of day sums
// whatever the number of cheques. A day holding an amount that is no whole
// number of Rials is refused rather than added.
Rials sideTotal(SqlDatabase &database, const CashFlowSide &side, const QString &from, const QString &to)
{
    SqlQuery query(database);
    query.prepareKept(u"select coalesce(sum(amount), 0), coalesce(sum(unreadable), 0) from due_day_sum "
                      u"where side = :side and due_date between :due_from and :due_to"_qs);
    query.bindValue(u":side"_qs, side.side);
    query.bindValue(u":due_from"_qs, from);
    query.bindValue(u":due_to"_qs, to);
    query.next();
    if (query.value(1).toLongLong() != 0)
        throw StoredAmountError(
            QStringLiteral("مبلغ چکي با سررسيد از %1 تا %2 عدد درستي از ريال نيست و نمودار گردش نقدينگي کشيده نشد. "
                           "مبلغ چک هاي آن روزها را در فهرست چک ها اصلاح کنيد.")
                .arg(SolarHijri::SlashDate(from), SolarHijri::SlashDate(to)));
    return query.value(0).toLongLong();
}

// Each period's sum of one side; the first also takes every open cheque
// dated before it, however long overdue (every text is at least the empty
// one).
void addSide(SqlDatabase &database, CashFlow &flow, const CashFlowSide &side)
{
    const QDate first = SolarHijri::DateFromShamsi(flow.periods.constFirst().from);
    flow.*side.overdue = sideTotal(database, side, QString(u""_qs), SolarHijri::ShamsiFromDate(first.addDays(-1)));
    for (qsizetype i = 0; i < flow.periods.size(); ++i) {
        CashFlowPeriod &period = flow.periods[i];
        period.*side.amount = sideTotal(database, side, period.from, period.to);
        if (i == 0)
            period.*side.amount = added(period.*side.amount, flow.*side.overdue);
    }
}

Rials openingTotal(SqlDatabase &database)
{
    SqlQuery query(database);
    query.prepare(u"select coalesce(sum(amount), 0) from cash_opening"_qs);
    query.next();
    return query.value(0).toLongLong();
}

} // namespace

QList<CashFlowPeriod> CashFlowPeriods(const QDate &today, CashFlowStep step, int count)
{
    QList<CashFlowPeriod> periods;
    if (step == CashFlowStep::Week) {
        count = std::clamp(count, kMinCashFlowWeeks, kMaxCashFlowWeeks);
        QDate saturday = today.addDays(-daysSinceSaturday(today));
        for (int i = 0; i < count; ++i, saturday = saturday.addDays(7)) {
            CashFlowPeriod period;
            period.from = SolarHijri::ShamsiFromDate(saturday);
            period.to = SolarHijri::ShamsiFromDate(saturday.addDays(6));
            period.label = SolarHijri::SlashDate(period.from);
            periods.append(period);
        }
    } else {
        count = std::clamp(count, kMinCashFlowMonths, kMaxCashFlowMonths);
        QString first = SolarHijri::ShamsiFromDate(today).left(6) + u"01"_qs;
        for (int i = 0; i < count; ++i) {
            const QDate next = nextMonthStart(first);
            CashFlowPeriod period;
            period.from = first;
            period.to = SolarHijri::ShamsiFromDate(next.addDays(-1));
            period.label = PersianWords::MonthName(first.mid(4, 2).toInt()) + u' ' + first.left(4);
            periods.append(period);
            first = SolarHijri::ShamsiFromDate(next);
        }
    }
    return periods;
}

CashFlow ReadCashFlow(SqlDatabase &database, const QDate &today, CashFlowStep step, int count)
{
    CashFlow flow;
    flow.periods = CashFlowPeriods(today, step, count);
    // The sums and the openings come from one state of the file.
    SqlReadTransaction snapshot(database);
    flow.opening = openingTotal(database);
    addSide(database, flow, receivedSide());
    addSide(database, flow, issuedSide());
    Rials balance = flow.opening;
    for (CashFlowPeriod &period : flow.periods) {
        flow.totalIn = added(flow.totalIn, period.in);
        flow.totalOut = added(flow.totalOut, period.out);
        balance = added(added(balance, period.in), -period.out);
        period.balance = balance;
    }
    return flow;
}

QList<CashOpening> ReadCashOpenings(SqlDatabase &database)
{
    QHash<qint64, Rials> amounts;
    SqlQuery query(database);
    query.prepare(u"select bank_acc, amount from cash_opening"_qs);
    while (query.next())
        amounts.insert(query.value(0).toLongLong(), query.value(1).toLongLong());
    QList<CashOpening> openings;
    for (const AccountName &account : ReadAccountNames(database)) {
        CashOpening opening{account.account, account.text, std::nullopt};
        if (amounts.contains(account.account))
            opening.amount = amounts.value(account.account);
        openings.append(opening);
    }
    return openings;
}

std::optional<Rials> CashOpeningFromText(const QString &text)
{
    // The marks that hold a number's sign in front of it in a right-to-left
    // line (LeftToRightNumber) are not part of what was typed.
    QString typed = text;
    typed = typed.remove(QRegularExpression(u"[\u200E\u200F\u202A-\u202E\u2066-\u2069]"_qs)).trimmed();
    QString digits = typed;
    if (digits.isEmpty())
        return std::nullopt;
    // A minus sign as a keyboard types it, or the mathematical one.
    const bool negative = digits.startsWith(u'-') || digits.startsWith(QChar(0x2212));
    if (negative)
        digits = digits.mid(1);
    // CompactDigits drops dashes between digits, as an ID is typed; an
    // amount has none.
    if (digits.contains(u'-'))
        digits.clear();
    digits = CompactDigits(digits).remove(u',').remove(QChar(0x066C));
    const bool onlyDigits = !digits.isEmpty()
        && std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!onlyDigits || digits.size() > kAmountMaxDigits)
        throw CashFlowError(QStringLiteral("«%1» مبلغ درستي نيست. مانده اول دوره را به ريال و بدون مميز بنويسيد، "
                                           "مثلا 1,500,000؛ براي حساب بدهکار علامت منفي را پيش از مبلغ بگذاريد، و "
                                           "براي نداشتن مانده خانه را خالي کنيد.")
                                .arg(typed));
    const Rials amount = digits.toLongLong();
    return negative ? -amount : amount;
}

void SaveCashOpening(SqlDatabase &database, qint64 account, std::optional<Rials> amount)
{
    SqlTransaction transaction(database);
    SqlQuery query(database);
    query.prepare(u"select 1 from bank_acc where bank_acc = :account"_qs);
    query.bindValue(u":account"_qs, account);
    if (!query.next())
        throw CashFlowError(QStringLiteral("حساب شماره %1 در حساب هاي بانکي نيست و مانده اول دوره آن ذخيره نشد. "
                                           "فهرست حساب ها را دوباره باز کنيد.")
                                .arg(account));
    if (amount) {
        query.prepare(u"insert into cash_opening (bank_acc, amount) values (:account, :amount) "
                      u"on conflict (bank_acc) do update set amount = excluded.amount"_qs);
        query.bindValue(u":amount"_qs, *amount);
    } else {
        query.prepare(u"delete from cash_opening where bank_acc = :account"_qs);
    }
    query.bindValue(u":account"_qs, account);
    query.exec();
    transaction.commit();
}
