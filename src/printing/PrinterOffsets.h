#pragma once

#include "platform/notify/UserError.h"
#include "platform/report/ReportEngine.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <functional>

class SqlDatabase;

// Each printer's feed error: how far its pages land from where they are
// drawn, measured with the calibration page and typed in as a horizontal and
// a vertical offset in tenths of a millimetre (right and down are positive).
// Every page printed on that printer is moved by it: cheques, receipts and
// lists. Printers are known by their system (CUPS) name; PDF files by
// kPdfOutput.

inline const QString kPdfOutput = QString::fromLatin1(ReportEngine::kPdfDevice);

struct PrinterOffset
{
    int dx = 0; // tenths of a millimetre, rightwards
    int dy = 0; // tenths of a millimetre, downwards

    QPointF mm() const { return {dx / 10.0, dy / 10.0}; }
    bool isZero() const { return dx == 0 && dy == 0; }
    friend bool operator==(const PrinterOffset &, const PrinterOffset &) = default;
};

// The largest offset taken, either way: a centimetre is more than any feed
// error, and a mistyped figure.
constexpr int kMaxOffsetTenths = 100;

class OffsetError : public UserError
{
public:
    using UserError::UserError;
};

// "X,Y" in millimetres (a point for decimals, Persian digits accepted), as
// cheque-cli's --offset and the calibration window read it; to the nearest
// tenth. Throws OffsetError for anything else or beyond kMaxOffsetTenths.
PrinterOffset ParseOffset(const QString &text);

// The stored offset of the printer; none when nothing is stored.
PrinterOffset ReadPrinterOffset(SqlDatabase &database, const QString &printer);
// Stores the printer's offset (a zero offset removes its row). Throws
// OffsetError beyond kMaxOffsetTenths.
void WritePrinterOffset(SqlDatabase &database, const QString &printer, const PrinterOffset &offset, const QString &user,
                        const QString &date);

struct StoredOffset
{
    QString printer;
    PrinterOffset offset;
};
QList<StoredOffset> ReadPrinterOffsets(SqlDatabase &database);

// Makes every page the report engine prints or writes to PDF take the stored
// offset of its printer, read at each print from the connection `database`
// gives then. The connection is asked for at each print because the engine's
// setting outlives whoever made it: no connection, or a database that cannot
// say (closed, or without the table), gives no offset.
void UseStoredPrinterOffsets(std::function<SqlDatabase *()> database);
