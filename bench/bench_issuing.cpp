// The issued-cheque register over a million recorded cheques: opening the
// window with its list and footer, and saving one new cheque (checks, the
// register number, the insert in its transaction and the list read again).

#include "BenchChequeDatabase.h"

#include "data/DataModule.h"
#include "ui/issuing/IssuedChequesWindow.h"
#include "ui/kit/dialogs/MessDlgs.h"
#include "ui/kit/grid/DataGrid.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

namespace {

constexpr int RowCount = 1000000;

BenchChequeDatabase &data()
{
    static BenchChequeDatabase instance(RowCount);
    return instance;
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

std::unique_ptr<IssuedChequesWindow> openRegister()
{
    auto window = std::make_unique<IssuedChequesWindow>();
    window->resize(1000, 640);
    window->show();
    window->runShowStep();
    QApplication::processEvents();
    return window;
}

void BM_OpenRegisterOverAMillionCheques(benchmark::State &state)
{
    dataModule();
    QString footer;
    for (auto _ : state) {
        const std::unique_ptr<IssuedChequesWindow> window = openRegister();
        footer = window->grid()->footer()->text();
        benchmark::DoNotOptimize(footer);
    }
    state.SetLabel(footer.toStdString());
}
BENCHMARK(BM_OpenRegisterOverAMillionCheques)->Unit(benchmark::kMillisecond);

void BM_SaveANewCheque(benchmark::State &state)
{
    dataModule();
    const std::unique_ptr<IssuedChequesWindow> window = openRegister();
    // Numbers never used before, across the runs the library makes.
    static int serial = 0;
    for (auto _ : state) {
        window->NewClick();
        window->bankEditor()->setText(QStringLiteral("1"));
        window->chequeNumberEditor()->setText(QStringLiteral("B%1").arg(++serial));
        window->amountEditor()->setText(QStringLiteral("1500000"));
        window->payeeEditor()->setPlainText(QStringLiteral("علي رضايي"));
        // A message box would wait for a user: answered, and reported.
        MsgDlgTesting::setNextAnswer(mrOk);
        window->SaveClick();
        const auto shown = MsgDlgTesting::takeShownMessages();
        MsgDlgTesting::reset();
        if (window->mode() != u'g' || !shown.isEmpty()) {
            state.SkipWithError(shown.isEmpty() ? "the cheque was not saved" : shown[0].text.toStdString().c_str());
            break;
        }
    }
    state.SetLabel(window->grid()->currentKey().toString().toStdString());
}
BENCHMARK(BM_SaveANewCheque)->Unit(benchmark::kMillisecond);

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
