/*
 * Sets up the cheque print template for one cheque and sends the prepared page to a printer or a
 * PDF file. PrintCheque builds a ReportEngine and calls ChequeComposer::Compose. That creates a
 * one-off ChequeJobComposer, which loads or reuses the parsed template and finds the page, the
 * band and the eight text boxes. It then validates the stored layout, sets the paper through
 * SetChequePaper, places and styles every box, and prepares the page from one ChequePrintRow.
 * PrintToOutput then chooses the device, with OutputDeviceName giving the same printer checks and
 * errors.
 */
#include "ChequeComposer.h"

#include "ChequeColor.h"
#include "ChequeError.h"
#include "ChequePrintRow.h"
#include "DesignerMetrics.h"
#include "ItemFont.h"

#include "data/ProgramFolder.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportError.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace {

// Layout geometry is stored in millimetres, and the template takes these units. An item 10 mm from
// the cheque's left lands at 10 * kUnitsPerMm.
constexpr double kUnitsPerMm = DesignerMetrics::kPixelsPerMm;

// The trailing return covers a value outside the enumerators, for example one made by a cast, and
// it maps that value to centred.
ReportHAlign reportAlign(VisualSide side)
{
    switch (side) {
    case VisualSide::Left:
        return ReportHAlign::Left;
    case VisualSide::Right:
        return ReportHAlign::Right;
    case VisualSide::Center:
        return ReportHAlign::Center;
    }
    return ReportHAlign::Center;
}

// A template alignment outside the three enumerators reads as centred, the same fallback as
// reportAlign.
VisualSide visualSide(ReportHAlign align)
{
    switch (align) {
    case ReportHAlign::Left:
        return VisualSide::Left;
    case ReportHAlign::Right:
        return VisualSide::Right;
    case ReportHAlign::Center:
        return VisualSide::Center;
    }
    return VisualSide::Center;
}

// The item's font text over the template's own font of the box.
void applyFont(ReportTextBox &box, const QString &fontSpec)
{
    // An empty font text leaves the template's own font, size, bold, alignment and colour on the
    // box.
    if (fontSpec.isEmpty())
        return;
    // The ItemFont is seeded from the box's current settings: the size is rounded by
    // DesignerMetrics::nearest, and the colour is turned back into a code. ParseFontSpec then
    // reads the item's text over these settings.
    ItemFont font{box.fontName(), int(DesignerMetrics::nearest(box.fontSize())), box.fontBold(),
                  visualSide(box.hAlign()), ChequeColor::fromQColor(box.textColor())};
    ParseFontSpec(fontSpec, font);
    box.setFontName(font.name);
    box.setFontSize(font.size);
    box.setFontBold(font.bold);
    box.setHAlign(reportAlign(font.alignment));
    // textColor turns a kNoColor code into black, so such a font never sets an invalid QColor on
    // the box.
    box.setTextColor(ChequeColor::textColor(font.color));
}

} // namespace

void SetChequePaper(ReportPage &page, const ChequeDef &layout)
{
    // The kind and orientation are set before the sheet's size is read back below. That way the
    // margins use the sheet as the page now reports it, with orientation applied.
    page.setPaperKind(layout.isCustomPaper() ? ReportPaperKind::Custom : ReportPaperKind::A4);
    page.setOrientation(layout.isLandscape() ? ReportOrientation::Landscape : ReportOrientation::Portrait);
    if (layout.isCustomPaper()) {
        page.setPaperWidth(DesignerMetrics::nearest(layout.width));
        page.setPaperHeight(DesignerMetrics::nearest(layout.height));
    }
    const double paperWidth = page.paperWidth();
    const double paperHeight = page.paperHeight();
    // Landscape puts the cheque against the right edge and centres it vertically. If the page
    // reports a 297 by 210 sheet, a 180 by 80 cheque gets a left margin of 117, a right margin of
    // 0 and a top margin of 65.
    if (layout.isLandscape()) {
        page.setLeftMargin(paperWidth - layout.width);
        page.setRightMargin(0);
        page.setTopMargin((paperHeight - layout.height) / 2);
    } else {
        page.setLeftMargin((paperWidth - layout.width) / 2);
        page.setRightMargin((paperWidth - layout.width) / 2);
        page.setTopMargin(0);
    }
}

QString ChequeComposer::TemplatePath(const QString &reportsFolder)
{
    return ReportTemplatePath(reportsFolder, u"cheque_print.fr3"_qs);
}

void ChequeComposer::Compose(ReportEngine &engine, SqlDatabase &database, const QString &reportsFolder,
                             const ChequePrintInput &input)
{
    // A fresh job composer per call, so a single cheque always reads the template and its layout
    // anew.
    ChequeJobComposer(database, reportsFolder).Compose(engine, input);
}

ChequeJobComposer::ChequeJobComposer(SqlDatabase &database, const QString &reportsFolder)
    : m_layouts(database)
    , m_templatePath(ChequeComposer::TemplatePath(reportsFolder))
{
}

const ChequeDef &ChequeJobComposer::Layout(int id)
{
    const ChequeDef *layout = m_layouts.ById(id);
    if (!layout)
        throw ChequeError(kChequeLayoutMissing);
    return *layout;
}

