#pragma once

#include "PrinterOffsets.h"
#include "cheque/ChequeComposer.h"
#include "cheque/ChequePrintInputFor.h"
#include "platform/report/OutputCommit.h"
#include "texts/Rials.h"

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
    Rials amount = 0;
    QString payee;
    QString output; // the printer's name, or the PDF file
    ChequeOptions options;
    PrinterOffset offset;
    PrintSource source = PrintSource::Designer;
    QString user;
    QString date; // yyyymmdd
    QString time; // hh:mm:ss
};

// The option boxes as the log keeps them: "toman,slashes,perforation,no-erasure"
// (those ticked, in that order, as cheque-cli's --options names them).
QString OptionsText(const ChequeOptions &options);

void RecordPrint(SqlDatabase &database, const PrintLogEntry &entry);

// Throws UserError, naming the field, when `entry` cannot be stored as it
// is: a payee, output or user with a character the database's code page
// cannot hold, a payee longer than kPayeeMaxLength or holding a NUL.
void RefuseUnstorable(const PrintLogEntry &entry);

// The payee's own part of that check, for what reads payees before printing
// (a batch file); the reason without the field's name.
QString PayeeFault(const QString &payee);

// The log rows of one print, written so that a print is logged exactly when
// it is out: each row is checked as it is added (RefuseUnstorable), before
// anything is printed; commit() is the output's commit step (OutputCommit),
// which writes them all in one transaction just before the output is made
// final, and takes them out again when the output fails after all. The
// object must outlive the print.
class PrintLogRows
{
public:
    explicit PrintLogRows(SqlDatabase &database)
        : m_database(database)
    {
    }

    void add(const PrintLogEntry &entry);
    OutputCommit commit();

private:
    void write();
    void revoke();

    SqlDatabase &m_database;
    QList<PrintLogEntry> m_entries;
    QList<qint64> m_written;
};

// The log row of one cheque printed through the composer to `output`: its
// printer (or the PDF file's absolute path), the offset it printed with (the
// output's stored one unless given), now, and the option boxes of `input`.
PrintLogEntry ChequePrintEntry(SqlDatabase &database, const QString &chequeId, const ChequePrintInput &input,
                               const ChequeOutput &output, PrintSource source, const QString &user,
                               std::optional<PrinterOffset> offset = std::nullopt);

// How an output is named in the log: the printer's name, or the PDF file's
// absolute path.
QString LoggedOutput(const ChequeOutput &output, const QString &device);

// Prints one cheque through the composer, with the template of
// `reportsFolder`, and logs it (PrintLogRows): nothing is printed when its row
// cannot be stored, and no row stays when the output fails.
void PrintLoggedCheque(SqlDatabase &database, const QString &reportsFolder, const QString &chequeId,
                       const ChequePrintInput &input, const ChequeOutput &output, PrintSource source,
                       const QString &user, std::optional<PrinterOffset> offset = std::nullopt);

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
