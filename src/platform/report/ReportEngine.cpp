/*
 * Loads a report template, lays it out into prepared pages through ReportPreparer, and sends those
 * pages to a printer or to PDF bytes or a file. Each load first calls forgetTemplate, which drops
 * the hooks and any prepared pages. Preparation is lazy: the output paths call preparedSheets,
 * which prepares only when nothing is prepared, so pages are reused until prepare() runs again or
 * a new template is loaded. The sheet offset comes from the engine's own setting, else from a
 * static offset source shared by every engine.
 */
#include "ReportEngine.h"

#include "ReportError.h"
#include "ReportSheetWriter.h"
#include "ReportTemplateReader.h"
#include "WholeFile.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>

void ReportEngine::loadFromFile(const QString &path)
{
    // Clearing comes before reading, so a read that throws leaves an empty template. The path is
    // recorded first, so error messages can name it.
    forgetTemplate(path);
    m_template = ReportTemplateReader::readFile(path);
}

void ReportEngine::loadFromXml(const QByteArray &xml, const QString &sourceName)
{
    forgetTemplate(sourceName);
    m_template = ReportTemplateReader::read(xml, sourceName);
}

void ReportEngine::setTemplate(const ReportTemplate &report, const QString &sourceName)
{
    forgetTemplate(sourceName);
    m_template = report;
}

// A template that fails to load leaves none behind, so that nothing of the
// previous report can be printed in its place.
void ReportEngine::forgetTemplate(const QString &sourceName)
{
    // Prepared pages and hooks refer to the old template's text boxes, so all of them go along
    // with it.
    m_template = ReportTemplate();
    m_sourceName = sourceName;
    m_hooks.clear();
    m_pages.clear();
    m_prepared = false;
}

ReportPage &ReportEngine::page(const QString &name)
{
    if (ReportPage *found = findPage(name))
        return *found;
    // failMissing always throws, so no reference needs to be returned on this path.
    failMissing(QStringLiteral("صفحه"), name);
}

ReportBand &ReportEngine::band(const QString &name)
{
    if (ReportBand *found = findBand(name))
        return *found;
    failMissing(QStringLiteral("باند"), name);
}

ReportTextBox &ReportEngine::textBox(const QString &name)
{
    if (ReportTextBox *found = findTextBox(name))
        return *found;
    failMissing(QStringLiteral("کادر متن"), name);
}

ReportPictureBox &ReportEngine::pictureBox(const QString &name)
{
    if (ReportPictureBox *found = findPictureBox(name))
        return *found;
    failMissing(QStringLiteral("کادر تصوير"), name);
}

void ReportEngine::failMissing(const QString &kind, const QString &name) const
{
    throw ReportError(QStringLiteral("%1 «%2» در قالب گزارش «%3» نيست. قالب را با نسخه برنامه جايگزين کنيد.")
                          .arg(kind, name, QDir::toNativeSeparators(m_sourceName)));
}

void ReportEngine::setBeforePrint(const QString &textBoxName, ReportBeforePrintHook hook)
{
    m_hooks.insert(textBoxName, std::move(hook));
}

QString ReportEngine::reportValue(const QString &name) const
{
    // Values set on the engine take precedence; the provider is asked only for names not set, and
    // an unanswered name gives empty text.
    if (const auto found = m_values.constFind(name); found != m_values.cend())
        return *found;
    if (m_valueProvider) {
        if (std::optional<QString> value = m_valueProvider(name))
            return *value;
    }
    return {};
}

void ReportEngine::prepare()
{
    // The lambda captures this, so report values are looked up at preparation time, not when the
    // hooks were set.
    ReportPreparer preparer(
        m_data, [this](const QString &name) { return reportValue(name); }, m_hooks);
    m_pages = preparer.prepare(m_template);
    m_prepared = true;
}

void ReportEngine::print(QPrinter &printer, const OutputCommit &commit)
{
    // Full-page mode places coordinates from the paper's edge rather than from the printer's
    // printable margins.
    printer.setFullPage(true);
    render(printer, printer.printerName(), commit);
    // A print job the spooler refused is not a printed cheque.
    if (printer.printerState() == QPrinter::Error) {
        commit.runRevoke();
        throw ReportError(QStringLiteral("چاپگر «%1» کار چاپ را نپذيرفت؛ چاپگر را بررسي کنيد و دوباره چاپ کنيد.")
                              .arg(printer.printerName()));
    }
}

QByteArray ReportEngine::pdfBytes()
{
    QByteArray bytes;
    // The PDF is written through an in-memory QBuffer, using the same path as a file export.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    writePdf(buffer);
    buffer.close();
    return bytes;
}

void ReportEngine::exportToPdf(const QString &path, const OutputCommit &commit)
{
    // Page after page into a hidden file: only a whole document takes the name.
    WriteWholeFileFrom(
        path, [this](QIODevice &file) { writePdf(file); }, commit);
}

void ReportEngine::writePdf(QIODevice &file)
{
    // The document title is the template's file name without its folder or extensions, for example
    // "forms/cheque.xml" gives "cheque". The offset is looked up for the PDF device name.
    WritePdfSheets(file, QFileInfo(m_sourceName).completeBaseName(), offsetFor(QString::fromLatin1(kPdfDevice)),
                   [this](ReportSheetWriter &sheets) { sheets.add(preparedSheets()); });
}

void ReportEngine::render(QPagedPaintDevice &device, const QString &deviceName, const OutputCommit &commit)
{
    ReportSheetWriter sheets(device, offsetFor(deviceName));
    sheets.add(preparedSheets());
    sheets.finish(commit);
}

const QList<ReportPreparedPage> &ReportEngine::preparedSheets()
{
    // Preparation happens here only once; later calls reuse m_pages until prepare() runs or a
    // template is loaded.
    if (!m_prepared)
        prepare();
    if (m_pages.isEmpty())
        throw ReportError(QStringLiteral("قالب گزارش «%1» هيچ صفحه‌اي ندارد.")
                              .arg(QDir::toNativeSeparators(m_sourceName)));
    return m_pages;
}

QPointF ReportEngine::offsetFor(const QString &deviceName) const
{
    // An offset set on the engine overrides the shared source; with neither, sheets are not moved.
    if (m_offset)
        return *m_offset;
    const OffsetSource &source = offsetSource();
    return source ? source(deviceName) : QPointF();
}

ReportEngine::OffsetSource &ReportEngine::offsetSource()
{
    // A single source shared by every engine in the process, installed once through
    // setOffsetSource.
    static OffsetSource source;
    return source;
}

void ReportEngine::setOffsetSource(OffsetSource source)
{
    offsetSource() = std::move(source);
}
