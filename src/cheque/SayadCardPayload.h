#pragma once

#include "texts/Rials.h"

#include <QByteArray>
#include <QString>

#include <optional>

// What the QR code of a registration card holds: the values the issuer types
// into the bank's app to register the cheque in the Sayad system, so that a
// phone can read them back instead of the clerk typing them off the page.
//
// The payload is UTF-8 text, one field a line (lines end in LF), each line a
// key, a colon and the value, in this order:
//
//   sayad_id:1234567890123456     the Sayad identifier, 16 plain digits
//   date:1403/06/01               the cheque's date, yyyy/mm/dd; empty when undated
//   amount:1500000                the amount in plain digits of Rials
//   payee:علي رضايي               the payee's name
//   payee_id:0012345678           the payee's national code, national ID or foreign code
//   payee_id_type:natural         natural, legal or foreign (as cheque_book stores it); empty when unknown
//   reason_code:GPPC              the reason for payment («بابت»), its Sayad code
//
// A line break inside a value (a payee written on two lines) is written as a
// blank, so that every field stays on its line.
struct SayadCardPayload
{
    QString sayadId;
    QString chequeDate; // yyyymmdd; empty for an undated cheque
    Rials amount = 0;
    QString payee;
    QString payeeId;
    QString payeeIdType; // natural, legal, foreign or empty
    QString reasonCode;

    bool operator==(const SayadCardPayload &) const = default;
};

QByteArray WriteSayadCardPayload(const SayadCardPayload &payload);

// The payload read back: nothing unless the text has exactly the keys above,
// each once and in their order, a 16-digit identifier, a date of the form
// yyyy/mm/dd or none, and an amount of plain digits.
std::optional<SayadCardPayload> ReadSayadCardPayload(const QByteArray &text);