void ChequeJobComposer::Compose(ReportEngine &engine, const ChequePrintInput &input)
{
    // The first cheque loads and parses the file and keeps a copy of the template. Later cheques
    // hand that copy to their engine together with the path, so the file is not read again.
    if (m_template) {
        engine.setTemplate(*m_template, m_templatePath);
    } else {
        engine.loadFromFile(m_templatePath);
        m_template = engine.reportTemplate();
    }
    ReportPage &page = engine.page(u"Page1"_qs);
    ReportBand &band = engine.band(u"MasterData1"_qs);
    // All eight boxes are looked up, indexed by item kind, before the layout is read. A template
    // missing one of them therefore fails before any box is changed.
    ReportTextBox *boxes[kChequeItemCount];
    for (const ChequeItemNames &names : ChequeItems())
        boxes[std::size_t(names.kind)] = &engine.textBox(names.templateBox.toString());

    // The layout is validated before the paper or any box is touched, so a refused layout leaves
    // the page as loaded.
    const ChequeDef *layout = &Layout(input.layoutId);
    ValidateLayout(*layout);

    SetChequePaper(page, *layout);
    // The band is exactly one cheque high, in template units.
    band.setHeight(layout->height * kUnitsPerMm);

    for (const ChequeItemNames &names : ChequeItems()) {
        const ChequeItem &item = layout->item(names.kind);
        ReportTextBox &box = *boxes[std::size_t(names.kind)];
        box.setLeft(item.left * kUnitsPerMm);
        box.setTop(item.top * kUnitsPerMm);
        // The amount-in-digits box takes its width from the input, already in template units,
        // rather than from the stored item width.
        box.setWidth(names.kind == ChequeItemKind::AmountDigits ? input.amountDigitsWidth : item.width * kUnitsPerMm);
        box.setHeight(item.height * kUnitsPerMm);
        // A backcolor of kNoColor, or any code outside 0..0xFFFFFF, becomes an invalid QColor for
        // the fill.
        box.setFillColor(ChequeColor::toQColor(item.backcolor));
        if (names.kind == ChequeItemKind::Date)
            box.setVAlign(ReportVAlign::Center);
        else if (names.kind == ChequeItemKind::AmountDigits)
            box.setVAlign(ReportVAlign::Top);
        applyFont(box, item.font);
        // These three items follow the input's option boxes. The stored perfraj_visible,
        // havale_visible and ghalam_visible flags are not read here.
        if (names.kind == ChequeItemKind::Slashes)
            box.setVisible(input.slashes);
        else if (names.kind == ChequeItemKind::PerforationAmount)
            box.setVisible(input.perforation);
        else if (names.kind == ChequeItemKind::NoErasureSentence)
            box.setVisible(input.noErasure);
    }

    // The data set holds one row whose columns come from ChequePrintRow::Columns. It is set before
    // prepare, so the page is built with the cheque's texts.
    ReportDataSet data(ChequePrintRow::Columns());
    data.addRow(ChequePrintRow::Build(*layout, input).values());
    engine.setDataSet(data);
    engine.prepare();
}

QString OutputDeviceName(const ChequeOutput &output, const QString &what)
{
    // For a PDF the target path plays no part in the device name.
    if (output.kind == ChequeOutput::Kind::Pdf)
        return QString::fromLatin1(ReportEngine::kPdfDevice);
    QString name = output.target;
    // An empty target means the system's default printer. With no default either, the error
    // message includes `what` to name the paper.
    if (name.isEmpty()) {
        name = QPrinterInfo::defaultPrinter().printerName();
        if (name.isEmpty())
            throw ChequeError(u"هيچ چاپگري در سيستم تعريف نشده است. يک چاپگر نصب کنيد يا "_qs + what
                              + u" را در فايل PDF بنويسيد."_qs);
    } else if (QPrinterInfo::printerInfo(name).isNull()) {
        throw ChequeError(
            QStringLiteral("چاپگر «%1» پيدا نشد. نام چاپگر را از فهرست چاپگرهاي سيستم انتخاب کنيد.").arg(name));
    }
    return name;
}

void PrintToOutput(ReportEngine &engine, const ChequeOutput &output, const QString &documentName, const QString &what,
                   const OutputCommit &commit)
{
    // A PDF is exported straight from the engine to the target path, together with the commit,
    // without a QPrinter.
    if (output.kind == ChequeOutput::Kind::Pdf) {
        engine.exportToPdf(output.target, commit);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    // The name goes through OutputDeviceName, so a missing printer throws before anything is sent.
    printer.setPrinterName(OutputDeviceName(output, what));
    printer.setDocName(documentName);
    engine.print(printer, commit);
}

void PrintCheque(SqlDatabase &database, const QString &reportsFolder, const ChequePrintInput &input,
                 const ChequeOutput &output, const OutputCommit &commit, std::optional<QPointF> offsetMm)
{
    ReportEngine engine;
    ChequeComposer::Compose(engine, database, reportsFolder, input);
    // The sheet is moved only when an offset is given. Otherwise the engine keeps its own offset.
    if (offsetMm)
        engine.setSheetOffset(offsetMm);
    PrintToOutput(engine, output, u"cheque"_qs, u"چک"_qs, commit);
}

// This overload prints to the caller's printer as set up, with no sheet offset and no commit.
void PrintCheque(SqlDatabase &database, const QString &reportsFolder, const ChequePrintInput &input, QPrinter &printer)
{
    ReportEngine engine;
    ChequeComposer::Compose(engine, database, reportsFolder, input);
    engine.print(printer);
}
