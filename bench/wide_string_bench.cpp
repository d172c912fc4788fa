// Benchmarks of the UTF-16 string class: building texts by appending, and comparing them.
#include <benchmark/benchmark.h>

#include <string>

#include "base/wide_string.h"

namespace {

const char16_t kPiece[] = u"Vendor sells a fine ";

/// A text of `units` units that differs from its twins only in the case of its last letter.
std::u16string MakeText(int units, char16_t last) {
    std::u16string text(static_cast<size_t>(units > 0 ? units - 1 : 0), u'x');
    text.push_back(last);
    return text;
}

// Whole pieces: each append reallocates to an exact fit, as a gump caption or chat line is built.
void BM_AppendWholePieces(benchmark::State& state) {
    const int pieces = static_cast<int>(state.range(0));
    for (auto _ : state) {
        CWideString s;
        for (int i = 0; i < pieces; ++i)
            s.Append(kPiece);
        benchmark::DoNotOptimize(s.GetBuffer());
    }
    state.SetItemsProcessed(state.iterations() * pieces);
}
BENCHMARK(BM_AppendWholePieces)->Arg(8)->Arg(64);

// Single units: growth is exactly length + 2, so a text built unit by unit reallocates every time.
void BM_AppendSingleUnits(benchmark::State& state) {
    const int units = static_cast<int>(state.range(0));
    for (auto _ : state) {
        CWideString s;
        for (int i = 0; i < units; ++i)
            s += static_cast<char16_t>(u'a' + i % 26);
        benchmark::DoNotOptimize(s.GetBuffer());
    }
    state.SetItemsProcessed(state.iterations() * units);
}
BENCHMARK(BM_AppendSingleUnits)->Arg(64)->Arg(1024);

// Equality folds ASCII letters, so two texts that differ only in case walk to their ends.
void BM_EqualityIgnoringAsciiCase(benchmark::State& state) {
    const int units = static_cast<int>(state.range(0));
    CWideString a(MakeText(units, u'q').c_str());
    CWideString b(MakeText(units, u'Q').c_str());
    for (auto _ : state)
        benchmark::DoNotOptimize(a == b);
    state.SetBytesProcessed(state.iterations() * units * static_cast<int64_t>(sizeof(char16_t)));
}
BENCHMARK(BM_EqualityIgnoringAsciiCase)->Arg(16)->Arg(256);

// Ordering is exact; the texts share all but their last unit.
void BM_Ordering(benchmark::State& state) {
    const int units = static_cast<int>(state.range(0));
    CWideString a(MakeText(units, u'q').c_str());
    CWideString b(MakeText(units, u'r').c_str());
    for (auto _ : state)
        benchmark::DoNotOptimize(a < b);
    state.SetBytesProcessed(state.iterations() * units * static_cast<int64_t>(sizeof(char16_t)));
}
BENCHMARK(BM_Ordering)->Arg(16)->Arg(256);

}  // namespace
