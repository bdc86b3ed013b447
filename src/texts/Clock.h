#pragma once

#include <QDate>
#include <QDateTime>

// The one source of "today" for the whole program. Tests fix it to a known
// date; the program never does.
namespace Clock {

QDate today();

// Now: today() at the system's time of day, so that a test that fixes the
// day fixes the day of now() too.
QDateTime now();

// Fixes today() to `date`; an invalid date returns it to the system clock.
void setFixedToday(const QDate &date);

} // namespace Clock
