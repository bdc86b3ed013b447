// Exporting a register to .xlsx: rows of eight columns written in constant
// memory. The heap the export holds beyond what it held at its start is
// reported as heap_growth_KiB: it must not grow with the row count.

#include "BenchChequeDatabase.h"
#include "data/grid/GridStatement.h"
#include "data/grid/GridWorkbook.h"

#include <QCoreApplication>
#include <QFile>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>

namespace {

// Bytes the allocator has handed out and not yet had back.
size_t heapInUse()
{
    return mallinfo2().uordblks;
}

GridSource chequeSource()
{
    GridSource source;
    source.from = QStringLiteral("cheque_book");
    source.keyField = QStringLiteral("id");
    source.keyOrder = Qt::DescendingOrder;
    // The eight cheque_book columns that BenchChequeDatabase fills.
    const char *fields[] = {"id", "perfix", "chq_no", "tran_date", "chq_date", "amount", "vajh", "hamel"};
    for (const char *field : fields)
        source.columns.append(GridColumn::text(QString::fromLatin1(field), {}));
    return source;
}

void BM_ExportGridToXlsx(benchmark::State &state)
{
    const int rows = int(state.range(0));
    // A new database of this many rows for each argument, built before the timed loop.
    BenchChequeDatabase data(rows);
    const GridSource source = chequeSource();
    const GridStatement statement(source, {}, -1, Qt::DescendingOrder);
    QList<GridExportColumn> columns;
    for (int i = 0; i < source.columns.size(); ++i)
        columns.append({i, source.columns[i]});
    const QString path = data.folder.filePath(QStringLiteral("export.xlsx"));
    size_t growth = 0;
    for (auto _ : state) {
        const size_t start = heapInUse();
        size_t peak = start;
        // The callback samples the heap each time the writer calls it, so peak keeps the highest
        // figure seen while rows are written.
        WriteGridWorkbook(path, QStringLiteral("ليست چک ها"), columns, data.database, statement, [&peak](qint64) {
            peak = std::max(peak, heapInUse());
            return true;
        });
        // Peak starts at start, so the difference can't go below zero. The largest growth over all
        // iterations is what gets reported.
        growth = std::max(growth, peak - start);
    }
    state.counters["heap_growth_KiB"] = double(growth) / 1024.0;
    // The size of the file the last iteration wrote.
    state.counters["file_KiB"] = double(QFile(path).size()) / 1024.0;
}
// Ten thousand and a hundred thousand rows: heap_growth_KiB should come out about the same for
// both.
BENCHMARK(BM_ExportGridToXlsx)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
