#include "ChequeBatch.h"

#include "accounts/SayadCheque.h"
#include "cheque/ChequeError.h"
#include "cheque/JobLayouts.h"
#include "issuing/ChequeApproval.h"
#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"
#include "platform/notify/ErrorText.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportSheetWriter.h"
#include "platform/report/WholeFile.h"
#include "texts/SolarHijri.h"

#include <QPrinter>
#include <QTime>

#include <cmath>

namespace {

// Thrown through the sheet writer when the user cancels: leaves the file
// untouched and the printer's job aborted.
struct BatchCancelled
{
};
// Thrown when every cheque was skipped: no file and no job for nothing.
struct NothingComposed
{
};

// A cheque on the sheets, with the option boxes it printed with.
struct ComposedCheque
{
    const BatchCheque *cheque;
    ChequeOptions options;
};

// Composes each cheque onto the sheets; the cheques printed, in order.
QList<ComposedCheque> composeAll(SqlDatabase &database, const BatchPlan &plan, const BatchRequest &request,
                                 ReportSheetWriter &sheets, QList<BatchSkip> &skipped, const BatchProgress &progress)
{
    QList<ComposedCheque> printed;
    ReportEngine engine;
    ChequeJobComposer composer(database, request.reportsFolder);
    const int total = int(plan.cheques.size());
    int done = 0;
    for (const BatchCheque &cheque : plan.cheques) {
        try {
            const ChequeDef &layout = composer.Layout(cheque.layoutId);
            const ChequeOptions options = request.options.value_or(ChequeOptions::Stored(layout));
            const ChequePrintInput input =
                ChequePrintInputFor(layout, cheque.amount, cheque.date, cheque.payee, options);
            composer.Compose(engine, input);
            sheets.add(engine.preparedPages());
            printed.append({&cheque, options});
        } catch (const ReportError &) {
            // The template or the device: the whole job fails.
            throw;
        } catch (const std::exception &error) {
            skipped.append({cheque.label, ErrorText(error)});
        }
        ++done;
        // A signal held back while the file is written stops the batch here,
        // not after its last page.
        if ((progress && !progress(done, total)) || WholeFileInterruptWaiting())
            throw BatchCancelled{};
    }
    return printed;
}

} // namespace

BatchPlan PlanRegisterBatch(SqlDatabase &database, const QStringList &ids, UserRole role)
{
    BatchPlan plan;
    JobLayouts layouts(database);
    SqlQuery query(database);
    query.prepare(u"select "_qs + PrintableChequeColumns() + u", bank_id from cheque_book where id = :id"_qs);
    for (const QString &id : ids) {
        query.reset();
        query.bindValue(u":id"_qs, id);
        if (!query.next()) {
            plan.skipped.append({id, u"اين چک در دفتر نيست."_qs});
            continue;
        }
        const QVariantMap cheque = query.record();
        // Voided, digital, or registered in the Sayad system with other
        // values than it now has: skipped, with the reason.
        PrintableValues printed;
        try {
            printed = PrintableCheque(cheque);
        } catch (const UserError &error) {
            plan.skipped.append({id, error.message()});
            continue;
        }
        if (const QString refusal = StoredChequePrintRefusal(database, role, id); !refusal.isEmpty()) {
            plan.skipped.append({id, refusal});
            continue;
        }
        const int bank = cheque.value(u"bank_id"_qs).toInt();
        const ChequeDef *layout = layouts.ActiveForBank(bank);
        if (!layout) {
            plan.skipped.append({id, u"بانک اين چک نوع چک فعالي ندارد."_qs});
            continue;
        }
        plan.cheques.append({id, id, layout->id, printed.amount, printed.date, printed.payee});
    }
    return plan;
}

BatchResult PrintBatch(SqlDatabase &database, const BatchPlan &plan, const BatchRequest &request,
                       const BatchProgress &progress)
{
    BatchResult result;
    result.skipped = plan.skipped;
    if (plan.cheques.isEmpty())
        return result;

    const QString device = OutputDeviceName(request.output, u"چک"_qs);
    const PrinterOffset offset = request.offset ? *request.offset : ReadPrinterOffset(database, device);
    const QString date = SolarHijri::TodayShamsi();
    const QString time = QTime::currentTime().toString(u"HH:mm:ss"_qs);
    const QString output = LoggedOutput(request.output, device);
    const auto entryOf = [&](const BatchCheque &cheque, const ChequeOptions &options) {
        return PrintLogEntry{cheque.chequeId, cheque.layoutId, cheque.amount, cheque.payee, output, options,
                             offset,          request.source,  request.user,  date,         time};
    };
    // What the log will hold is checked before anything is printed.
    for (const BatchCheque &cheque : plan.cheques)
        RefuseUnstorable(entryOf(cheque, {}));

    QList<ComposedCheque> printed;
    PrintLogRows rows(database);
    const OutputCommit logRows = rows.commit();
    const OutputCommit logged{[&] {
                                  for (const ComposedCheque &composed : std::as_const(printed))
                                      rows.add(entryOf(*composed.cheque, composed.options));
                                  logRows.runCommit();
                              },
                              logRows.revoke};
    try {
        if (request.output.kind == ChequeOutput::Kind::Pdf) {
            // Page after page into the file: memory stays flat however long
            // the batch, and the file appears only when whole.
            WriteWholeFileFrom(
                request.output.target,
                [&](QIODevice &file) {
                    WritePdfSheets(file, u"cheques"_qs, offset.mm(), [&](ReportSheetWriter &sheets) {
                        printed = composeAll(database, plan, request, sheets, result.skipped, progress);
                        if (printed.isEmpty())
                            throw NothingComposed{};
                    });
                },
                logged);
        } else {
            QPrinter printer(QPrinter::HighResolution);
            printer.setPrinterName(device);
            printer.setDocName(u"cheques"_qs);
            printer.setFullPage(true);
            try {
                ReportSheetWriter sheets(printer, offset.mm());
                printed = composeAll(database, plan, request, sheets, result.skipped, progress);
                if (printed.isEmpty())
                    throw NothingComposed{};
                sheets.finish(logged);
            } catch (...) {
                printer.abort();
                throw;
            }
            if (printer.printerState() == QPrinter::Error) {
                logged.runRevoke();
                throw ReportError(
                    QStringLiteral("چاپگر «%1» کار چاپ را نپذيرفت؛ چاپگر را بررسي کنيد و دوباره چاپ کنيد.")
                        .arg(device));
            }
        }
    } catch (const BatchCancelled &) {
        result.cancelled = true;
        return result;
    } catch (const NothingComposed &) {
        return result;
    }
    result.printed = int(printed.size());
    return result;
}
