#pragma once

#include <QString>

// The rules the issued-cheque register checks before it saves a cheque,
// without any window.

// The payee a bearer cheque carries, and the caption of the bearer box.
inline const QString kBearerPayee = QStringLiteral("حامل");

// Why a cheque whose bearer flag is `bearer` may not be saved with `payee`
// (blanks around it aside); empty when they agree. A bearer cheque names no
// payee: a name beside the flag would reach the Sayad system as a bearer
// cheque without the payee's ID. (A payee «حامل» without the flag is only
// warned about: the cheque is then a named one.)
QString BearerPayeeRefusal(bool bearer, const QString &payee);

// Whether saving asks about a cheque date before `today`: for a dated
// cheque that is new, or whose date is not the one saved (`savedDate`). A
// saved cheque edited for another reason (its status, its Sayad
// registration) is not asked again. Dates are yyyymmdd.
bool AsksAboutPastDate(bool inserting, const QString &savedDate, const QString &date, const QString &today);
