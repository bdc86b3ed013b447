/*
 * Times the cheque print path on the report engine. composeCheque loads the template, sets the
 * page, the band and eight text boxes from fixed measures, and hands over one row of texts. One
 * benchmark then lays the cheque out and exports it to PDF; the other only lays it out.
 * composeCheque runs inside each timed loop, so every iteration reloads the template before
 * prepare. main picks the offscreen platform when none is set and registers font substitutions
 * before any benchmark runs.
 */
#include "platform/fonts/FontSubstitutions.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportUnits.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using ReportUnits::fromMm;

// What the composer does for one cheque: load the template, set the page and
// the eight boxes from a layout, hand over the row of texts.
void composeCheque(ReportEngine &engine)
{
    engine.loadFromFile(QDir(QStringLiteral(CHEQUE_PROGRAM_DIR)).filePath(QStringLiteral("reports/cheque_print.fr3")));
    ReportPage &page = engine.page(QStringLiteral("Page1"));
    page.setPaperKind(ReportPaperKind::A4);
    page.setOrientation(ReportOrientation::Landscape);
    // The left margin takes all the paper width but 175, and the right margin is zero, so the
    // printed area is 175 wide against the right edge.
    page.setLeftMargin(page.paperWidth() - 175);
    page.setRightMargin(0);
    // Centres an 80-high area vertically; a page height of 210 would give a top margin of (210 -
    // 80) / 2 = 65.
    page.setTopMargin((page.paperHeight() - 80) / 2);
    engine.band(QStringLiteral("MasterData1")).setHeight(fromMm(80));
    const char *names[] = {"date_num", "date_farsi", "vajh", "amount_farsi", "amount", "havale", "perfraj", "ghalam"};
    // The boxes stack from 5 mm, 6 mm apart, so their tops run 5, 11, …, 47, and each 5 mm box
    // leaves a 1 mm gap.
    int top = 5;
    for (const char *name : names) {
        ReportTextBox &box = engine.textBox(QString::fromLatin1(name));
        box.setLeft(fromMm(10));
        box.setTop(fromMm(top));
        box.setWidth(fromMm(120));
        box.setHeight(fromMm(5));
        box.setFillColor(QColor());
        box.setFontName(QStringLiteral("Tahoma"));
        box.setFontSize(10);
        box.setFontBold(true);
        box.setTextColor(Qt::black);
        box.setHAlign(ReportHAlign::Right);
        box.setVAlign(ReportVAlign::Top);
        box.setVisible(true);
        top += 6;
    }
    // The data set's field names, in the order the row's values below follow.
    ReportDataSet row({QStringLiteral("chq_date"), QStringLiteral("amount"), QStringLiteral("vajh_str"),
                       QStringLiteral("amt_str"), QStringLiteral("date_str"), QStringLiteral("ghalam_str"),
                       QStringLiteral("perfraj")});
    row.addRow({QStringLiteral("14030105"), QStringLiteral("1,500,000***/"), QStringLiteral("علي رضايي***/"),
                QStringLiteral("يک ميليون و پانصد هزار ريال معادل يکصد و پنجاه هزار تومان\r\nتمام/****"),
                QStringLiteral("پنجم فروردين يک هزار و چهارصد و سه"), QStringLiteral("چک فاقد هر گونه قلم خوردگي است"),
                QStringLiteral("1,500,000 RLS")});
    engine.setDataSet(row);
}

// Composing and printing one cheque, after the first (which loads the fonts).
void BM_ChequeToPdf(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("cheque.pdf"));
    // One engine serves the warm-up and every iteration, so each composeCheque loads the template
    // again onto the same engine.
    ReportEngine engine;
    composeCheque(engine);
    engine.exportToPdf(pdf);
    for (auto _ : state) {
        composeCheque(engine);
        engine.prepare();
        engine.exportToPdf(pdf);
    }
}
BENCHMARK(BM_ChequeToPdf)->Unit(benchmark::kMillisecond);

// The part that is ours alone: loading, setting up and laying out, no painting.
void BM_ChequePrepare(benchmark::State &state)
{
    ReportEngine engine;
    for (auto _ : state) {
        composeCheque(engine);
        engine.prepare();
        // Reading the page count keeps the layout's result in use, so prepare is not optimised
        // away.
        benchmark::DoNotOptimize(engine.pageCount());
    }
}
BENCHMARK(BM_ChequePrepare)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // Only fills in the platform when the environment gives none, so a platform set from outside
    // is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    registerFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
