#pragma once

#include "ui/kit/hosting/HostedForm.h"

class QKeyEvent;
class QPushButton;
class TDataGrid;

// "گزارش چاپ": every cheque printed, newest first: when, by whom, from where
// (the designer, a batch, cheque-cli), the cheque's register number, amount
// and payee, the printer or file, the option boxes and the offsets.
// "Excel" exports it; Escape or "خروج" closes it. A working window on a page
// of the main window, "frmPrintLog".
class TfrmPrintLog : public THostedForm
{
    Q_OBJECT

public:
    explicit TfrmPrintLog(QWidget *parent = nullptr);
    QString helpTopic() const override { return u"print_log"_qs; }

    TDataGrid *grid() const { return m_grid; }
    QPushButton *excelButton() const { return m_excel; }

    void ExcelClick();

protected:
    void FormShow() override;

private:
    void FormKeyDown(QKeyEvent *key);

    QPushButton *m_excel;
    QPushButton *m_exit;
    TDataGrid *m_grid;
};
