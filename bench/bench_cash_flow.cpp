// The cash-flow chart's data for 24 months over a million issued and a
// million received cheques: both sides added up day by day, the periods and
// the balance line.

#include "BenchChequeDatabase.h"
#include "accounts/CashFlow.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int RowCount = 1000000;

BenchChequeDatabase &data()
{
    static BenchChequeDatabase instance(RowCount);
    static const bool received = (instance.addReceived(RowCount), true);
    (void)received;
    return instance;
}

void BM_CashFlowOf24Months(benchmark::State &state)
{
    BenchChequeDatabase &db = data();
    // 1403/01/01: every cheque of the database falls within the 24 months.
    const QDate today(2024, 3, 20);
    CashFlow flow;
    for (auto _ : state) {
        flow = ReadCashFlow(db.database, today, CashFlowStep::Month, 24);
        benchmark::DoNotOptimize(flow);
    }
    state.counters["issued"] = RowCount;
    state.counters["received"] = RowCount;
    state.SetLabel(QStringLiteral("in %1, out %2").arg(flow.totalIn).arg(flow.totalOut).toStdString());
}
BENCHMARK(BM_CashFlowOf24Months)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
