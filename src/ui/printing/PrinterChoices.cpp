/*
 * Fills the boxes that choose where pages go and words the notice shown once a page has gone
 * there.
 */
#include "PrinterChoices.h"

#include "cheque/ChequeComposer.h"
#include "platform/notify/BidiText.h"
#include "printing/PrinterOffsets.h"

#include <QComboBox>
#include <QPrinterInfo>

void FillPrinterChoices(QComboBox *box)
{
    box->clear();
    const QString defaultPrinter = QPrinterInfo::defaultPrinterName();
    for (const QString &name : QPrinterInfo::availablePrinterNames()) {
        // The default printer is inserted at the front whatever the system order, and
        // setCurrentIndex(0) then picks it; with no printers the PDF entry is the one chosen.
        if (name == defaultPrinter)
            box->insertItem(0, name, name);
        else
            box->addItem(name, name);
    }
    box->addItem(u"فايل PDF"_qs, kPdfOutput);
    box->setCurrentIndex(0);
}

QString PrintedNotice(const QString &what, const ChequeOutput &output)
{
    if (output.kind == ChequeOutput::Kind::Pdf)
        return what + u" در فايل "_qs + Isolated(output.target) + u" نوشته شد."_qs;
    return what + u" به چاپگر "_qs + Isolated(OutputDeviceName(output, what)) + u" فرستاده شد."_qs;
}
