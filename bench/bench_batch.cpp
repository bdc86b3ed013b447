// A batch of cheques printed into one PDF in one process, as cheque-cli
// print-batch and the register's batch printing do: read, composed page
// after page and streamed into the file. Reports cheques a second, and the
// heap the batch holds beyond what it held at its start when it has
// composed its hundredth cheque and its last (heap_at_100_KiB,
// heap_at_end_KiB): the second must not outgrow the first as the batch
// grows.

#include "cheque/ChequeDefTable.h"
#include "data/DataModule.h"
#include "platform/db/SqlQuery.h"
#include "platform/fonts/FontSubstitutions.h"
#include "printing/ChequeBatch.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>

namespace {

QString g_pdf;

size_t heapInUse()
{
    return mallinfo2().uordblks;
}

BatchPlan planOf(int count)
{
    BatchPlan plan;
    for (int i = 1; i <= count; ++i) {
        plan.cheques.append({QString::number(i), QString(), 1, double(i) * 1000 + 1234567, u"14030512"_qs,
                             u"شرکت پخش نمونه، قسط "_qs + QString::number(i)});
    }
    return plan;
}

void BM_BatchIntoOnePdf(benchmark::State &state)
{
    const int count = int(state.range(0));
    const BatchPlan plan = planOf(count);
    const BatchRequest request{ChequeOptions{false, true, true, true}, ChequeOutput::toPdf(g_pdf), PrintSource::Cli,
                               PrinterOffset{}, u"bench"_qs};
    PrintBatch(DM->Connection(), planOf(1), request); // the first loads the fonts
    double at100 = 0;
    double atEnd = 0;
    for (auto _ : state) {
        const size_t start = heapInUse();
        size_t peak100 = 0;
        size_t peakEnd = 0;
        PrintBatch(DM->Connection(), plan, request, [&](int done, int) {
            const size_t now = heapInUse() > start ? heapInUse() - start : 0;
            if (done <= 100)
                peak100 = std::max(peak100, now);
            peakEnd = std::max(peakEnd, now);
            return true;
        });
        at100 = double(peak100) / 1024.0;
        atEnd = double(peakEnd) / 1024.0;
    }
    state.counters["cheques_per_s"] = benchmark::Counter(double(count) * double(state.iterations()),
                                                         benchmark::Counter::kIsRate);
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

    QTemporaryDir dir;
    const QDir delivered(QStringLiteral(CHEQUE_PROGRAM_DIR));
    QFile::copy(delivered.filePath(u"cheque.db"_qs), dir.filePath(u"cheque.db"_qs));
    QFile::setPermissions(dir.filePath(u"cheque.db"_qs), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QDir().mkpath(dir.filePath(u"reports"_qs));
    QFile::copy(delivered.filePath(u"reports/cheque_print.fr3"_qs), dir.filePath(u"reports/cheque_print.fr3"_qs));
    qputenv("CHEQUE_PROGRAM_DIR", dir.path().toUtf8());
    TDM dm;
    dm.OpenDatabase();
    SqlQuery bank(dm.Connection());
    bank.prepare(u"insert into bank (bank_code, bank_name) values (11, :name)"_qs);
    bank.bindValue(u":name"_qs, u"ملي"_qs);
    bank.exec();
    ChequeDef layout = ChequeDef::NewRow(u"admin"_qs, u"14030101"_qs);
    layout.id = 1;
    layout.bank_code = 11;
    layout.descr = u"چک ملي"_qs;
    layout.width = 175;
    layout.height = 80;
    layout.ApplyDefaultItemLayout();
    ChequeDefTable::Insert(layout);
    g_pdf = dir.filePath(u"batch.pdf"_qs);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
