#pragma once

#include "texts/Rials.h"

#include <QString>
#include <QtGlobal>

#include <optional>

class QLineEdit;

// An amount box: whole Rials typed in Latin or Persian digits, with or
// without the "," of grouping, left to right and centred. A digit past
// kAmountMaxDigits (texts/AmountDigits.h) is refused as it is typed or
// pasted, so that no amount is kept that the words cannot spell.
//
//   MakeAmountBox(m_total);
//   const std::optional<Rials> total = AmountInBox(m_total->text());
void MakeAmountBox(QLineEdit *box);

// The whole Rials an amount box's text holds, read digit by digit (never
// through a floating-point number); nullopt while it holds no digit.
std::optional<Rials> AmountInBox(const QString &text);
