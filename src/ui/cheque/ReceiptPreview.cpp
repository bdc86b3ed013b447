#include "ReceiptPreview.h"

#include "cheque/ChequeReceipt.h"

#include "platform/report/ReportEngine.h"
#include "ui/kit/report/ReportPreviewDialog.h"

void ShowChequeReceipt(QWidget *parent, const QString &id)
{
    ReportEngine engine;
    PrepareChequeReceipt(engine, id);
    ReportPreviewDialog dialog(engine, parent);
    dialog.exec();
}
