// The composer on one cheque: reading the layout, setting up the template,
// breaking the amount words and writing the page as PDF, as the designer's
// print button does each time it is pressed.

#include "cheque/ChequeComposer.h"
#include "cheque/ChequeDefTable.h"
#include "cheque/DesignerPrintInput.h"
#include "data/DataModule.h"
#include "platform/db/SqlQuery.h"
#include "platform/fonts/FontSubstitutions.h"
#include "platform/report/ReportEngine.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

ChequePrintInput g_input;
QString g_pdf;

// A fresh copy of the delivered program folder with one bank and its layout.
void setUpProgramFolder(const QTemporaryDir &dir)
{
    const QDir delivered(QStringLiteral(CHEQUE_PROGRAM_DIR));
    QFile::copy(delivered.filePath(u"cheque.db"_qs), dir.filePath(u"cheque.db"_qs));
    QFile::setPermissions(dir.filePath(u"cheque.db"_qs), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QDir().mkpath(dir.filePath(u"reports"_qs));
    QFile::copy(delivered.filePath(u"reports/cheque_print.fr3"_qs), dir.filePath(u"reports/cheque_print.fr3"_qs));
    qputenv("CHEQUE_PROGRAM_DIR", dir.path().toUtf8());
}

void BM_PrintChequeToPdf(benchmark::State &state)
{
    PrintCheque(g_input, ChequeOutput::toPdf(g_pdf)); // the first loads the fonts
    for (auto _ : state)
        PrintCheque(g_input, ChequeOutput::toPdf(g_pdf));
}
BENCHMARK(BM_PrintChequeToPdf)->Unit(benchmark::kMillisecond);

void BM_ComposeCheque(benchmark::State &state)
{
    for (auto _ : state) {
        ReportEngine engine;
        ChequeComposer::Compose(engine, g_input);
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

    QTemporaryDir dir;
    setUpProgramFolder(dir);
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
    g_input = DesignerPrintInput(layout, 1234567890, u"14030512"_qs, u"علي رضايي"_qs,
                                 ChequeOptions{true, true, true, true});
    g_pdf = dir.filePath(u"cheque.pdf"_qs);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
