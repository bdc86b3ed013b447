#pragma once

class QComboBox;

// Fills a box with where pages can go: the system's default printer first,
// the other printers, then "فايل PDF". Each printer's item holds its name,
// the PDF item kPdfOutput (PrinterOffsets.h), the device its offset is kept
// under.
void FillPrinterChoices(QComboBox *box);
