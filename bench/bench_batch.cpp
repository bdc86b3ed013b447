// A batch of cheques printed into one PDF in one process, as cheque-cli
// print-batch and the register's batch printing do: read, composed page
// after page and streamed into the file. Reports cheques a second, and the
// heap the batch holds beyond what it held at its start when it has
// composed its hundredth cheque and its last (heap_at_100_KiB,
// heap_at_end_KiB): the second must not outgrow the first as the batch
// grows.
//
// In the same run, the same thousand cheques as whole processes: cheque-cli
// print-batch from a CSV file, and the peer, peer_batch.py, which draws the
// same texts in the same boxes and fonts with cairo and Pango (its own
// figure after its imports, and the whole process). Without the peer's
// packages its rows say "peer not installed".

#include "BenchLayoutFolder.h"

#include "platform/fonts/FontSubstitutions.h"
#include "platform/memory/FreedMemory.h"
#include "printing/ChequeBatch.h"

#include "cheque/ChequeComposer.h"
#include "cheque/ChequePrintInputFor.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportUnits.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include <malloc.h>

namespace {

QString g_pdf;
const BenchLayoutFolder *g_folder = nullptr;

size_t heapInUse()
{
    return mallinfo2().uordblks;
}

// `count` cheques whose amounts start at `first`: each batch of the run
// gets amounts of its own, so that no batch finds its texts measured by the
// one before.
BatchPlan planOf(int count, Rials first = 1234567)
{
    BatchPlan plan;
    for (int i = 1; i <= count; ++i) {
        plan.cheques.append({QString::number(i), QString(), 1, first + Rials(i) * 1000, u"14030512"_qs,
                             u"شرکت پخش نمونه، قسط "_qs + QString::number(i)});
    }
    return plan;
}

void BM_BatchIntoOnePdf(benchmark::State &state)
{
    const int count = int(state.range(0));
    const BatchRequest request{ChequeOptions{false, true, true, true},
                               ChequeOutput::toPdf(g_pdf),
                               PrintSource::Cli,
                               PrinterOffset{},
                               u"bench"_qs,
                               g_folder->reportsFolder()};
    PrintBatch(g_folder->database(), planOf(1), request); // the first loads the fonts
    double at100 = 0;
    double atEnd = 0;
    static Rials nextFirst = 1234567;
    for (auto _ : state) {
        state.PauseTiming();
        const BatchPlan plan = planOf(count, nextFirst);
        nextFirst += Rials(count) * 1000 + 7919;
        state.ResumeTiming();
        const size_t start = heapInUse();
        size_t held100 = 0;
        size_t heldAtEnd = 0;
        // Read at those two cheques only: reading the heap walks all of it,
        // and doing so after every cheque cost a tenth of the batch.
        PrintBatch(g_folder->database(), plan, request, [&](int done, int total) {
            if (done == 100 || done == total) {
                const size_t now = heapInUse() > start ? heapInUse() - start : 0;
                (done == 100 ? held100 : heldAtEnd) = now;
            }
            return true;
        });
        at100 = double(held100) / 1024.0;
        atEnd = double(heldAtEnd) / 1024.0;
    }
    state.counters["cheques_per_s"] =
        benchmark::Counter(double(count) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["heap_at_100_KiB"] = at100;
    state.counters["heap_at_end_KiB"] = atEnd;
}
BENCHMARK(BM_BatchIntoOnePdf)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

constexpr int kProcessCheques = 1000;

// The batch as cheque-cli reads it from a file.
QString writeBatchCsv(const BatchPlan &plan)
{
    const QString path = g_folder->path(u"batch.csv"_qs);
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QTextStream out(&file);
    out << "layout,amount,date,payee\n";
    for (const BatchCheque &cheque : plan.cheques)
        out << cheque.layoutId << ',' << cheque.amount << ',' << cheque.date << ',' << cheque.payee << '\n';
    return path;
}

QString alignName(ReportHAlign align)
{
    return align == ReportHAlign::Left ? u"left"_qs : align == ReportHAlign::Right ? u"right"_qs : u"center"_qs;
}

QString vAlignName(ReportVAlign align)
{
    return align == ReportVAlign::Top ? u"top"_qs : align == ReportVAlign::Bottom ? u"bottom"_qs : u"center"_qs;
}

// Every text box of every cheque as the composer lays it out: where, in what
// font (the family the substitutions give), aligned how, and its text. The
// peer draws exactly these.
QString writePeerInput(const BatchPlan &plan, const ChequeOptions &options)
{
    const QString path = g_folder->path(u"peer.tsv"_qs);
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QTextStream out(&file);
    ReportEngine engine;
    ChequeJobComposer composer(g_folder->database(), g_folder->reportsFolder());
    for (const BatchCheque &cheque : plan.cheques) {
        composer.Compose(
            engine,
            ChequePrintInputFor(composer.Layout(cheque.layoutId), cheque.amount, cheque.date, cheque.payee, options));
        const ReportPreparedPage &page = engine.preparedPages().first();
        out << "PAGE\t" << page.paperSizeMm.width() << '\t' << page.paperSizeMm.height() << '\n';
        for (const ReportItem &item : page.items) {
            const auto *box = std::get_if<ReportTextBox>(&item);
            if (!box || box->text().isEmpty())
                continue;
            const QRectF mm(ReportUnits::toMm(box->left()), ReportUnits::toMm(box->top()),
                            ReportUnits::toMm(box->width()), ReportUnits::toMm(box->height()));
            QString text = box->text();
            text.replace(u"\r\n"_qs, u"\\n"_qs).replace(u'\n', u"\\n"_qs).replace(u'\t', u' ');
            out << "BOX\t" << mm.left() << '\t' << mm.top() << '\t' << mm.width() << '\t' << mm.height() << '\t'
                << QFontInfo(QFont(box->fontName())).family() << '\t' << box->fontSize() << '\t'
                << (box->fontBold() ? 1 : 0) << '\t' << alignName(box->hAlign()) << '\t' << vAlignName(box->vAlign())
                << '\t' << (box->wordWrap() ? 1 : 0) << '\t'
                << (box->fillColor().isValid() ? box->fillColor().name() : QString()) << '\t' << text << '\n';
        }
    }
    return path;
}

// Runs a program to its end and reports it as whole processes: cheques a
// second from start to exit.
void runProcesses(benchmark::State &state, const QString &program, const QStringList &arguments)
{
    double inProcess = 0;
    for (auto _ : state) {
        QProcess process;
        QElapsedTimer clock;
        clock.start();
        process.start(program, arguments);
        process.waitForFinished(-1);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            state.SkipWithError(out.contains(u"peer not installed"_qs)
                                    ? "peer not installed"
                                    : qPrintable(QString::fromUtf8(process.readAllStandardError()).left(200)));
            return;
        }
        if (const qsizetype at = out.indexOf(u"cheques_per_s="_qs); at >= 0)
            inProcess = out.mid(at + 14).trimmed().toDouble();
    }
    state.counters["cheques_per_s"] =
        benchmark::Counter(double(kProcessCheques) * double(state.iterations()), benchmark::Counter::kIsRate);
    if (inProcess > 0)
        state.counters["after_imports_cheques_per_s"] = inProcess;
}

void BM_PrintBatchProcess(benchmark::State &state)
{
    const QString csv = writeBatchCsv(planOf(kProcessCheques));
    runProcesses(state, QStringLiteral(CHEQUE_CLI),
                 {u"print-batch"_qs, u"--csv"_qs, csv, u"--options"_qs, u"slashes,perforation,no-erasure"_qs,
                  u"--pdf"_qs, g_folder->path(u"cli.pdf"_qs)});
}
BENCHMARK(BM_PrintBatchProcess)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_PeerCairoPango(benchmark::State &state)
{
    const QString input = writePeerInput(planOf(kProcessCheques), ChequeOptions{false, true, true, true});
    runProcesses(state, u"/usr/bin/python3"_qs,
                 {QStringLiteral(BENCH_SOURCE_DIR "/peer_batch.py"), input, g_folder->path(u"peer.pdf"_qs)});
}
BENCHMARK(BM_PeerCairoPango)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    KeepFreedMemoryForReuse(); // as the program and cheque-cli start
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    registerFontSubstitutions();

    BenchLayoutFolder folder(1);
    g_folder = &folder;
    g_pdf = folder.path(u"batch.pdf"_qs);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
