// The program on a PostgreSQL server on the same machine (loopback), as an
// office runs it: the issued-cheque register opened over a million cheques,
// one cheque saved through the program's own save (checks, leaf, register
// number, the insert and its histories in one transaction), and eight
// clients saving at once. Run it under pg_virtualenv (scripts/setup.sh
// bench does), which starts the throwaway server and sets libpq's PG*
// variables.

#include "accounts/ChequeLeaves.h"
#include "accounts/ChequeStatus.h"
#include "data/DataModule.h"
#include "data/DatabaseServer.h"
#include "data/numbering/NextNumber.h"
#include "data/safety/ServerSchema.h"
#include "data/safety/ServerStatements.h"
#include "issuing/IssuedChequeSave.h"
#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"
#include "ui/issuing/IssuedChequesWindow.h"
#include "ui/kit/grid/DataGrid.h"
#include "users/PasswordDigest.h"

#include <QApplication>
#include <QLabel>
#include <QThread>

#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int RowCount = 1000000;
constexpr int kClients = 8;
constexpr qint64 kFirstClerkBook = 101;
const QString kDatabase = QStringLiteral("cheque_bench");
const QString kToday = QStringLiteral("14050115");

QString connection()
{
    return u"dbname="_qs + kDatabase;
}

// The delivered rows and a million cheques on two banks, and an account
// whose cheque books hold leaves enough for every save the run makes.
void makeDatabase()
{
    SqlDatabase admin;
    admin.openServer(u"dbname=postgres"_qs);
    admin.execute(u"drop database if exists "_qs + kDatabase + u" with (force)"_qs);
    admin.execute(u"create database "_qs + kDatabase + u" encoding 'UTF8' template template0"_qs);
    SqlDatabase server;
    server.openServer(connection());
    const DeliveredAdmin delivered{u"1234"_qs, kReplacedDigest, PasswordHash(u"1234"_qs)};
    CreateServerDatabase(server, &delivered);
    server.execute(u"insert into bank (bank_code, bank_name) values (1, 'ملت'), (2, 'ملي');"
                   u"insert into bank_acc (bank_acc, descr, acc_no, bank_code) values (10, 'جاري', '111', 1);"
                   u"insert into leaf_book (book_id, bank_acc, perfix, first_no, last_no)"
                   u" values (1, 10, 'الف', 1, 2000000);"_qs);
    // A book of the same account in each of eight clerks' drawers.
    for (int book = 0; book < kClients; ++book)
        server.execute(QStringLiteral("insert into leaf_book (book_id, bank_acc, perfix, first_no, last_no)"
                                      " values (%1, 10, 'د%2', 1, 100000)")
                           .arg(kFirstClerkBook + book)
                           .arg(book + 1));
    // As server-copy brings a big database over: the day sums made once.
    server.execute(u"alter table cheque_book disable trigger cheque_book_due"_qs);
    server.execute(QStringLiteral("insert into cheque_book (id, perfix, chq_no, tran_date, chq_date, amount, vajh,"
                                  " hamel, bank_id) select lpad(i::text, 7, '0'), 'ب' || (i %% 50), 'A' || i,"
                                  " '14030101', '140305' || lpad((1 + i %% 30)::text, 2, '0'), i * 1000.0,"
                                  " 'پرداخت به آقاي ' || (i %% 977), i %% 2, 1 + i %% 2"
                                  " from generate_series(1, %1) as i; analyze;")
                       .arg(RowCount)
                       .replace(u"%%"_qs, u"%"_qs));
    server.execute(ServerDaySumsFill());
    server.execute(u"alter table cheque_book enable trigger cheque_book_due"_qs);
}

DataModule &dataModule()
{
    static std::optional<DataModule> dm;
    if (!dm) {
        makeDatabase();
        SetDatabaseServer(connection());
        dm.emplace([](DataModule &module) {
            module.OpenDatabase();
            module.setCurrentUser(QStringLiteral("admin"));
        });
    }
    return *dm;
}

