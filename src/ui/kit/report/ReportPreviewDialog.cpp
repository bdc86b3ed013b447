#include "ReportPreviewDialog.h"

#include "platform/report/ReportEngine.h"
#include "platform/report/ReportError.h"

#include <QMessageBox>

ReportPreviewDialog::ReportPreviewDialog(ReportEngine &engine, QWidget *parent)
    : QPrintPreviewDialog(parent)
    , m_engine(engine)
{
    setWindowTitle(QStringLiteral("پيش نمايش چاپ"));
    setWindowState(windowState() | Qt::WindowMaximized);
    connect(this, &QPrintPreviewDialog::paintRequested, this, &ReportPreviewDialog::paintPages);
}

void ReportPreviewDialog::paintPages(QPrinter *printer)
{
    // The preview asks for its pages from inside Qt's event handling, where
    // an exception must not pass.
    try {
        m_engine.print(*printer);
    } catch (const ReportError &error) {
        QMessageBox::critical(this, windowTitle(), error.message());
    }
}
