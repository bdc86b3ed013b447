#pragma once

#include "ChequeBatch.h"

#include "platform/notify/UserError.h"

#include <QByteArray>
#include <QString>

// A batch of cheques from a CSV file (UTF-8, comma-separated, fields in
// double quotes when they hold a comma, a quote or a line break). The first
// line names the columns: "bank" or "layout" first (the bank code, whose
// active layout prints the cheque, or the layout's id), then "amount"
// (Rials, digits, Persian digits and thousands separators accepted), "date"
// (yyyy/mm/dd or yyyymmdd; empty for an undated cheque), "payee" and,
// optionally, "sayad" (the leaf's 16-digit Sayad identifier, checked).
//
//   bank,amount,date,payee,sayad
//   1,"25,000,000",1403/06/31,آقاي احمدي,1234567890123456
//
// Every line is read and checked (with the option boxes it will print with)
// before anything is printed; the first bad line throws BatchFileError
// naming the line and the column.

class BatchFileError : public UserError
{
public:
    using UserError::UserError;
};

// The largest file taken, and the most lines: a bigger one is refused before
// it is read whole.
inline constexpr qint64 kBatchCsvMaxBytes = 50LL * 1024 * 1024;
inline constexpr int kBatchCsvMaxLines = 100000;

// The bytes of the file at `path`; throws BatchFileError for a file that
// cannot be read or is bigger than kBatchCsvMaxBytes (read no further).
QByteArray ReadBatchCsvFile(const QString &path);

// Layouts are read from `database`. `options`: the boxes the batch will print
// with; nothing for each layout's stored flags. Besides a bad field, refused with the reason: text that is
// not UTF-8 or holds U+FFFD, line ends of CR alone, more than
// kBatchCsvMaxLines lines. Amounts are whole Rials of at most 15 digits,
// thousands separators only between groups of three; dates are yyyy/mm/dd
// or yyyymmdd exactly; a payee is refused as the print log would refuse it
// (PayeeFault).
BatchPlan ReadBatchCsv(SqlDatabase &database, const QByteArray &csv, const std::optional<ChequeOptions> &options);
