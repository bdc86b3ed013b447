/*
 * Shows the receipt of the cheque `id` in a modal preview, prepared with the data module's
 * connection and reports folder.
 */
#include "ReceiptPreview.h"

#include "ChequeReceipt.h"

#include "data/DataModule.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPreviewDialog.h"

void ShowChequeReceipt(QWidget *parent, const QString &id)
{
    ReportEngine engine;
    PrepareChequeReceipt(engine, DM->Connection(), DM->ReportsFolder(), id);
    ReportPreviewDialog dialog(engine, parent);
    dialog.exec();
}
