/*
 * Finds paper cheques that were printed long ago but are still not registered with Sayad, for a
 * list and for a notice. UnregisteredCondition and UnregisteredCutoff together define the test:
 * the earliest print_log time must fall at or before now minus the allowed hours. The reading and
 * the counting queries bind that cutoff the same way. UnregisteredChequeCount runs the count on
 * its own thread with its own read-only connection and reports the result through counted.
 */
#include "UnregisteredCheques.h"

#include "IssuedChequeList.h"

#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"
#include "platform/notify/ErrorText.h"
#include "texts/SolarHijri.h"

#include <QSettings>
#include <QThread>

#include <exception>

namespace {

// One year in hours, the longest wait accepted from the settings.
constexpr int kLongestWaitHours = 365 * 24;

QString firstPrinted(const QString &alias)
{
    // The earliest print as "date time" text; a cheque that was never printed gives NULL.
    return QStringLiteral(
               "(select min(print_date || ' ' || print_time) from print_log where print_log.cheque_id = %1.id)")
        .arg(alias);
}

void bindCutoff(SqlQuery &query, const QDateTime &now, int hours)
{
    query.bindValue(u":printed_before"_qs, UnregisteredCutoff(now, hours));
}

} // namespace

int RegisterWithinHours()
{
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope, u"Delvan"_qs, u"cheque"_qs);
    bool whole = false;
    // Read as trimmed text, so " 48 " is accepted; a non-number, a value below 1 or one above a
    // year falls back to the default.
    const int hours = settings.value(u"sayad/register_within_hours"_qs).toString().trimmed().toInt(&whole);
    return whole && hours >= 1 && hours <= kLongestWaitHours ? hours : kRegisterWithinHoursByDefault;
}

QString UnregisteredCondition()
{
    return u"coalesce(cheque_book.sayad_registered, 0) <> 1 "
           u"and coalesce(cheque_book.status, 'issued') not in ('voided', 'cleared', 'returned') "
           u"and coalesce(cheque_book.cheque_kind, 'paper') <> 'digital' "
           u"and "_qs
        + firstPrinted(u"cheque_book"_qs) + u" <= :printed_before"_qs;
}

QString UnregisteredCutoff(const QDateTime &now, int hours)
{
    // For example, 48 hours before 14:05:00 gives 14:05:00 two days earlier, with the date written
    // in the solar calendar.
    const QDateTime cutoff = now.addSecs(-qint64(hours) * 3600);
    return SolarHijri::ShamsiFromDate(cutoff.date()) + u' ' + cutoff.time().toString(u"HH:mm:ss"_qs);
}

QList<UnregisteredCheque> ReadUnregisteredCheques(SqlDatabase &database, const QDateTime &now, int hours)
{
    SqlQuery query(database);
    query.prepare(u"select id, coalesce(perfix, ''), coalesce(chq_no, ''), coalesce(sayad_id, ''), "
                  u"coalesce(vajh, ''), amount, case when with_date = 1 then coalesce(chq_date, '') else '' end, "_qs
                  + firstPrinted(u"cheque_book"_qs) + u" as printed from cheque_book where "_qs
                  + UnregisteredCondition() + u" order by printed, id"_qs);
    bindCutoff(query, now, hours);
    QList<UnregisteredCheque> cheques;
    while (query.next()) {
        UnregisteredCheque cheque;
        cheque.id = query.value(0).toString();
        cheque.chequeNo = ChequeSerial(query.value(1).toString(), query.value(2).toString());
        cheque.sayadId = query.value(3).toString();
        cheque.payee = query.value(4).toString();
        cheque.amount = StoredRials(query.value(5), cheque.id);
        cheque.chequeDate = query.value(6).toString();
        cheque.firstPrinted = query.value(7).toString();
        cheques.append(cheque);
    }
    return cheques;
}

int CountUnregisteredCheques(SqlDatabase &database, const QDateTime &now, int hours)
{
    SqlQuery query(database);
    query.prepare(u"select count(*) from cheque_book where "_qs + UnregisteredCondition());
    bindCutoff(query, now, hours);
    return query.next() ? query.value(0).toInt() : 0;
}

QString UnregisteredNotice(int count, int hours)
{
    // No notice for a count of zero, or for the -1 that a failed count reports.
    if (count <= 0)
        return {};
    return QStringLiteral("%1 چک بيش از %2 ساعت پيش چاپ شده و هنوز در سامانه صياد ثبت نشده است.").arg(count).arg(hours);
}

UnregisteredChequeCount::UnregisteredChequeCount(const QString &databasePath, const QDateTime &now, int hours,
                                                 QObject *parent)
    : QObject(parent)
    , m_databasePath(databasePath)
    , m_now(now)
    , m_hours(hours)
{
}

UnregisteredChequeCount::~UnregisteredChequeCount()
{
    // Waits for a running count before deleting the thread, because the worker writes this
    // object's members.
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

void UnregisteredChequeCount::start()
{
    // A second call is ignored, so each object counts once.
    if (m_thread)
        return;
    m_thread = QThread::create([this] {
        try {
            // The worker opens its own read-only connection instead of using the caller's.
            SqlDatabase connection;
            connection.openLocation(m_databasePath, SqlDatabase::Access::ReadOnly);
            m_count = CountUnregisteredCheques(connection, m_now, m_hours);
        } catch (const std::exception &error) {
            // A failure is reported as a count of -1 together with the error's text.
            m_count = -1;
            m_failure = ErrorText(error);
        }
    });
    // With this object as context, counted is emitted in the object's thread, after the worker has
    // finished writing m_count and m_failure.
    connect(m_thread, &QThread::finished, this, [this] { emit counted(m_count, m_failure); });
    m_thread->start();
}
