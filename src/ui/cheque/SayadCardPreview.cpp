/*
 * Prepares the card into a local report engine and shows a modal preview; both are gone when it
 * returns.
 */
#include "SayadCardPreview.h"

#include "cheque/SayadCard.h"

#include "data/DataModule.h"
#include "platform/report/ReportEngine.h"
#include "ui/kit/report/ReportPreviewDialog.h"

void ShowSayadCard(QWidget *parent, const QString &id)
{
    ReportEngine engine;
    PrepareSayadCard(engine, DM->Connection(), DM->ReportsFolder(), id);
    ReportPreviewDialog dialog(engine, parent);
    dialog.exec();
}
