// The received-cheque register over a million received cheques: opening the
// window with its list and its footer (count and total), as the user opens
// it from the navigation bar.

#include "BenchChequeDatabase.h"

#include "data/DataModule.h"
#include "ui/kit/grid/DataGrid.h"
#include "ui/receiving/ReceivedChequesWindow.h"

#include <QApplication>
#include <QLabel>

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

namespace {

constexpr int RowCount = 1000000;

BenchChequeDatabase &data()
{
    // Kept until the program ends, as the data module reads it to the last.
    static BenchChequeDatabase *instance = [] {
        auto *database = new BenchChequeDatabase(1);
        database->addReceived(RowCount);
        return database;
    }();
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

void BM_OpenReceivedRegisterOverAMillionCheques(benchmark::State &state)
{
    dataModule();
    QString footer;
    for (auto _ : state) {
        auto window = std::make_unique<ReceivedChequesWindow>();
        window->resize(1000, 640);
        window->show();
        window->runShowStep();
        QApplication::processEvents();
        footer = window->grid()->footer()->text();
        benchmark::DoNotOptimize(footer);
    }
    state.SetLabel(footer.toStdString());
}
BENCHMARK(BM_OpenReceivedRegisterOverAMillionCheques)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    benchmark::Initialize(&argc, argv);
    dataModule();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
