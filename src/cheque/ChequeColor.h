#pragma once

#include <QColor>
#include <QtGlobal>

// The colour codes of a cheque layout: 32-bit numbers whose lowest byte is
// red, the next green and the next blue, stored in decimal. One code stands
// for "no colour".
namespace ChequeColor {

inline constexpr qint64 kNoColor = 536870911;

// The colour of a code; an invalid QColor for "no colour". A code outside
// 0..16777215 names no colour of its own either (the desktop the layouts come
// from used such codes only for system colours and "none"), so it reads as
// "no colour" too.
QColor toQColor(qint64 code);

// The code of a colour; kNoColor for an invalid QColor. The alpha is ignored.
qint64 fromQColor(const QColor &color);

// The colour a text of this code is printed in. "No colour" prints black:
// the date, the date in words and the payee of a new layout carry it, and
// they must stand legibly on the cheque.
QColor textColor(qint64 code);

} // namespace ChequeColor
