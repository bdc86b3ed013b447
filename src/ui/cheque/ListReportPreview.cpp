/*
 * Each function fills a local report engine with one report, using the database connection and the
 * reports folder, then shows a modal preview of it. The engine and the dialog end when the call
 * returns.
 */
#include "ListReportPreview.h"

#include "cheque/ListReports.h"

#include "data/DataModule.h"
#include "platform/report/ReportEngine.h"
#include "ui/kit/report/ReportPreviewDialog.h"

namespace {

// Takes the preparer as a plain function pointer. This fits the two reports that need only the
// engine, connection and folder; the due and issued lists also take a list.
void ShowListReport(void (*prepare)(ReportEngine &, SqlDatabase &, const QString &), QWidget *parent)
{
    ReportEngine engine;
    prepare(engine, DM->Connection(), DM->ReportsFolder());
    ReportPreviewDialog dialog(engine, parent);
    dialog.exec();
}

} // namespace

void ShowBankList(QWidget *parent)
{
    ShowListReport(PrepareBankListReport, parent);
}

void ShowChequeDefList(QWidget *parent)
{
    ShowListReport(PrepareChequeDefListReport, parent);
}

void ShowDueList(const DueList &list, QWidget *parent)
{
    ReportEngine engine;
    PrepareDueListReport(engine, DM->Connection(), DM->ReportsFolder(), list);
    ReportPreviewDialog dialog(engine, parent);
    dialog.exec();
}

void ShowIssuedList(const IssuedChequeList &list, QWidget *parent)
{
    ReportEngine engine;
    PrepareIssuedListReport(engine, DM->Connection(), DM->ReportsFolder(), list);
    ReportPreviewDialog dialog(engine, parent);
    dialog.exec();
}