// One clerk's save of a new cheque, with the register number from its rule,
// in one transaction: on the next blank leaf of `book`, or without one the
// account's next blank leaf.
bool saveCheque(SqlDatabase &database, qint64 amount, std::optional<qint64> book = std::nullopt)
{
    SqlTransaction transaction(database);
    LeafOffer leaf;
    if (book) {
        SqlQuery prefix(database);
        prefix.prepare(u"select perfix from leaf_book where book_id = :book"_qs);
        prefix.bindValue(u":book"_qs, *book);
        prefix.next();
        leaf = {*book, prefix.value(0).toString(), NextBlankLeaf(database, *book).value_or(0)};
    } else {
        leaf = OfferNextLeaf(database, 10);
    }
    IssuedChequeRow cheque;
    cheque.values = {{u"id"_qs, QVariant()},
                     {u"bank_id"_qs, u"1"_qs},
                     {u"bank_acc"_qs, 10},
                     {u"perfix"_qs, leaf.prefix},
                     {u"chq_no"_qs, QString::number(leaf.number)},
                     {u"amount"_qs, amount},
                     {u"vajh"_qs, u"گيرنده"_qs},
                     {u"with_date"_qs, 1},
                     {u"chq_date"_qs, kToday},
                     {u"hamel"_qs, 0},
                     {u"status"_qs, StatusCode(ChequeStatus::Issued)}};
    IssuedChequeContext context{
        database, u"admin"_qs, kToday, [&database](const QVariantMap &row) {
            return NextDocumentNumber(database, u"cheque_book_id_pay"_qs, {QString(), QString(), kToday}, row);
        }};
    if (!SaveIssuedCheque(context, cheque).saved)
        return false;
    transaction.commit();
    return true;
}

void BM_OpenRegisterOverAMillionChequesOnTheServer(benchmark::State &state)
{
    dataModule();
    QString footer;
    for (auto _ : state) {
        auto window = std::make_unique<IssuedChequesWindow>();
        window->resize(1000, 640);
        window->show();
        window->runShowStep();
        QApplication::processEvents();
        footer = window->grid()->footer()->text();
        benchmark::DoNotOptimize(footer);
    }
    state.SetLabel(footer.toStdString());
}
BENCHMARK(BM_OpenRegisterOverAMillionChequesOnTheServer)->Unit(benchmark::kMillisecond);

void BM_SaveAChequeOnTheServer(benchmark::State &state)
{
    dataModule();
    SqlDatabase database;
    database.openServer(connection());
    qint64 amount = 1000000;
    for (auto _ : state) {
        if (!saveCheque(database, ++amount)) {
            state.SkipWithError("a save was refused");
            return;
        }
    }
}
BENCHMARK(BM_SaveAChequeOnTheServer)->Unit(benchmark::kMillisecond);

// Eight clients each saving 50 cheques at once; items per second is the
// office's rate together. Argument 1: each clerk writes from the book in his
// own drawer; 0: all eight take the account's lowest blank leaf, so that
// seven of every eight saves find their leaf taken and try the next one.
void BM_EightClientsSavingAtOnce(benchmark::State &state)
{
    dataModule();
    const bool ownBooks = state.range(0) == 1;
    constexpr int kEach = 50;
    std::atomic<int> refused{0};
    for (auto _ : state) {
        std::vector<std::unique_ptr<QThread>> clients;
        for (int client = 0; client < kClients; ++client) {
            const std::optional<qint64> book =
                ownBooks ? std::optional<qint64>(kFirstClerkBook + client) : std::nullopt;
            clients.emplace_back(QThread::create([&refused, book] {
                SqlDatabase database;
                database.openServer(connection());
                for (int saved = 0; saved < kEach;) {
                    if (saveCheque(database, 2000000 + saved, book))
                        ++saved;
                    else
                        ++refused; // another client took the leaf first
                }
            }));
            clients.back()->start();
        }
        for (auto &client : clients)
            client->wait();
    }
    state.SetItemsProcessed(state.iterations() * kClients * kEach);
    state.counters["leaf_retries"] = double(refused.load());
}
BENCHMARK(BM_EightClientsSavingAtOnce)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    benchmark::Initialize(&argc, argv);
    dataModule();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
