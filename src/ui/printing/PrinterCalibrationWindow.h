#pragma once

#include "ui/kit/hosting/HostedWindow.h"

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

// "تنظيم چاپگر": each printer's offset. The user chooses the printer (or PDF
// files) and a cheque layout whose paper to measure on, prints the
// calibration page with no offset ("چاپ صفحه تنظيم"), measures its crosses
// with a ruler and types the offsets in millimetres; the picture shows the
// page as it will land with them. "ذخيره" keeps them for every page printed
// on that printer from then on. A working window on a page of the main
// window, "frmPrinterCalibration".
class PrinterCalibrationWindow : public HostedWindow
{
    Q_OBJECT

public:
    explicit PrinterCalibrationWindow(QWidget *parent = nullptr);
    QString helpTopic() const override { return u"calibration"_qs; }

    QComboBox *printerBox() const { return m_printer; }
    QComboBox *layoutBox() const { return m_layout; }
    QLineEdit *xEditor() const { return m_x; }
    QLineEdit *yEditor() const { return m_y; }
    QLabel *preview() const { return m_preview; }
    QLabel *storedLabel() const { return m_stored; }
    QPushButton *printButton() const { return m_print; }
    QPushButton *saveButton() const { return m_save; }
    // The window's status line: where the calibration page went.
    QLabel *statusLine() const { return m_status; }

    // The device the printer box names: a printer's name, or the PDF entry.
    QString device() const;

    void SaveClick();
    // The calibration page, with no offset, to the chosen printer (for PDF
    // files: into the file the user names); the status line then says where
    // it went.
    void PrintCalibrationClick();
    // The picture again, with the offsets as typed.
    void RefreshPreview();

protected:
    void FormShow() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void printerChosen();
    void FormKeyDown(QKeyEvent *key);

    QComboBox *m_printer;
    QComboBox *m_layout;
    QLineEdit *m_x;
    QLineEdit *m_y;
    QLabel *m_stored;
    QLabel *m_preview;
    QPushButton *m_print;
    QPushButton *m_save;
    QPushButton *m_exit;
    QLabel *m_status;
};
