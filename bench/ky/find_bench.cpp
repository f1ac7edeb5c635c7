// KY's Find over a 58 KB pad against memmem over the same bytes: the search
// text stands only at the pad's end, so both read the whole text. Besides
// Google Benchmark's rows, one run of interleaved rounds gives the summary
// lines (medians of the rounds).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "median.h"
#include "pad/search.h"

namespace {

// A pad of result rows, about 58 KB, with `find` once at its end.
std::string long_pad(const std::string& find) {
    std::string text;
    const char* const cities[] = {"Seattle", "Portland", "Boston", "Denver", "Austin"};
    for (int i = 0; text.size() < 58 * 1024 - 64; ++i) {
        char row[96];
        std::snprintf(row, sizeof row, "%6d  Customer %-6d %-10s %5d %9.2f  order shipped\r\n", i,
                      i * 7 % 1000, cities[i % 5], 98000 + i % 900, i * 1.25);
        text += row;
    }
    return text + find;
}

const std::string kFind = "Zanzibar";
const std::string kFindFolded = "zanzibar";

LONG ky_find(const std::string& text, const std::string& find, bool exact) {
    return FindInText(text.data(), static_cast<UINT>(text.size()), find.data(),
                      static_cast<UINT>(find.size()), 0, 0, FALSE, exact);
}

LONG mem_find(const std::string& text, const std::string& find) {
    const void* at = memmem(text.data(), text.size(), find.data(), find.size());
    return at ? static_cast<LONG>(static_cast<const char*>(at) - text.data()) : -1;
}

void BM_Memmem(benchmark::State& state) {
    const std::string text = long_pad(kFind);
    for (auto _ : state)
        benchmark::DoNotOptimize(mem_find(text, kFind));
}
BENCHMARK(BM_Memmem)->Unit(benchmark::kMicrosecond);

void BM_FindCaseSensitive(benchmark::State& state) {
    const std::string text = long_pad(kFind);
    for (auto _ : state)
        benchmark::DoNotOptimize(ky_find(text, kFind, true));
}
BENCHMARK(BM_FindCaseSensitive)->Unit(benchmark::kMicrosecond);

void BM_FindCaseInsensitive(benchmark::State& state) {
    const std::string text = long_pad(kFind);
    for (auto _ : state)
        benchmark::DoNotOptimize(ky_find(text, kFindFolded, false));
}
BENCHMARK(BM_FindCaseInsensitive)->Unit(benchmark::kMicrosecond);

// Microseconds of one call of `f` (the best of a few back to back, so that a
// round is not one preemption).
template <typename F>
double time_us(F f) {
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(f());
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    return best;
}

void summary() {
    const std::string text = long_pad(kFind);
    const LONG where = static_cast<LONG>(text.size() - kFind.size());
    if (ky_find(text, kFind, true) != where || ky_find(text, kFindFolded, false) != where ||
        mem_find(text, kFind) != where) {
        std::printf("find_bench: the searches disagree\n");
        return;
    }
    std::vector<double> base, exact, folded;
    for (int round = 0; round < 301; ++round) {
        base.push_back(time_us([&] { return mem_find(text, kFind); }));
        exact.push_back(time_us([&] { return ky_find(text, kFind, true); }));
        folded.push_back(time_us([&] { return ky_find(text, kFindFolded, false); }));
    }
    const double b = median(base);
    std::printf("SPEED find-case project=%.2fus baseline=%.2fus ratio=%.2f target=2\n",
                median(exact), b, median(exact) / b);
    std::printf("SPEED find-nocase project=%.2fus baseline=%.2fus ratio=%.2f target=4\n",
                median(folded), b, median(folded) / b);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    summary();
    return 0;
}
