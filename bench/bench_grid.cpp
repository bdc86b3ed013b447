// Opening a register's grid over a million issued cheques: the first page of
// rows and the footer (count and sum of the amounts from one aggregate).

#include "BenchChequeDatabase.h"
#include "ui/kit/grid/DataGrid.h"

#include <QApplication>
#include <QLabel>

#include <benchmark/benchmark.h>

namespace {

constexpr int RowCount = 1000000;

BenchChequeDatabase &data()
{
    // Static, so the million rows are inserted once per process. main calls this before the
    // benchmarks run, keeping the insert out of every timing.
    static BenchChequeDatabase instance(RowCount);
    return instance;
}

// The issued-cheque register's list: its own columns and the bank's name.
GridSource registerSource()
{
    GridSource source;
    source.from = QStringLiteral("cheque_book c inner join bank b on b.bank_code = c.bank_id");
    source.keyField = QStringLiteral("id");
    // The key is qualified with the table alias, because the query joins two tables.
    source.keyExpression = QStringLiteral("c.id");
    source.keyOrder = Qt::DescendingOrder;
    source.columns = {
        GridColumn::text(QStringLiteral("id"), QStringLiteral("شماره"), 80).from(QStringLiteral("c.id")),
        GridColumn::text(QStringLiteral("chq_no"), QStringLiteral("شماره چک"), 90),
        GridColumn::date(QStringLiteral("chq_date"), QStringLiteral("تاريخ چک")),
        GridColumn::money(QStringLiteral("amount"), QStringLiteral("مبلغ")),
        GridColumn::text(QStringLiteral("vajh"), QStringLiteral("در وجه"), 200),
        GridColumn::flag(QStringLiteral("hamel"), QStringLiteral("حامل")),
        GridColumn::text(QStringLiteral("bank_name"), QStringLiteral("بانک")).from(QStringLiteral("b.bank_name")),
    };
    return source;
}

void BM_OpenGridOverAMillionRows(benchmark::State &state)
{
    BenchChequeDatabase &db = data();
    QString footer;
    for (auto _ : state) {
        // A new grid each iteration, so each one times a full open: the reload, the first paint
        // and the footer.
        DataGrid grid(db.database, registerSource());
        grid.resize(1000, 600);
        grid.reload();
        grid.show();
        // Lets the queued show and paint events run before the footer is read.
        QApplication::processEvents();
        footer = grid.footer()->text();
        benchmark::DoNotOptimize(footer);
    }
    state.counters["rows"] = RowCount;
    // The footer text of the last iteration, so the run shows the count and sum it measured.
    state.SetLabel(footer.toStdString());
}
BENCHMARK(BM_OpenGridOverAMillionRows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // A platform the caller has set is kept; otherwise offscreen, so the widgets run without a
    // display.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    benchmark::Initialize(&argc, argv);
    data();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
