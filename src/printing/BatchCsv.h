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

// `options`: the boxes the batch will print with; nothing for each layout's
// stored flags.
BatchPlan ReadBatchCsv(const QByteArray &csv, const std::optional<ChequeOptions> &options);
