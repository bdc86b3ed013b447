/*
 * Prepares the receipt into a local report engine and shows a modal preview; both end when the
 * call returns.
 */
#include "ReceiptPreview.h"

#include "cheque/ChequeReceipt.h"

#include "data/DataModule.h"
#include "platform/report/ReportEngine.h"
#include "ui/kit/report/ReportPreviewDialog.h"

void ShowChequeReceipt(QWidget *parent, const QString &id)
{
    ReportEngine engine;
    PrepareChequeReceipt(engine, DM->Connection(), DM->ReportsFolder(), id);
    ReportPreviewDialog dialog(engine, parent);
    dialog.exec();
}
