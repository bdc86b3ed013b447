// Opening a register's grid over a million issued cheques: the first page of
// rows and the footer (count and sum of the amounts from one aggregate).

#include "data/grid/DataGrid.h"
#include "platform/db/SqlDatabase.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int RowCount = 1000000;

struct ChequeDatabase
{
    ChequeDatabase()
    {
        QFile::copy(QDir(QStringLiteral(CHEQUE_PROGRAM_DIR)).filePath(QStringLiteral("cheque.db")),
                    folder.filePath(QStringLiteral("cheque.db")));
        QFile::setPermissions(folder.filePath(QStringLiteral("cheque.db")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        database.open(folder.filePath(QStringLiteral("cheque.db")));
        database.execute(QStringLiteral("insert into bank (bank_code, bank_name) values (1, 'ملت'), (2, 'ملي')"));
        database.execute(QStringLiteral(
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
            "insert into cheque_book (id, chq_no, chq_date, amount, vajh, hamel, bank_id) "
            "select printf('%07d', i), 'A' || i, '140305' || printf('%02d', 1 + i % 30), i * 1000.0, "
            "'پرداخت به آقاي ' || (i % 977), i % 2, 1 + i % 2 from n").arg(RowCount));
    }

    QTemporaryDir folder;
    SqlDatabase database;
};

ChequeDatabase &data()
{
    static ChequeDatabase instance;
    return instance;
}

// The issued-cheque register's list: its own columns and the bank's name.
GridSource registerSource()
{
    GridSource source;
    source.from = QStringLiteral("cheque_book c inner join bank b on b.bank_code = c.bank_id");
    source.keyField = QStringLiteral("id");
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
    ChequeDatabase &db = data();
    QString footer;
    for (auto _ : state) {
        TDataGrid grid(db.database, registerSource());
        grid.resize(1000, 600);
        grid.reload();
        grid.show();
        QApplication::processEvents();
        footer = grid.footer()->text();
        benchmark::DoNotOptimize(footer);
    }
    state.counters["rows"] = RowCount;
    state.SetLabel(footer.toStdString());
}
BENCHMARK(BM_OpenGridOverAMillionRows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    benchmark::Initialize(&argc, argv);
    data();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
