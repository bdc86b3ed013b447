#pragma once

#include "ui/kit/hosting/HostedWindow.h"

#include "accounts/DueCheques.h"

class QComboBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;
class DataGrid;

// "چک هاي سررسيد": the cheques falling due in the coming days (seven unless
// the user asks for more or fewer), earliest first, both ways (the issued
// cheques to pay and the received ones to collect, or one way as chosen),
// each with its direction, their count and total in the footer, and beside
// them the money of each day: in, out and the net, with their sum. The
// average due date («راس») of the rows chosen with Ctrl or Shift shows under
// the list. Printed as a list report (Ctrl+P, "چاپ"), exported to a
// spreadsheet ("Excel"), closed with Escape or "خروج". A working window on a
// page of the main window.
class DueChequesWindow : public HostedWindow
{
    Q_OBJECT

public:
    explicit DueChequesWindow(QWidget *parent = nullptr);

    // Shows the cheques of the `days` days from today.
    void setDays(int days);
    int days() const;
    void setDirections(DueDirections directions);
    DueDirections directions() const;

    DataGrid *grid() const { return m_grid; }
    QSpinBox *daysBox() const { return m_days; }
    QComboBox *directionBox() const { return m_direction; }
    QLabel *rangeLabel() const { return m_range; }
    // The days' money: one row a day with a cheque, then «جمع».
    QTableWidget *dayTable() const { return m_dayTable; }
    QLabel *averageLabel() const { return m_average; }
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
    void showList();
    void showDays(const DueFlow &flow);
    void showAverageOfChosen();

    QSpinBox *m_days;
    QComboBox *m_direction;
    QLabel *m_range;
    QPushButton *m_print;
    QPushButton *m_excel;
    QPushButton *m_exit;
    DataGrid *m_grid;
    QTableWidget *m_dayTable;
    QLabel *m_average;
    DueFlow m_flow;
};
