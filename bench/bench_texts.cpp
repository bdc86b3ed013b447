/*
 * Times three text conversions with Google Benchmark: a fifteen-digit amount into Persian words, a
 * Gregorian date into a Solar Hijri one, and a yyyymmdd date into words with all three flags set.
 */
#include "texts/PersianWords.h"
#include "texts/SolarHijri.h"

#include <benchmark/benchmark.h>

static void BM_AmountToWords_FifteenDigits(benchmark::State &state)
{
    const QString digits = u"123456789012345"_qs;
    // DoNotOptimize keeps each result alive, so the compiler cannot drop a call whose value goes
    // unused.
    for (auto _ : state)
        benchmark::DoNotOptimize(PersianWords::AmountToWords(digits));
}
BENCHMARK(BM_AmountToWords_FifteenDigits);

static void BM_ShamsiFromGregorian(benchmark::State &state)
{
    const QString date = u"2013/08/05"_qs;
    SolarHijri::ShamsiFromGregorian(date); // the calendar table is built once, on first use
    for (auto _ : state)
        benchmark::DoNotOptimize(SolarHijri::ShamsiFromGregorian(date));
}
BENCHMARK(BM_ShamsiFromGregorian);

static void BM_DateToWords_AllFlags(benchmark::State &state)
{
    const QString date = u"13920514"_qs;
    for (auto _ : state)
        benchmark::DoNotOptimize(PersianWords::DateToWords(date, true, true, true));
}
BENCHMARK(BM_DateToWords_AllFlags);
