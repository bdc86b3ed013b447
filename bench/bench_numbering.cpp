// The next register number with a million issued cheques in cheque_book:
// ten years of the delivered rule (year, width 5), the last one past its
// width, searched through the delivered database's index.

#include "BenchChequeDatabase.h"
#include "data/DataModule.h"
#include "texts/Clock.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int RowCount = 1000000;

// The delivered database with a million register numbers 1394xxxxx to
// 1403xxxxx (100,000 a year, the last of each year 100000), opened by the
// data module as the program opens it.
struct NumberingDatabase
{
    NumberingDatabase()
        : data(1)
    {
        data.database.execute(u"delete from cheque_book"_qs);
        data.database.execute(
            QStringLiteral(
                "with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                "insert into cheque_book (id, perfix, chq_no, tran_date, chq_date, amount, vajh, hamel, bank_id) "
                "select (1394 + i / 100000) || printf('%05d', i % 100000 + 1), 'ب', 'A' || i, '14030101', "
                "'14030501', i * 1000.0 + 1000, 'پرداخت به آقاي ' || (i % 977), i % 2, 1 + i % 2 from n")
                .arg(RowCount - 1));
        qputenv("CHEQUE_PROGRAM_DIR", data.folder.path().toUtf8());
        Clock::setFixedToday(QDate(2024, 8, 2)); // 1403/05/12
        dm.OpenDatabase();
    }

    void setRecipe(const QString &keyStr)
    {
        SqlQuery query(dm.Connection());
        query.prepare(u"update tran_setup set key_str = :k where ref_name = 'cheque_book_id_pay'"_qs);
        query.bindValue(u":k"_qs, keyStr);
        query.exec();
    }

    BenchChequeDatabase data;
    DataModule dm;
};

NumberingDatabase &database()
{
    static NumberingDatabase instance;
    return instance;
}

void NextNumber(benchmark::State &state, const QString &keyStr)
{
    NumberingDatabase &db = database();
    db.setRecipe(keyStr);
    const QVariantMap record{{u"perfix"_qs, u"ب"_qs}, {u"chq_no"_qs, u"A1"_qs}, {u"bank_id"_qs, 1}};
    QString number;
    for (auto _ : state) {
        number = db.dm.NextNumber(QString(), u"cheque_book_id_pay"_qs, QString(), record);
        benchmark::DoNotOptimize(number);
    }
    state.counters["rows"] = RowCount;
    state.SetLabel(number.toStdString());
}

// The delivered rule: 100,000 numbers of this year, the last past its width.
void BM_NextNumberDeliveredRule(benchmark::State &state)
{
    NextNumber(state, u"year;seq05"_qs);
}
BENCHMARK(BM_NextNumberDeliveredRule)->Unit(benchmark::kMicrosecond);

// No prefix: every one of the million numbers counts.
void BM_NextNumberEveryRow(benchmark::State &state)
{
    NextNumber(state, u"seq05"_qs);
}
BENCHMARK(BM_NextNumberEveryRow)->Unit(benchmark::kMicrosecond);

// A prefix with no number yet, assembled from functions and a field.
void BM_NextNumberNewPrefix(benchmark::State &state)
{
    NextNumber(state, u"'ch';substr(year,3,2);perfix;if(bank_id=1,M,X);seq05"_qs);
}
BENCHMARK(BM_NextNumberNewPrefix)->Unit(benchmark::kMicrosecond);

} // namespace
