#pragma once

#include <QDate>

// The one source of "today" for the whole program. Tests fix it to a known
// date; the program never does.
namespace Clock {

QDate today();

// Fixes today() to `date`; an invalid date returns it to the system clock.
void setFixedToday(const QDate &date);

} // namespace Clock
