// The next register number with a million issued cheques in cheque_book:
// ten years of the delivered rule (year, width 5), the last one past its
// width, searched through the delivered database's index. Beside each, its
// floor: the engine alone running the search the rule needs, compiled once,
// on the same connection, with the prefix bound as the stored bytes and the
// rows read as they are; and, for the delivered rule, the one index seek that
// reads the greatest number of a known length under the prefix.

#include "BenchChequeDatabase.h"
#include "data/DataModule.h"
#include "data/numbering/DocumentNumbering.h"
#include "platform/db/Cp1256Codec.h"
#include "texts/Clock.h"

#include <benchmark/benchmark.h>

#include <sqlite3.h>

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

// `sql` compiled once on the data module's connection and run with the text
// parameters `values`, its rows' first column read as stored.
void ByTheEngineAlone(benchmark::State &state, const QString &sql, const QList<QByteArray> &values)
{
    sqlite3 *handle = database().dm.Connection().handle();
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(handle, Cp1256::encode(sql).constData(), -1, &statement, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(handle));
        return;
    }
    std::string greatest;
    for (auto _ : state) {
        for (int i = 0; i < values.size(); ++i)
            sqlite3_bind_text(statement, i + 1, values[i].constData(), int(values[i].size()), SQLITE_STATIC);
        int code;
        while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
            if (const unsigned char *text = sqlite3_column_text(statement, 0))
                greatest = reinterpret_cast<const char *>(text);
        }
        sqlite3_reset(statement);
        if (code != SQLITE_DONE) {
            state.SkipWithError(sqlite3_errmsg(handle));
            break;
        }
        benchmark::DoNotOptimize(greatest);
    }
    sqlite3_finalize(statement);
    state.counters["rows"] = RowCount;
    state.SetLabel(Cp1256::decode(greatest).toStdString());
}

// The search for the greatest number under `prefix`, as the rule runs it.
void SearchByTheEngineAlone(benchmark::State &state, const QString &prefix)
{
    QString statement;
    for (const QString &line : GreatestNumberStatement(u"cheque_book"_qs, u"id"_qs))
        statement += line + u"\n"_qs;
    statement.replace(u":low"_qs, u"?1"_qs).replace(u":high"_qs, u"?2"_qs);
    ByTheEngineAlone(state, statement,
                     {Cp1256::encode(GreatestNumberLow(prefix)), Cp1256::encode(GreatestNumberHigh(prefix))});
}

// The delivered rule: 100,000 numbers of this year, the last past its width.
void BM_NextNumberDeliveredRule(benchmark::State &state)
{
    NextNumber(state, u"year;seq05"_qs);
}
BENCHMARK(BM_NextNumberDeliveredRule)->Unit(benchmark::kMicrosecond);

void BM_FloorDeliveredRuleSearch(benchmark::State &state)
{
    SearchByTheEngineAlone(state, u"1403"_qs);
}
BENCHMARK(BM_FloorDeliveredRuleSearch)->Unit(benchmark::kMicrosecond);

// The greatest number of this year among those of its longest length: one
// seek of the index on (length(id), id).
void BM_FloorDeliveredRuleOneIndexSeek(benchmark::State &state)
{
    ByTheEngineAlone(state, u"select max(id) from cheque_book where length(id) = 10 and id >= ?1 and id < ?2"_qs,
                     {QByteArray("14030"), QByteArray("1403:")});
}
BENCHMARK(BM_FloorDeliveredRuleOneIndexSeek)->Unit(benchmark::kMicrosecond);

// No prefix: every one of the million numbers counts.
void BM_NextNumberEveryRow(benchmark::State &state)
{
    NextNumber(state, u"seq05"_qs);
}
BENCHMARK(BM_NextNumberEveryRow)->Unit(benchmark::kMicrosecond);

void BM_FloorEveryRowSearch(benchmark::State &state)
{
    SearchByTheEngineAlone(state, QString());
}
BENCHMARK(BM_FloorEveryRowSearch)->Unit(benchmark::kMicrosecond);

// A prefix with no number yet, assembled from functions and a field.
void BM_NextNumberNewPrefix(benchmark::State &state)
{
    NextNumber(state, u"'ch';substr(year,3,2);perfix;if(bank_id=1,M,X);seq05"_qs);
}
BENCHMARK(BM_NextNumberNewPrefix)->Unit(benchmark::kMicrosecond);

void BM_FloorNewPrefixSearch(benchmark::State &state)
{
    SearchByTheEngineAlone(state, u"CH03بM"_qs);
}
BENCHMARK(BM_FloorNewPrefixSearch)->Unit(benchmark::kMicrosecond);

} // namespace
