/*
 * Lets the user choose a printer and a cheque layout, type that printer's offsets, see the
 * calibration page as it would land, save the offsets and print the page with none. FormShow fills
 * both boxes with their signals blocked, then calls printerChosen once, which loads the stored
 * offset into the editors and draws the picture. After that, editing either offset, changing the
 * layout or resizing redraws it, and changing the printer reloads its stored offset first. Offsets
 * are kept in tenths of a millimetre and shown as millimetres with one decimal; saving and the
 * picture both read the editors through ParseOffset.
 */
#include "PrinterCalibrationWindow.h"

#include "PrinterChoices.h"
#include "cheque/ChequeComposer.h"
#include "cheque/ChequeDefTable.h"
#include "cheque/ChequeError.h"
#include "data/DataModule.h"
#include "platform/db/SqlQuery.h"
#include "platform/notify/ErrorText.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportSheetWriter.h"
#include "printing/CalibrationPage.h"
#include "printing/PrinterOffsets.h"
#include "texts/SolarHijri.h"
#include "ui/kit/dialogs/MessDlgs.h"
#include "ui/kit/hosting/KeyCommandReceiver.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Pixels a millimetre in the picture: as many as the window has room for,
// within these bounds.
constexpr double kFewestPixelsPerMm = 1.0;
// The pixel scale is clamped between these two, whatever room the label has.
constexpr double kMostPixelsPerMm = 4.0;

QString millimetres(int tenths)
{
    // 15 tenths show as "1.5", -3 as "-0.3".
    return QString::number(tenths / 10.0, 'f', 1);
}

} // namespace

PrinterCalibrationWindow::PrinterCalibrationWindow(QWidget *parent)
    : HostedWindow(parent)
    , m_printer(new QComboBox(this))
    , m_layout(new QComboBox(this))
    , m_x(new QLineEdit(this))
    , m_y(new QLineEdit(this))
    , m_stored(new QLabel(this))
    , m_preview(new QLabel(this))
    , m_print(new QPushButton(u"چاپ صفحه تنظيم"_qs, this))
    , m_save(new QPushButton(u"ذخيره"_qs, this))
    , m_exit(new QPushButton(u"خروج"_qs, this))
    , m_status(new QLabel(this))
{
    setObjectName(u"frmPrinterCalibration"_qs);
    setWindowTitle(u"تنظيم چاپگر"_qs);
    m_printer->setObjectName(u"printerBox"_qs);
    m_layout->setObjectName(u"layoutBox"_qs);
    m_x->setObjectName(u"xEditor"_qs);
    m_y->setObjectName(u"yEditor"_qs);
    m_stored->setObjectName(u"storedLabel"_qs);
    m_preview->setObjectName(u"preview"_qs);
    m_status->setObjectName(u"statusLine"_qs);
    m_status->setFrameShape(QFrame::Panel);
    m_status->setFrameShadow(QFrame::Sunken);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setFrameShape(QFrame::StyledPanel);
    // The picture follows the room the window gives it, never the other way.
    m_preview->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    for (QLineEdit *box : {m_x, m_y}) {
        box->setLayoutDirection(Qt::LeftToRight);
        box->setAlignment(Qt::AlignCenter);
        box->setMaximumWidth(90);
        // Each keystroke redraws; text that does not parse shows the OffsetError message in place
        // of the picture.
        connect(box, &QLineEdit::textChanged, this, &PrinterCalibrationWindow::RefreshPreview);
    }
    for (QPushButton *button : {m_print, m_save, m_exit})
        button->setAutoDefault(false);

    auto *offsets = new QHBoxLayout;
    offsets->addWidget(new QLabel(u"افقي (به راست +) :"_qs, this));
    offsets->addWidget(m_x);
    offsets->addWidget(new QLabel(u"عمودي (به پايين +) :"_qs, this));
    offsets->addWidget(m_y);
    offsets->addWidget(new QLabel(u"ميليمتر"_qs, this));
    offsets->addStretch(1);
    auto *form = new QFormLayout;
    form->addRow(u"چاپگر :"_qs, m_printer);
    form->addRow(u"کاغذ نوع چک :"_qs, m_layout);
    form->addRow(u"جابجايي :"_qs, offsets);
    form->addRow(QString(), m_stored);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_print);
    buttons->addWidget(m_save);
    buttons->addStretch(1);
    buttons->addWidget(m_exit);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addWidget(m_preview, 1);
    layout->addWidget(m_status);

    // A new printer goes through printerChosen, so its own stored offset replaces whatever was
    // typed.
    connect(m_printer, &QComboBox::currentIndexChanged, this, [this] { printerChosen(); });
    connect(m_layout, &QComboBox::currentIndexChanged, this, &PrinterCalibrationWindow::RefreshPreview);
    connect(m_print, &QPushButton::clicked, this, &PrinterCalibrationWindow::PrintCalibrationClick);
    connect(m_save, &QPushButton::clicked, this, &PrinterCalibrationWindow::SaveClick);
    connect(m_exit, &QPushButton::clicked, this, &QWidget::close);
    new KeyCommandReceiver(this, [this](QKeyEvent *key) { FormKeyDown(key); });
}

