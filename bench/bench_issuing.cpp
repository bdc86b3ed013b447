// The issued-cheque register over a million recorded cheques: opening the
// window with its list and footer, and saving one new cheque (checks, the
// register number, the insert in its transaction and the list read again).
// Beside the opening, its floor: the statements the opening runs (the
// footer's count and total, the first page, the numbering mode), replayed
// by the engine alone on the same connection, compiled once, every value of
// every row read.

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

#include <sqlite3.h>

#include <memory>
#include <optional>
#include <vector>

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

// Every statement the opening of the register runs, with its values in place.
std::vector<QByteArray> statementsOfTheOpening()
{
    sqlite3 *handle = dataModule().Connection().handle();
    std::vector<QByteArray> statements;
    sqlite3_trace_v2(
        handle, SQLITE_TRACE_STMT,
        [](unsigned, void *context, void *statement, void *text) {
            // Statements of triggers come as comments.
            if (!QByteArray(static_cast<const char *>(text)).startsWith("--")) {
                char *expanded = sqlite3_expanded_sql(static_cast<sqlite3_stmt *>(statement));
                static_cast<std::vector<QByteArray> *>(context)->emplace_back(expanded);
                sqlite3_free(expanded);
            }
            return 0;
        },
        &statements);
    openRegister();
    sqlite3_trace_v2(handle, 0, nullptr, nullptr);
    return statements;
}

void BM_FloorRegisterQueriesByTheEngine(benchmark::State &state)
{
    sqlite3 *handle = dataModule().Connection().handle();
    std::vector<sqlite3_stmt *> compiled;
    for (const QByteArray &sql : statementsOfTheOpening()) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &statement, nullptr) != SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(handle));
            return;
        }
        compiled.push_back(statement);
    }
    qint64 values = 0;
    for (auto _ : state) {
        values = 0;
        for (sqlite3_stmt *statement : compiled) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                for (int column = 0; column < sqlite3_column_count(statement); ++column) {
                    switch (sqlite3_column_type(statement, column)) {
                    case SQLITE_INTEGER:
                        benchmark::DoNotOptimize(sqlite3_column_int64(statement, column));
                        break;
                    case SQLITE_FLOAT:
                        benchmark::DoNotOptimize(sqlite3_column_double(statement, column));
                        break;
                    case SQLITE_TEXT:
                        benchmark::DoNotOptimize(sqlite3_column_text(statement, column));
                        break;
                    default:
                        break;
                    }
                    ++values;
                }
            }
            sqlite3_reset(statement);
        }
    }
    for (sqlite3_stmt *statement : compiled)
        sqlite3_finalize(statement);
    state.counters["statements"] = double(compiled.size());
    state.counters["values"] = double(values);
}
BENCHMARK(BM_FloorRegisterQueriesByTheEngine)->Unit(benchmark::kMillisecond);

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
