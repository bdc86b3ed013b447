#include "Clock.h"

#include <atomic>

namespace {
// Julian day of the fixed date, or 0 for the system clock.
std::atomic<qint64> g_fixedJulianDay{0};
} // namespace

QDate Clock::today()
{
    const qint64 fixed = g_fixedJulianDay.load(std::memory_order_relaxed);
    return fixed ? QDate::fromJulianDay(fixed) : QDate::currentDate();
}

QDateTime Clock::now()
{
    return QDateTime(today(), QTime::currentTime());
}

void Clock::setFixedToday(const QDate &date)
{
    g_fixedJulianDay.store(date.isValid() ? date.toJulianDay() : 0, std::memory_order_relaxed);
}
