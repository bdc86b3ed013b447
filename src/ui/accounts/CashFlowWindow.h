#pragma once

#include "accounts/CashFlow.h"
#include "ui/kit/hosting/HostedWindow.h"

class QBarSet;
class QChart;
class QChartView;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineSeries;
class QPainter;
class QPrinter;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTableWidgetItem;

// "گردش نقدينگي": for the coming weeks or Solar months, bars of what the
// received cheques bring in and the issued cheques take out, and a line of
// the balance from the opening balances typed beside it for each account
// (kept in the database). Read from right to left, the first period at the
// right edge. Printed ("چاپ", Ctrl+P) or saved as a PNG picture or a PDF
// document ("ذخيره"); closed with Escape or "خروج". A working window on a
// page of the main window.
class CashFlowWindow : public HostedWindow
{
    Q_OBJECT

public:
    explicit CashFlowWindow(QWidget *parent = nullptr);

    // Draws `count` weeks or months from the one today is in.
    void setPeriods(CashFlowStep step, int count);
    CashFlowStep step() const;
    // Reads the cheques and the openings again and draws them.
    void redraw();

    const CashFlow &flow() const { return m_flow; }

    QComboBox *stepBox() const { return m_step; }
    QSpinBox *countBox() const { return m_count; }
    QTableWidget *openingsTable() const { return m_openings; }
    QChart *chart() const { return m_chart; }
    QBarSet *inBars() const { return m_in; }
    QBarSet *outBars() const { return m_out; }
    QLineSeries *balanceLine() const { return m_balance; }
    QLabel *rangeLabel() const { return m_range; }
    QLabel *totalsLabel() const { return m_totals; }

    QString helpTopic() const override { return u"cash_flow"_qs; }

    // The page as it is printed or saved: the title, the chart and the totals
    // in `area`.
    void paintPage(QPainter &painter, const QRectF &area);
    void printTo(QPrinter &printer);
    // A PNG picture or a PDF document, as the file's extension says. Throws
    // UserError (a file of another kind, a file that cannot be written).
    void saveTo(const QString &file);

public slots:
    void PrintClick();
    void SaveClick();

protected:
    void FormShow() override;

private:
    void FormKeyDown(QKeyEvent *key);
    void readOpenings();
    void openingEdited(QTableWidgetItem *item);
    void drawChart();
    QString rangeText() const;

    CashFlow m_flow;
    QComboBox *m_step;
    QSpinBox *m_count;
    QLabel *m_range;
    QPushButton *m_print;
    QPushButton *m_save;
    QPushButton *m_exit;
    QTableWidget *m_openings;
    QChart *m_chart;
    QChartView *m_view;
    QBarSet *m_in;
    QBarSet *m_out;
    QLineSeries *m_balance;
    QLabel *m_totals;
};
