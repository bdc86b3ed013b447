#pragma once

#include "ui/kit/hosting/HostedWindow.h"

class QKeyEvent;
class QPushButton;
class DataGrid;

// "گزارش چاپ": every cheque printed, newest first: when, by whom, from where
// (the designer, a batch, cheque-cli), the cheque's register number, amount
// and payee, the printer or file, the option boxes and the offsets.
// "Excel" exports it; Escape or "خروج" closes it. A working window on a page
// of the main window, "frmPrintLog".
class PrintLogWindow : public HostedWindow
{
    Q_OBJECT

public:
    explicit PrintLogWindow(QWidget *parent = nullptr);
    QString helpTopic() const override { return u"print_log"_qs; }

    DataGrid *grid() const { return m_grid; }
    QPushButton *excelButton() const { return m_excel; }

    void ExcelClick();

protected:
    void FormShow() override;

private:
    void FormKeyDown(QKeyEvent *key);

    QPushButton *m_excel;
    QPushButton *m_exit;
    DataGrid *m_grid;
};
