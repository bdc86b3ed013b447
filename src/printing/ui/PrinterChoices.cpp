/*
 * Fills a printer box with the system default moved to the top, the other printers in listed
 * order, and the PDF entry last, then selects the first item.
 */
#include "PrinterChoices.h"

#include "printing/PrinterOffsets.h"

#include <QComboBox>
#include <QPrinterInfo>

void FillPrinterChoices(QComboBox *box)
{
    box->clear();
    const QString defaultPrinter = QPrinterInfo::defaultPrinterName();
    for (const QString &name : QPrinterInfo::availablePrinterNames()) {
        if (name == defaultPrinter)
            box->insertItem(0, name, name);
        else
            box->addItem(name, name);
    }
    box->addItem(u"فايل PDF"_qs, kPdfOutput);
    box->setCurrentIndex(0);
}
