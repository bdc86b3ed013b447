/*
 * Composes the cheque into a local report engine and shows it in a modal preview; both end when
 * the call returns.
 */
#include "ChequePreview.h"

#include "cheque/ChequeComposer.h"

#include "data/DataModule.h"
#include "platform/report/ReportEngine.h"
#include "ui/kit/report/ReportPreviewDialog.h"

void PreviewCheque(const ChequePrintInput &input, QWidget *parent)
{
    ReportEngine engine;
    ChequeComposer::Compose(engine, DM->Connection(), DM->ReportsFolder(), input);
    ReportPreviewDialog dialog(engine, parent);
    dialog.exec();
}
