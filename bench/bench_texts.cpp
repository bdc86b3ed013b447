#include "texts/Behroof.h"
#include "texts/StoM.h"

#include <benchmark/benchmark.h>

static void BM_AmountToWords_FifteenDigits(benchmark::State &state)
{
    const QString digits = u"123456789012345"_qs;
    for (auto _ : state)
        benchmark::DoNotOptimize(TBehroof::AmountToWords(digits));
}
BENCHMARK(BM_AmountToWords_FifteenDigits);

static void BM_ShamsiFromGregorian(benchmark::State &state)
{
    const QString date = u"2013/08/05"_qs;
    TStoM::ShamsiFromGregorian(date); // the calendar table is built once, on first use
    for (auto _ : state)
        benchmark::DoNotOptimize(TStoM::ShamsiFromGregorian(date));
}
BENCHMARK(BM_ShamsiFromGregorian);

static void BM_DateToWords_AllFlags(benchmark::State &state)
{
    const QString date = u"13920514"_qs;
    for (auto _ : state)
        benchmark::DoNotOptimize(TBehroof::DateToWords(date, true, true, true));
}
BENCHMARK(BM_DateToWords_AllFlags);
