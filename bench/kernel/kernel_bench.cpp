// Speed of the local heap under churn and of wsprintf.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/kernel/task.h"
#include "win/memory.h"
#include "win/strings.h"

namespace {

void BM_LocalChurnAndCompact(benchmark::State& state) {
    kernel::Task task(kernel::ProgramLayout{"BENCH", 2048, 8192, 0});
    kernel::Task* previous = kernel::set_current_task(&task);
    std::vector<HLOCAL> blocks;
    for (auto _ : state) {
        for (int i = 0; i < 64; ++i)
            blocks.push_back(LocalAlloc(LMEM_MOVEABLE, 200 + i * 7));
        for (std::size_t i = 0; i < blocks.size(); i += 2)
            LocalFree(blocks[i]);
        benchmark::DoNotOptimize(LocalCompact(0));
        for (std::size_t i = 1; i < blocks.size(); i += 2)
            LocalFree(blocks[i]);
        blocks.clear();
    }
    kernel::set_current_task(previous);
}
BENCHMARK(BM_LocalChurnAndCompact);

void BM_WsprintfAcknowledgement(benchmark::State& state) {
    char out[1024];
    for (auto _ : state) {
        benchmark::DoNotOptimize(wsprintf(out, "%5lu  Deleted%12lu  Inserted\n%4u:%02u.%02u",
                                          DWORD{3}, DWORD{70000}, 1, 1, 23));
    }
}
BENCHMARK(BM_WsprintfAcknowledgement);

}  // namespace
