#pragma once

#include "ChequePrintInput.h"
#include "JobLayouts.h"

#include "platform/report/OutputCommit.h"
#include "platform/report/ReportTemplate.h"

#include <QPointF>
#include <QString>

#include <optional>

class ChequeDef;
class QPrinter;
class ReportEngine;
class ReportPage;
class SqlDatabase;

// Where a printed cheque goes: a printer known to the system (through CUPS),
// or a PDF file.
struct ChequeOutput
{
    enum class Kind { Printer, Pdf };

    Kind kind = Kind::Printer;
    QString target; // the printer's name (empty: the default printer), or the PDF file's path

    static ChequeOutput toPrinter(const QString &name) { return {Kind::Printer, name}; }
    static ChequeOutput toPdf(const QString &path) { return {Kind::Pdf, path}; }
};

// Turns one cheque into one page: the print template cheque_print.fr3 with
// the paper, the margins and every item set from the bank's layout, and one
// row of texts (ChequePrintRow). The cheque's data come from the designer
// (ChequePrintInput); the layout row is read again by its id from the
// database, so that the paper always follows what is stored. The template is
// read from the reports folder the caller names (ReportTemplatePath).
//
// The paper is A4 unless the layout's paper_type is "Custom" (the cheque's own
// size); landscape exactly when paper_orientation is "l". On A4 the cheque is
// centred across the top edge of a portrait sheet, and lies against the right
// edge of a landscape sheet, centred from top to bottom. Every item lands at
// the left margin plus its left and the top margin plus its top, in
// millimetres. The slashes, the perforation amount and the no-erasure
// sentence are printed exactly when their option boxes are ticked, whatever
// the stored flags say.
//
// Failures, each before anything is printed: a missing template or one that
// lacks Page1, MasterData1 or one of the eight text boxes (ReportError), a
// layout id with no row (ChequeError), a layout that ValidateLayout refuses
// (ChequeLayoutError), a font text that does not read or Toman words that
// cannot be made (InvalidNumberError), and the database's own errors.
class ChequeComposer
{
public:
    // cheque_print.fr3 in `reportsFolder`.
    static QString TemplatePath(const QString &reportsFolder);

    // Loads the template into `engine`, sets it up for the cheque and
    // prepares its page.
    static void Compose(ReportEngine &engine, SqlDatabase &database, const QString &reportsFolder,
                        const ChequePrintInput &input);
};

// The composer for the cheques of one job, one after another: the template
// is read and parsed at the first cheque and each layout read at the first
// cheque that uses it, not again for every cheque. Pages and failures are
// those of ChequeComposer::Compose.
class ChequeJobComposer
{
public:
    ChequeJobComposer(SqlDatabase &database, const QString &reportsFolder);

    // The layout `id` as the job prints it; throws ChequeError
    // (kChequeLayoutMissing) when there is none.
    const ChequeDef &Layout(int id);

    void Compose(ReportEngine &engine, const ChequePrintInput &input);

private:
    JobLayouts m_layouts;
    QString m_templatePath;
    std::optional<ReportTemplate> m_template;
};

// The paper a layout prints on, and the margins that put the cheque's top-left
// corner where the composer puts it (see above): the origin of the page's
// bands is the cheque's corner.
void SetChequePaper(ReportPage &page, const ChequeDef &layout);

// Composes the cheque and prints it, without a preview. Failures as above,
// a ChequeError for a printer that is not there, and a ReportError for a PDF
// file that cannot be written whole. A PDF is written whole or not at all
// (WriteWholeFile): a file already there is replaced only by a complete one,
// and only when it is a regular file. `commit` is made final with the output
// (OutputCommit.h); `offsetMm` moves the sheet instead of the device's stored
// offset.
void PrintCheque(SqlDatabase &database, const QString &reportsFolder, const ChequePrintInput &input,
                 const ChequeOutput &output, const OutputCommit &commit = {},
                 std::optional<QPointF> offsetMm = std::nullopt);

// Sends prepared sheets to `output`: a PDF file, the named printer or the
// default one. No printer, or a name the system does not know, throws
// ChequeError; `what` names the paper in that message ("چک", "رسيد").
void PrintToOutput(ReportEngine &engine, const ChequeOutput &output, const QString &documentName, const QString &what,
                   const OutputCommit &commit = {});
// The device `output` names, as the report engine knows it: the printer's
// name (the default printer's for an empty one) or ReportEngine::kPdfDevice.
// No printer, or a name the system does not know, throws ChequeError as
// PrintToOutput does.
QString OutputDeviceName(const ChequeOutput &output, const QString &what);
// Composes the cheque and prints it onto a printer the caller has set up
// (after a print dialog).
void PrintCheque(SqlDatabase &database, const QString &reportsFolder, const ChequePrintInput &input, QPrinter &printer);

// The message of a layout id without a row.
inline const QString kChequeLayoutMissing = QStringLiteral("اين نوع چک وجود ندارد");
