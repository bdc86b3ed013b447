/*
 * Runs the print-batch command: it parses the arguments into a Request, then reads and checks the
 * whole CSV into a plan before anything is printed. It then hands the plan to PrintBatch with
 * SIGINT and SIGTERM handlers in place. The handlers only record the signal number in
 * g_stopSignal. The progress callback and the stopped() check read that number back, so a signal
 * turns the run into a StoppedBySignal failure even when it lands after the last cheque. Cheques
 * that the composer still refused after the check are listed with the printed count in one
 * InputError.
 */
#include "PrintBatchCommand.h"

#include "PrintArguments.h"
#include "PrintChequeCommand.h"

#include "data/DataModule.h"
#include "platform/notify/BidiText.h"
#include "printing/BatchCsv.h"
#include "printing/ChequeBatch.h"
#include "printing/PrinterOffsets.h"

#include <csignal>
#include <optional>

namespace {

// Ctrl+C (SIGINT) or SIGTERM while the batch runs: noted here, and the batch
// stops after the cheque it is composing, leaving no output and no log row.
volatile std::sig_atomic_t g_stopSignal = 0;

// Only stores the number in a sig_atomic_t, the one kind of write the handler makes; a second
// signal overwrites the first, so the last one received is reported.
extern "C" void noteStopSignal(int signal)
{
    g_stopSignal = signal;
}

// The handlers for the batch's life; a signal the caller ignores stays
// ignored.
class StopSignals
{
public:
    StopSignals()
    {
        // Zero-initialised, so sa_flags is 0 and no flag such as SA_RESTART is set.
        struct sigaction action = {};
        action.sa_handler = noteStopSignal;
        sigemptyset(&action.sa_mask);
        for (int i = 0; i < 2; ++i) {
            struct sigaction previous;
            // Reads the current disposition without changing it; if that read fails or the signal
            // is ignored, the signal is left alone and m_installed stays false for it.
            if (::sigaction(kSignals[i], nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN)
                continue;
            m_previous[i] = previous;
            // Set only on success, so the destructor restores exactly the dispositions this object
            // replaced.
            m_installed[i] = ::sigaction(kSignals[i], &action, nullptr) == 0;
        }
    }
    // Runs when the printing block ends, so the caller's handlers are back before skipped cheques
    // are reported or any error leaves printBatch.
    ~StopSignals()
    {
        for (int i = 0; i < 2; ++i) {
            if (m_installed[i])
                ::sigaction(kSignals[i], &m_previous[i], nullptr);
        }
    }
    // Not copyable: a copy would restore the same previous handlers a second time.
    StopSignals(const StopSignals &) = delete;
    StopSignals &operator=(const StopSignals &) = delete;

private:
    static constexpr int kSignals[2] = {SIGINT, SIGTERM};
    struct sigaction m_previous[2] = {};
    bool m_installed[2] = {};
};

struct Request
{
    QStringList unreadable;
    QString programDir;
    QString csv;
    // nullopt when --options is absent; otherwise the parsed boxes go to PrintBatch with every
    // cheque.
    std::optional<ChequeOptions> options;
    ChequeOutput output;
    QString offset;
};

Request parseRequest(const QByteArrayList &rawArgs)
{
    static const QStringList valued = {u"--program-dir"_qs, u"--csv"_qs, u"--options"_qs,
                                       u"--offset"_qs,      u"--pdf"_qs, u"--printer"_qs};
    const PrintArguments given = ParsePrintArguments(rawArgs, valued, u"print-batch"_qs);
    // --csv is the one required option here; the output target is checked by ParsePrintOutput.
    if (!given.has(u"--csv"_qs))
        throw UsageError{u"'print-batch' needs --csv FILE"_qs};
    Request request;
    request.unreadable = given.unreadable;
    request.programDir = given.value(u"--program-dir"_qs);
    request.csv = given.value(u"--csv"_qs);
    request.output = ParsePrintOutput(given, u"print-batch"_qs);
    if (given.has(u"--options"_qs))
        request.options = ParseOptionBoxes(given.value(u"--options"_qs));
    request.offset = given.value(u"--offset"_qs);
    return request;
}

void printBatch(const Request &request)
{
    RefuseUnreadable(request.unreadable);
    // An empty --offset leaves nullopt, so the printer's stored offset applies; otherwise
    // ParseOffset reads X,Y.
    const std::optional<PrinterOffset> offset =
        request.offset.isEmpty() ? std::nullopt : std::optional(ParseOffset(request.offset));
    // The file is read before the database is opened, so a bad offset or an unreadable file fails
    // without touching cheque.db.
    const QByteArray csv = ReadBatchCsvFile(request.csv);

    const std::unique_ptr<DataModule> dm = OpenProgramDatabase();
    const BatchPlan plan = ReadBatchCsv(dm->Connection(), csv, request.options);
    // A plan with no cheques is refused instead of producing an empty job.
    if (plan.cheques.isEmpty())
        throw InputError(u"فايل چکي براي چاپ ندارد."_qs);
    BatchResult result;
    {
        // Handlers are installed only around the printing itself, after every line has been
        // checked.
        const StopSignals stopSignals;
        const auto stopped = [] { return g_stopSignal ? std::optional<int>(g_stopSignal) : std::nullopt; };
        try {
            // The callback ignores its two int arguments and returns false once any signal has
            // been noted.
            result = PrintBatch(
                dm->Connection(), plan,
                {request.options, request.output, PrintSource::Cli, offset, CommandLineUser(), dm->ReportsFolder()},
                [](int, int) { return g_stopSignal == 0; });
        } catch (const UserError &) {
            // A signal that arrived as the file was finished stops it too.
            if (!stopped())
                throw;
        }
        // Checked even when PrintBatch returned normally, so a signal caught after the last page
        // still fails the run with its signal number.
        if (const std::optional<int> signal = stopped()) {
            throw StoppedBySignal(*signal,
                                  u"چاپ گروهي با سيگنال %1 متوقف شد؛ چيزي چاپ نشد و در گزارش چاپ چيزي ثبت نشد."_qs);
        }
    }
    // Every line was checked before printing; a cheque the composer still
    // refused is named, and the run fails.
    if (!result.skipped.isEmpty()) {
        // Each skip appends a newline and then "label: reason". For example, with 3 printed and
        // one skipped, the message holds the count 3 followed by one such line.
        QString lines;
        for (const BatchSkip &skip : result.skipped)
            lines += u'\n' + skip.label + u": "_qs + skip.reason;
        throw InputError(QStringLiteral("%1 چک چاپ شد و اين ها چاپ نشدند:%2").arg(result.printed).arg(lines));
    }
}

} // namespace

int runPrintBatch(const QByteArrayList &args, int &argc, char **argv)
{
    // Parsing and printing are passed to RunPrintRequest as two separate steps.
    return RunPrintRequest(args, argc, argv, parseRequest, printBatch);
}

QString printBatchUsage()
{
    return u"  print-batch [--program-dir DIR] --csv FILE [--options LIST] [--offset X,Y]\n"
           u"              (--pdf FILE | --printer NAME)\n"
           u"      Prints the cheques of a CSV file (UTF-8) as one job, each on its own\n"
           u"      page. Its first line names the columns: bank or layout (a bank code,\n"
           u"      whose active layout prints the cheque, or a layout id), amount (Rials),\n"
           u"      date (yyyy/mm/dd or yyyymmdd, empty for an undated cheque), payee, and\n"
           u"      optionally sayad (the leaf's 16-digit Sayad identifier, checked).\n"
           u"      Every line is checked first: a bad line prints nothing and is named\n"
           u"      with its column on standard error (exit 1). --options and --offset as\n"
           u"      print-cheque; without --options each layout's stored flags hold. The\n"
           u"      PDF is written page after page and appears only when whole; each\n"
           u"      cheque printed is logged, in the step that makes the output final.\n"
           u"      The file may have at most 100,000 lines and 50 MB. Ctrl+C or SIGTERM\n"
           u"      stops the batch after the cheque being composed: no output, nothing\n"
           u"      logged, and the process ends by the signal.\n"_qs;
}
