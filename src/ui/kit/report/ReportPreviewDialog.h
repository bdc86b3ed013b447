#pragma once

#include <QPrintPreviewDialog>
#include <QPrinter>

class ReportEngine;

// The preview window of a report: pages, zoom and printing, with the sheets
// the engine prepared. The engine must outlive the dialog.
class ReportPreviewDialog : public QPrintPreviewDialog
{
    Q_OBJECT

public:
    explicit ReportPreviewDialog(ReportEngine &engine, QWidget *parent = nullptr);

private:
    void paintPages(QPrinter *printer);

    ReportEngine &m_engine;
};
