#pragma once

#include "OutputCommit.h"
#include "ReportDataSet.h"
#include "ReportPreparedPage.h"
#include "ReportPreparer.h"
#include "ReportTemplate.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <QString>

#include <functional>
#include <optional>

class QIODevice;
class QPagedPaintDevice;
class QPrinter;

// The program's report engine: it loads a template, lets the program find and
// change its objects by name, reads one data set and named report values,
// prepares the sheets and sends them to a printer, a PDF file or the preview
// window (ReportPreviewDialog). Failures the user must hear of are thrown as
// ReportError.
class ReportEngine
{
public:
    // Answers a named report value; nullopt leaves the name to the next
    // source, and a name nobody answers prints empty.
    using ValueProvider = std::function<std::optional<QString>(const QString &name)>;

    // Replaces the template. The hooks and the prepared sheets belong to the
    // template they were made for and are dropped; the data set and the
    // report values stay. After a failed load the engine holds no template.
    void loadFromFile(const QString &path);
    void loadFromXml(const QByteArray &xml, const QString &sourceName);
    // A template read before, as loading it again would give it: a job that
    // prints many sheets of one template reads and parses its file once.
    void setTemplate(const ReportTemplate &report, const QString &sourceName);

    ReportTemplate &reportTemplate() { return m_template; }

    // Null when the template has no such object.
    ReportPage *findPage(const QString &name) { return m_template.findPage(name); }
    ReportBand *findBand(const QString &name) { return m_template.findBand(name); }
    ReportTextBox *findTextBox(const QString &name) { return m_template.findTextBox(name); }
    ReportPictureBox *findPictureBox(const QString &name) { return m_template.findPictureBox(name); }

    // The same, throwing a ReportError that names the object and the template
    // when it is missing.
    ReportPage &page(const QString &name);
    ReportBand &band(const QString &name);
    ReportTextBox &textBox(const QString &name);
    ReportPictureBox &pictureBox(const QString &name);

    ReportDataSet &dataSet() { return m_data; }
    const ReportDataSet &dataSet() const { return m_data; }
    void setDataSet(const ReportDataSet &data) { m_data = data; }

    // A [name] that is no column of the data set is looked up among the values
    // set here first, then asked of the provider.
    void setValue(const QString &name, const QString &text) { m_values.insert(name, text); }
    void clearValues() { m_values.clear(); }
    void setValueProvider(ValueProvider provider) { m_valueProvider = std::move(provider); }

    // One hook per text box name, run each time that box is placed on a sheet.
    void setBeforePrint(const QString &textBoxName, ReportBeforePrintHook hook);

    // Lays the report out again, dropping the sheets prepared before.
    void prepare();
    bool isPrepared() const { return m_prepared; }
    const QList<ReportPreparedPage> &preparedPages() const { return m_pages; }
    qsizetype pageCount() const { return m_pages.size(); }

    // Where the sheets land on the paper: every sheet printed or written to
    // PDF is moved right and down by an offset in millimetres, the feed error
    // of the device it goes to. The engine's own offset when one is set, else
    // what the offset source answers for the device (the printer's name, or
    // kPdfDevice for a PDF file), else none.
    using OffsetSource = std::function<QPointF(const QString &deviceName)>;
    static constexpr const char *kPdfDevice = "#pdf";
    static void setOffsetSource(OffsetSource source);
    void setSheetOffset(std::optional<QPointF> offsetMm) { m_offset = offsetMm; }
    QPointF offsetFor(const QString &deviceName) const;

    // Print the prepared sheets, preparing first when nothing is prepared.
    // Every sheet is printed on its own paper, full page: an item lands at its
    // distance from the sheet's edges, whatever the printer's margins.
    // `commit` runs just before the job is sent (OutputCommit.h).
    void print(QPrinter &printer, const OutputCommit &commit = {});
    // The PDF file is written whole or not at all (WriteWholeFile): a file
    // already there is replaced only by a complete document, and only when it
    // is a regular file and none the program keeps. `commit` runs just
    // before the file takes its name.
    void exportToPdf(const QString &path, const OutputCommit &commit = {});
    // The prepared sheets as the bytes of a PDF document.
    QByteArray pdfBytes();

private:
    void forgetTemplate(const QString &sourceName);
    void render(QPagedPaintDevice &device, const QString &deviceName, const OutputCommit &commit);
    void writePdf(QIODevice &file);
    // The prepared sheets, preparing first; a template without pages throws.
    const QList<ReportPreparedPage> &preparedSheets();
    static OffsetSource &offsetSource();
    QString reportValue(const QString &name) const;
    [[noreturn]] void failMissing(const QString &kind, const QString &name) const;

    ReportTemplate m_template;
    QString m_sourceName;
    ReportDataSet m_data;
    QHash<QString, QString> m_values;
    ValueProvider m_valueProvider;
    QHash<QString, ReportBeforePrintHook> m_hooks;
    QList<ReportPreparedPage> m_pages;
    bool m_prepared = false;
    std::optional<QPointF> m_offset;
};
