#pragma once

#include "ui/kit/hosting/HostedWindow.h"

class QKeyEvent;
class QLabel;
class QPushButton;
class QSpinBox;
class DataGrid;

// "چک هاي سررسيد": the cheques falling due in the coming days (seven unless
// the user asks for more or fewer), earliest first, with their count and
// total in the footer; printed as a list report (Ctrl+P, "چاپ"), exported to
// a spreadsheet ("Excel"), closed with Escape or "خروج". A working window on
// a page of the main window.
class DueChequesWindow : public HostedWindow
{
    Q_OBJECT

public:
    explicit DueChequesWindow(QWidget *parent = nullptr);

    // Shows the cheques of the `days` days from today.
    void setDays(int days);
    int days() const;

    DataGrid *grid() const { return m_grid; }
    QSpinBox *daysBox() const { return m_days; }
    QLabel *rangeLabel() const { return m_range; }
    QPushButton *printButton() const { return m_print; }
    QPushButton *excelButton() const { return m_excel; }
    QPushButton *exitButton() const { return m_exit; }

    QString helpTopic() const override { return u"due_list"_qs; }

public slots:
    void PrintClick();
    void ExcelClick();

protected:
    void FormShow() override;

private:
    void FormKeyDown(QKeyEvent *key);

    QSpinBox *m_days;
    QLabel *m_range;
    QPushButton *m_print;
    QPushButton *m_excel;
    QPushButton *m_exit;
    DataGrid *m_grid;
};
