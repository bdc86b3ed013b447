/*
 * Prints a planned batch of cheques in one run. The dialog shows how many cheques will print and
 * which are skipped with their reasons, starts the option boxes from the first cheque's stored
 * layout, and lets the user pick a printer or a PDF file. PrintClick builds a request from the
 * options, the current user and the reports folder. It runs PrintBatch under a window-modal
 * progress dialog whose cancel button can stop it, then shows the outcome and closes.
 * BatchOutcomeText turns a batch result into that closing message.
 */
#include "BatchPrintDialog.h"

#include "PrinterChoices.h"
#include "cheque/ChequeDefTable.h"
#include "data/DataModule.h"
#include "desktop/HelpTopics.h"
#include "platform/notify/ErrorText.h"
#include "ui/kit/dialogs/MessDlgs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

BatchPrintDialog::BatchPrintDialog(BatchPlan plan, QWidget *parent)
    : QDialog(parent)
    , m_plan(std::move(plan))
    , m_summary(new QLabel(this))
    , m_skipped(new QListWidget(this))
    , m_toman(new QCheckBox(u"معادل به تومان"_qs, this))
    , m_slashes(new QCheckBox(u"حواله کرد"_qs, this))
    , m_perforation(new QCheckBox(u"پرفراژ ديده شود"_qs, this))
    , m_noErasure(new QCheckBox(u"فاقد قلم خوردگي"_qs, this))
    , m_output(new QComboBox(this))
    , m_pdf(new QLineEdit(this))
    , m_print(new QPushButton(u"چاپ"_qs, this))
{
    setObjectName(u"frmBatchPrint"_qs);
    setWindowTitle(u"چاپ گروهي چک ها"_qs);
    SetWindowHelpTopic(this, u"batch_print"_qs);
    setLayoutDirection(Qt::RightToLeft);
    m_skipped->setObjectName(u"skippedList"_qs);
    m_output->setObjectName(u"outputBox"_qs);
    m_pdf->setObjectName(u"pdfEditor"_qs);
    m_pdf->setLayoutDirection(Qt::LeftToRight);
    m_print->setObjectName(u"printButton"_qs);

    m_summary->setText(
        QStringLiteral("%1 چک، هر کدام در يک صفحه با نوع چک بانک خود، يکجا چاپ مي شود.").arg(m_plan.cheques.size()));
    for (const BatchSkip &skip : std::as_const(m_plan.skipped))
        m_skipped->addItem(skip.label + u" : "_qs + skip.reason);
    // The skipped list shows only when the plan skipped something; its caption label is added
    // under the same condition further down.
    m_skipped->setVisible(!m_plan.skipped.isEmpty());

    // The option boxes start as the first cheque's layout stores them.
    if (!m_plan.cheques.isEmpty()) {
        const int layoutId = m_plan.cheques.first().layoutId;
        // When the first cheque's layout cannot be read, the boxes stay unticked. The toman box is
        // never taken from the stored layout and always starts unticked.
        if (const std::optional<ChequeDef> layout = ChequeDefTable::ReadById(DM->Connection(), layoutId)) {
            const ChequeOptions stored = ChequeOptions::Stored(*layout);
            m_slashes->setChecked(stored.slashes);
            m_perforation->setChecked(stored.perforation);
            m_noErasure->setChecked(stored.noErasure);
        }
    }

    FillPrinterChoices(m_output);
    auto *browse = new QToolButton(this);
    browse->setText(u"…"_qs);
    connect(browse, &QToolButton::clicked, this, [this] {
        const QString file = QFileDialog::getSaveFileName(this, u"فايل PDF"_qs, m_pdf->text(), u"PDF (*.pdf)"_qs);
        if (!file.isEmpty())
            m_pdf->setText(file);
    });
    // Enables the file box and its browse button only while the PDF entry is chosen. It is called
    // once at once so the starting state matches the printer list's first selection.
    const auto showPdf = [this, browse] {
        const bool pdf = m_output->currentIndex() == pdfChoice();
        m_pdf->setEnabled(pdf);
        browse->setEnabled(pdf);
    };
    connect(m_output, &QComboBox::currentIndexChanged, this, showPdf);
    showPdf();

    auto *options = new QHBoxLayout;
    for (QCheckBox *box : {m_toman, m_slashes, m_perforation, m_noErasure})
        options->addWidget(box);
    auto *file = new QHBoxLayout;
    file->addWidget(m_pdf, 1);
    file->addWidget(browse);
    auto *form = new QFormLayout;
    form->addRow(u"چاپگر :"_qs, m_output);
    form->addRow(u"فايل :"_qs, file);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(m_print, QDialogButtonBox::AcceptRole);
    buttons->addButton(u"انصراف"_qs, QDialogButtonBox::RejectRole);
    // An empty plan leaves nothing to print, so the print button stays disabled and PrintClick
    // cannot run.
    m_print->setEnabled(!m_plan.cheques.isEmpty());
    connect(m_print, &QPushButton::clicked, this, &BatchPrintDialog::PrintClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    if (!m_plan.skipped.isEmpty())
        layout->addWidget(new QLabel(u"اين چک ها چاپ نمي شوند :"_qs, this));
    layout->addWidget(m_skipped);
    layout->addLayout(options);
    layout->addLayout(form);
    layout->addWidget(buttons);
    resize(560, sizeHint().height());
}

int BatchPrintDialog::pdfChoice() const
{
    // The PDF entry's index is looked up by its data on every call rather than stored, so it
    // follows whatever order FillPrinterChoices gave the list.
    return m_output->findData(kPdfOutput);
}

ChequeOptions BatchPrintDialog::options() const
{
    return {m_toman->isChecked(), m_slashes->isChecked(), m_perforation->isChecked(), m_noErasure->isChecked()};
}

void BatchPrintDialog::PrintClick()
{
    BatchRequest request;
    request.options = options();
    request.user = DM->CurrentUser();
    request.reportsFolder = DM->ReportsFolder();
    if (m_output->currentIndex() == pdfChoice()) {
        // A blank file name stops before anything prints, with the focus placed on the box to
        // fill.
        if (m_pdf->text().trimmed().isEmpty()) {
            m_pdf->setFocus();
            ShowMsg(u"نام فايل PDF را وارد کنيد"_qs);
            return;
        }
        request.output = ChequeOutput::toPdf(m_pdf->text().trimmed());
    } else {
        request.output = ChequeOutput::toPrinter(m_output->currentData().toString());
    }

    // The progress range runs from 0 to the cheque count. With the 300 ms minimum duration, a
    // batch that finishes sooner never shows the dialog.
    QProgressDialog progress(u"چاپ چک ها ..."_qs, u"انصراف"_qs, 0, int(m_plan.cheques.size()), this);
    progress.setWindowTitle(windowTitle());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    try {
        // The callback receives the count done so far. processEvents lets the cancel button be
        // pressed mid-batch, and returning false asks PrintBatch to stop.
        m_result = PrintBatch(DM->Connection(), m_plan, request, [&progress](int done, int) {
            progress.setValue(done);
            QApplication::processEvents();
            return !progress.wasCanceled();
        });
    } catch (const std::exception &error) {
        progress.reset();
        ShowMsg(ErrorText(error));
        return;
    }
    progress.reset();
    ShowMsg(BatchOutcomeText(m_result));
    accept();
}

QString BatchOutcomeText(const BatchResult &result)
{
    // A cancelled batch is reported as printing nothing, whatever the printed count holds.
    if (result.cancelled)
        return u"چاپ گروهي لغو شد و چيزي چاپ نشد."_qs;
    QString text = QStringLiteral("%1 چک چاپ شد.").arg(result.printed);
    if (!result.skipped.isEmpty()) {
        text += u"\nاين چک ها چاپ نشدند :"_qs;
        for (const BatchSkip &skip : result.skipped)
            text += u'\n' + skip.label + u" : "_qs + skip.reason;
    }
    return text;
}
