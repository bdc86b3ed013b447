#pragma once

#include "printing/ChequeBatch.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// "چاپ گروهي": a batch of cheques printed as one job. The window names how
// many cheques will print and lists those that will not, with their reasons;
// the user ticks the option boxes all of them print with and chooses the
// printer or a PDF file. "چاپ" prints with a progress window whose
// "انصراف" cancels the whole job; the outcome is told, naming every cheque
// skipped.
class BatchPrintDialog : public QDialog
{
    Q_OBJECT

public:
    BatchPrintDialog(BatchPlan plan, QWidget *parent = nullptr);

    QCheckBox *tomanBox() const { return m_toman; }
    QCheckBox *slashesBox() const { return m_slashes; }
    QCheckBox *perforationBox() const { return m_perforation; }
    QCheckBox *noErasureBox() const { return m_noErasure; }
    QComboBox *outputBox() const { return m_output; }
    QLineEdit *pdfEditor() const { return m_pdf; }
    QListWidget *skippedList() const { return m_skipped; }
    QPushButton *printButton() const { return m_print; }
    const BatchResult &result() const { return m_result; }

    // The index of the output box that writes a PDF file.
    int pdfChoice() const;

    // "چاپ": the batch as the boxes say; the window closes once the job is
    // out or cancelled, and stays open on a failure, told.
    void PrintClick();

private:
    ChequeOptions options() const;

    BatchPlan m_plan;
    BatchResult m_result;
    QLabel *m_summary;
    QListWidget *m_skipped;
    QCheckBox *m_toman;
    QCheckBox *m_slashes;
    QCheckBox *m_perforation;
    QCheckBox *m_noErasure;
    QComboBox *m_output;
    QLineEdit *m_pdf;
    QPushButton *m_print;
};

// The outcome of a batch as the user is told it: how many printed, and each
// cheque skipped with its reason.
QString BatchOutcomeText(const BatchResult &result);
