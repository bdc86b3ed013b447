// What the safety of the database costs with a million issued cheques: the
// opening with its quick check (every start), the day's backup, and the full
// check of cheque-cli verify and of a restore.

#include "BenchChequeDatabase.h"

#include "data/DataModule.h"
#include "data/ProgramFolder.h"
#include "data/safety/DatabaseBackups.h"
#include "data/safety/DatabaseCheck.h"

#include <QFileInfo>

#include <benchmark/benchmark.h>

namespace {

constexpr int RowCount = 1000000;

BenchChequeDatabase &database()
{
    static BenchChequeDatabase data(RowCount);
    static const bool pointed = [] {
        data.database.close();
        qputenv("CHEQUE_PROGRAM_DIR", data.folder.path().toUtf8());
        return true;
    }();
    (void)pointed;
    return data;
}

void OpenWithQuickCheck(benchmark::State &state)
{
    database();
    DataModule dm;
    for (auto _ : state)
        dm.OpenDatabase();
    state.counters["MiB"] = double(QFileInfo(dm.DatabasePath()).size()) / (1024 * 1024);
}
BENCHMARK(OpenWithQuickCheck)->Unit(benchmark::kMillisecond);

void Backup(benchmark::State &state)
{
    database();
    DataModule dm;
    dm.OpenDatabase();
    for (auto _ : state)
        TakeBackup(dm.Connection(), ProgramFolder(), BackupKind::Manual, 2);
}
BENCHMARK(Backup)->Unit(benchmark::kMillisecond)->Iterations(3);

void FullCheck(benchmark::State &state)
{
    database();
    const QString path = ProgramFolder() + u"cheque.db"_qs;
    for (auto _ : state)
        benchmark::DoNotOptimize(CheckDatabaseFile(path, CheckDepth::Full));
}
BENCHMARK(FullCheck)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
