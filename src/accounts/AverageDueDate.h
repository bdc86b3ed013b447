#pragma once

#include "texts/Rials.h"

#include <QList>
#include <QString>

#include <optional>

// The average due date («راس») of several cheques: the mean of their due
// dates weighted by their amounts, rounded to the nearest day (a half day
// rounds to the later one). Ten million due 1405/01/10 and thirty million
// due 1405/02/10 fall on day (10 × 10 + 30 × 41) / 40 = 33.25 of the year,
// 1405/02/02.

struct DatedAmount
{
    Rials amount = 0;
    QString date; // yyyymmdd, Solar Hijri; empty for an undated cheque
};

// The average due date as yyyymmdd; nothing when no cheque is dated with an
// amount above zero. Undated cheques and those of no amount do not count.
// The sums are exact for any number of cheques of up to kMaxRials each.
// Throws InvalidNumberError for a date that is no Solar Hijri day.
std::optional<QString> AverageDueDate(const QList<DatedAmount> &cheques);

// What a footer says of it: "راس : 1405/02/02", or empty with nothing to say.
QString AverageDueDateText(const QList<DatedAmount> &cheques);
