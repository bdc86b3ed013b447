#include "ListReportPreview.h"

#include "ListReports.h"

#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPreviewDialog.h"

// Prepares the bank list into a fresh engine and shows it in a modal preview under `parent`.
void ShowBankList(QWidget *parent)
{
    ReportEngine engine;
    PrepareBankListReport(engine);
    ReportPreviewDialog dialog(engine, parent);
    dialog.exec();
}
