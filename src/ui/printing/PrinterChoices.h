#pragma once

#include <QString>

class QComboBox;
struct ChequeOutput;

// Fills a box with where pages can go: the system's default printer first,
// the other printers, then "فايل PDF". Each printer's item holds its name,
// the PDF item kPdfOutput (PrinterOffsets.h), the device its offset is kept
// under.
void FillPrinterChoices(QComboBox *box);

// What a window's status line says once `what` (a cheque, the calibration
// page) has gone to `output`, so that a print is never silent: the printer's
// name (the system's default printer's for an unnamed one) or the file's
// path.
QString PrintedNotice(const QString &what, const ChequeOutput &output);
