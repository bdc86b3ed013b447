// A batch of cheques printed into one PDF in one process, as cheque-cli
// print-batch and the register's batch printing do: read, composed page
// after page and streamed into the file. Reports cheques a second, and the
// heap the batch holds beyond what it held at its start when it has
// composed its hundredth cheque and its last (heap_at_100_KiB,
// heap_at_end_KiB): the second must not outgrow the first as the batch
// grows.

#include "BenchLayoutFolder.h"

#include "platform/fonts/FontSubstitutions.h"
#include "printing/ChequeBatch.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <malloc.h>

namespace {

QString g_pdf;
const BenchLayoutFolder *g_folder = nullptr;

size_t heapInUse()
{
    return mallinfo2().uordblks;
}

BatchPlan planOf(int count)
{
    BatchPlan plan;
    for (int i = 1; i <= count; ++i) {
        plan.cheques.append({QString::number(i), QString(), 1, Rials(i) * 1000 + 1234567, u"14030512"_qs,
                             u"شرکت پخش نمونه، قسط "_qs + QString::number(i)});
    }
    return plan;
}

void BM_BatchIntoOnePdf(benchmark::State &state)
{
    const int count = int(state.range(0));
    const BatchPlan plan = planOf(count);
    const BatchRequest request{ChequeOptions{false, true, true, true},
                               ChequeOutput::toPdf(g_pdf),
                               PrintSource::Cli,
                               PrinterOffset{},
                               u"bench"_qs,
                               g_folder->reportsFolder()};
    PrintBatch(g_folder->database(), planOf(1), request); // the first loads the fonts
    double at100 = 0;
    double atEnd = 0;
    for (auto _ : state) {
        const size_t start = heapInUse();
        size_t peak100 = 0;
        size_t peakEnd = 0;
        PrintBatch(g_folder->database(), plan, request, [&](int done, int) {
            const size_t now = heapInUse() > start ? heapInUse() - start : 0;
            if (done <= 100)
                peak100 = std::max(peak100, now);
            peakEnd = std::max(peakEnd, now);
            return true;
        });
        at100 = double(peak100) / 1024.0;
        atEnd = double(peakEnd) / 1024.0;
    }
    state.counters["cheques_per_s"] =
        benchmark::Counter(double(count) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["heap_at_100_KiB"] = at100;
    state.counters["heap_at_end_KiB"] = atEnd;
}
BENCHMARK(BM_BatchIntoOnePdf)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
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
