// The due list both ways over a million issued and a million received
// cheques, a week of which falls due: opening the window as the user sees it
// (the first screen of rows, the footer and the sums of each day), and the
// sums of the days alone, which are also what the start notice reads.

#include "BenchChequeDatabase.h"

#include "accounts/DueCheques.h"
#include "data/DataModule.h"
#include "texts/Clock.h"
#include "ui/accounts/DueChequesWindow.h"
#include "ui/kit/grid/DataGrid.h"

#include <QApplication>
#include <QLabel>
#include <QTableWidget>

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

namespace {

constexpr int RowCount = 1000000;

// 1403/05/01: the first week of the month on which the issued cheques fall
// due, about 233,000 of them, with about 15,000 received cheques to collect.
const QDate kToday(2024, 7, 22);

BenchChequeDatabase &data()
{
    static std::optional<BenchChequeDatabase> instance;
    if (!instance) {
        instance.emplace(RowCount);
        instance->addReceived(RowCount);
    }
    return *instance;
}

DataModule &dataModule()
{
    static std::optional<DataModule> dm;
    if (!dm) {
        qputenv("CHEQUE_PROGRAM_DIR", data().folder.path().toUtf8());
        dm.emplace([](DataModule &module) {
            module.OpenDatabase();
            module.setCurrentUser(QStringLiteral("admin"));
        });
    }
    return *dm;
}

void BM_OpenDueListBothWays(benchmark::State &state)
{
    dataModule();
    QString footer;
    int days = 0;
    for (auto _ : state) {
        DueChequesWindow window;
        window.resize(1200, 640);
        window.show();
        window.runShowStep();
        QApplication::processEvents();
        footer = window.grid()->footer()->text();
        days = window.dayTable()->rowCount() - 1;
        benchmark::DoNotOptimize(footer);
    }
    state.counters["days"] = days;
    state.SetLabel(footer.toStdString());
}
BENCHMARK(BM_OpenDueListBothWays)->Unit(benchmark::kMillisecond);

void BM_DueSumsOfTheWeek(benchmark::State &state)
{
    DataModule &dm = dataModule();
    DueFlow flow;
    for (auto _ : state) {
        flow = ReadDueFlow(dm.Connection(), kToday);
        benchmark::DoNotOptimize(flow);
    }
    state.SetLabel(DueNotice(flow).toStdString());
}
BENCHMARK(BM_DueSumsOfTheWeek)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    benchmark::Initialize(&argc, argv);
    Clock::setFixedToday(kToday);
    dataModule();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
