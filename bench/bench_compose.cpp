// The composer on one cheque: reading the layout, setting up the template,
// breaking the amount words and writing the page as PDF, as the designer's
// print button does each time it is pressed.

#include "BenchLayoutFolder.h"

#include "cheque/ChequeComposer.h"
#include "cheque/ChequePrintInputFor.h"
#include "platform/fonts/FontSubstitutions.h"
#include "platform/report/ReportEngine.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

ChequePrintInput g_input;
QString g_pdf;
const BenchLayoutFolder *g_folder = nullptr;

void BM_PrintChequeToPdf(benchmark::State &state)
{
    // The first loads the fonts.
    PrintCheque(g_folder->database(), g_folder->reportsFolder(), g_input, ChequeOutput::toPdf(g_pdf));
    for (auto _ : state)
        PrintCheque(g_folder->database(), g_folder->reportsFolder(), g_input, ChequeOutput::toPdf(g_pdf));
}
BENCHMARK(BM_PrintChequeToPdf)->Unit(benchmark::kMillisecond);

void BM_ComposeCheque(benchmark::State &state)
{
    for (auto _ : state) {
        ReportEngine engine;
        ChequeComposer::Compose(engine, g_folder->database(), g_folder->reportsFolder(), g_input);
        benchmark::DoNotOptimize(engine.pageCount());
    }
}
BENCHMARK(BM_ComposeCheque)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    registerFontSubstitutions();

    BenchLayoutFolder folder(1);
    g_folder = &folder;
    g_input = ChequePrintInputFor(folder.layout, 1234567890, u"14030512"_qs, u"علي رضايي"_qs,
                                  ChequeOptions{true, true, true, true});
    g_pdf = folder.path(u"cheque.pdf"_qs);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