void PrinterCalibrationWindow::FormShow()
{
    {
        // With both boxes filled quietly, printerChosen runs once below, after the layout box it
        // draws from is full.
        const QSignalBlocker quiet(m_printer);
        FillPrinterChoices(m_printer);
    }
    {
        const QSignalBlocker quiet(m_layout);
        m_layout->clear();
        SqlQuery layouts(DM->Connection());
        // Each layout shows its description (empty when null) and its paper size, and holds its id
        // as data.
        layouts.prepare(u"select id, coalesce(descr, ''), width, height from cheque_def order by id"_qs);
        while (layouts.next()) {
            m_layout->addItem(QStringLiteral("%1 (%2 × %3)")
                                  .arg(layouts.value(1).toString())
                                  .arg(layouts.value(2).toDouble())
                                  .arg(layouts.value(3).toDouble()),
                              layouts.value(0));
        }
    }
    printerChosen();
}

QString PrinterCalibrationWindow::device() const
{
    return m_printer->currentData().toString();
}

void PrinterCalibrationWindow::printerChosen()
{
    const PrinterOffset stored = ReadPrinterOffset(DM->Connection(), device());
    {
        // Both editors are set quietly, so the picture is drawn once, below, with both new values
        // rather than once per editor.
        const QSignalBlocker quietX(m_x);
        const QSignalBlocker quietY(m_y);
        m_x->setText(millimetres(stored.dx));
        m_y->setText(millimetres(stored.dy));
    }
    // This label keeps showing the saved offset while the editors are changed.
    m_stored->setText(QStringLiteral("جابجايي ذخيره شده اين چاپگر: افقي %1 و عمودي %2 ميليمتر")
                          .arg(millimetres(stored.dx), millimetres(stored.dy)));
    RefreshPreview();
}

void PrinterCalibrationWindow::RefreshPreview()
{
    const std::optional<ChequeDef> layout = ChequeDefTable::ReadById(DM->Connection(), m_layout->currentData().toInt());
    // When no layout is read, a prompt to define one stands in for the picture.
    if (!layout) {
        m_preview->setText(u"براي ديدن صفحه تنظيم، نخست يک نوع چک تعريف کنيد."_qs);
        return;
    }
    PrinterOffset offset;
    try {
        // The editors are joined as "x,y" for ParseOffset, for example "1.5,-0.5".
        offset = ParseOffset(m_x->text() + u',' + m_y->text());
    } catch (const OffsetError &error) {
        m_preview->setText(error.message());
        return;
    }
    try {
        ReportEngine engine;
        PrepareCalibrationPage(engine, *layout);
        const ReportPreparedPage &page = engine.preparedPages().first();
        // Eight pixels are kept back, four on each side.
        const QSize room = m_preview->contentsRect().size() - QSize(8, 8);
        // Room 792×392 on paper 200×90 mm gives min(3.96, 4.36) = 3.96 pixels a millimetre; room
        // 150 wide on 200 mm gives 0.75, raised to 1.0.
        const double perMm =
            std::clamp(std::min(room.width() / page.paperSizeMm.width(), room.height() / page.paperSizeMm.height()),
                       kFewestPixelsPerMm, kMostPixelsPerMm);
        // The typed offset is applied to the drawing, so the picture shows where the page would
        // land with it.
        m_preview->setPixmap(QPixmap::fromImage(RenderSheetImage(page, perMm, offset.mm())));
    } catch (const std::exception &error) {
        m_preview->setText(ErrorText(error));
    }
}

void PrinterCalibrationWindow::resizeEvent(QResizeEvent *event)
{
    HostedWindow::resizeEvent(event);
    // Before FormShow has filled the layout box there is nothing to draw, so early resizes skip
    // the database read.
    if (m_layout->count() > 0)
        RefreshPreview();
}

void PrinterCalibrationWindow::SaveClick()
{
    try {
        // A typed offset that does not parse is shown as a message and nothing is written.
        const PrinterOffset offset = ParseOffset(m_x->text() + u',' + m_y->text());
        WritePrinterOffset(DM->Connection(), device(), offset, DM->CurrentUser(), SolarHijri::TodayShamsi());
        // Reloading after the write makes the stored label and editors show what was saved.
        printerChosen();
        ShowMsg(u"جابجايي اين چاپگر ذخيره شد و در همه چاپ هاي آن به کار مي رود."_qs);
    } catch (const std::exception &error) {
        ShowMsg(ErrorText(error));
    }
}

void PrinterCalibrationWindow::PrintCalibrationClick()
{
    m_status->clear();
    try {
        const std::optional<ChequeDef> layout =
            ChequeDefTable::ReadById(DM->Connection(), m_layout->currentData().toInt());
        // A layout that cannot be read stops the print with kChequeLayoutMissing.
        if (!layout)
            throw ChequeError(kChequeLayoutMissing);
        ChequeOutput output = ChequeOutput::toPrinter(device());
        // For the PDF entry the user names the file; cancelling the file dialog returns with
        // nothing printed and the status line still empty.
        if (device() == kPdfOutput) {
            const QString file = QFileDialog::getSaveFileName(this, u"فايل PDF"_qs, QString(), u"PDF (*.pdf)"_qs);
            if (file.isEmpty())
                return;
            output = ChequeOutput::toPdf(file);
        }
        ReportEngine engine;
        PrepareCalibrationPage(engine, *layout);
        // The page measures the printer as it is: no offset of its own.
        engine.setSheetOffset(QPointF());
        PrintToOutput(engine, output, u"calibration"_qs, u"صفحه تنظيم"_qs);
        // The status line is set only once PrintToOutput has returned; after a throw it stays
        // cleared.
        m_status->setText(PrintedNotice(u"صفحه تنظيم"_qs, output));
    } catch (const std::exception &error) {
        ShowMsg(ErrorText(error));
    }
}

void PrinterCalibrationWindow::FormKeyDown(QKeyEvent *key)
{
    if (key->key() == Qt::Key_Escape)
        close();
}
