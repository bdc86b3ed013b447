#pragma once

#include "PrinterOffsets.h"
#include "cheque/ChequeComposer.h"
#include "cheque/DesignerPrintInput.h"

#include <QList>
#include <QString>

#include <optional>

class SqlDatabase;

// The log of every cheque printed: from the designer's print mode, from a
// batch or from cheque-cli. A cheque printed twice is money at risk, so the
// register counts each cheque's prints and asks before printing one again.

enum class PrintSource { Designer, Batch, Cli };

struct PrintLogEntry
{
    QString chequeId; // the register number; empty for a cheque not in the register
    int layoutId = 0;
    double amount = 0;
    QString payee;
    QString output;   // the printer's name, or the PDF file
    ChequeOptions options;
    PrinterOffset offset;
    PrintSource source = PrintSource::Designer;
    QString user;
    QString date;     // yyyymmdd
    QString time;     // hh:mm:ss
};

// The option boxes as the log keeps them: "toman,slashes,perforation,no-erasure"
// (those ticked, in that order, as cheque-cli's --options names them).
QString OptionsText(const ChequeOptions &options);

void RecordPrint(SqlDatabase &database, const PrintLogEntry &entry);

// The row of one cheque printed through the composer to `output`: its
// printer (or file), the offset it printed with (the output's stored one
// unless given), now, and the option boxes of `input`.
void RecordChequePrint(SqlDatabase &database, const QString &chequeId, const ChequePrintInput &input,
                       const ChequeOutput &output, PrintSource source, const QString &user,
                       std::optional<PrinterOffset> offset = std::nullopt);

// How often a cheque was printed, and its last print.
struct PrintHistory
{
    int count = 0;
    QString lastDate; // yyyymmdd
    QString lastTime;
    QString lastUser;
    QString lastOutput;
};
PrintHistory ReadPrintHistory(SqlDatabase &database, const QString &chequeId);

// The question asked before a cheque printed before is printed again, naming
// how many times, when last and by whom; empty for a cheque never printed.
QString ReprintQuestion(const PrintHistory &history);

// The SQL expression of how many times the cheque_book row was printed.
QString PrintCountExpression();
