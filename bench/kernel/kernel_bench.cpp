// Speed of the local heap under churn, of wsprintf, and of DOS name
// resolution through a folder of long names with kept aliases.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/kernel/dos/alias_store.h"
#include "platform/kernel/dos/directory_names.h"
#include "platform/kernel/dos/drive_table.h"
#include "win/files.h"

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

// A home folder (drive C:) holding a folder of 200 long names, with its own
// Windows directory; removed at the end.
class LongNameFolder {
public:
    LongNameFolder() {
        char pattern[] = "/tmp/kbXXXXXX";
        root_ = ::mkdtemp(pattern);
        std::filesystem::create_directories(root_ + "/home/queries of 1992");
        std::filesystem::create_directories(root_ + "/win");
        for (int i = 0; i < 200; ++i) {
            std::ofstream(root_ + "/home/queries of 1992/monthly report " + std::to_string(i) +
                          ".sql")
                << "SELECT 1";
        }
        ::setenv("HOME", (root_ + "/home").c_str(), 1);
        ::setenv("KY_WINDIR", (root_ + "/win").c_str(), 1);
        kernel::DriveTable::reset();
    }
    ~LongNameFolder() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    std::string folder() const { return root_ + "/home/queries of 1992"; }

private:
    std::string root_;
};

// Opening a file by a path through the folder: two directory reads, each with
// the kept aliases of its folder.
void BM_OpenByAliasInAFolderOfLongNames(benchmark::State& state) {
    LongNameFolder sandbox;
    char name[] = "C:\\QUERIE~1\\monthly report 7.sql";
    HFILE first = _lopen(name, OF_READ);  // gives the aliases
    _lclose(first);
    for (auto _ : state) {
        const HFILE file = _lopen(name, OF_READ);
        benchmark::DoNotOptimize(file);
        _lclose(file);
    }
}
BENCHMARK(BM_OpenByAliasInAFolderOfLongNames);

// The share of the kept aliases in one directory read of that folder.
void BM_KeptAliasesOfAFolderOfLongNames(benchmark::State& state) {
    LongNameFolder sandbox;
    int error = 0;
    kernel::DirectoryNames::read(sandbox.folder(), error);
    struct stat st {};
    ::stat(sandbox.folder().c_str(), &st);
    const kernel::AliasStore::Folder folder{sandbox.folder(), st.st_dev, st.st_ino};
    for (auto _ : state)
        benchmark::DoNotOptimize(kernel::AliasStore::kept(folder));
}
BENCHMARK(BM_KeptAliasesOfAFolderOfLongNames);

// One whole directory read of that folder, kept aliases included.
void BM_ReadAFolderOfLongNames(benchmark::State& state) {
    LongNameFolder sandbox;
    int error = 0;
    kernel::DirectoryNames::read(sandbox.folder(), error);
    for (auto _ : state)
        benchmark::DoNotOptimize(kernel::DirectoryNames::read(sandbox.folder(), error));
}
BENCHMARK(BM_ReadAFolderOfLongNames);

}  // namespace
