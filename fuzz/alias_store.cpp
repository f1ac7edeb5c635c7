// The store of 8.3 aliases (DOSNAMES in the Windows directory), as a damaged
// disk, another version or a person's editor may have left it: the entries of
// a folder still get valid 8.3 names of their own, each finding its entry.
//
// Input: the store's lines for a folder of long and similar names (the
// folder's own "F" line is put in front, so its "A ALIAS NAME" lines apply).
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "platform/kernel/dos/alias_store.h"
#include "platform/kernel/dos/directory_names.h"
#include "platform/kernel/dos/dos_name.h"
#include "support/sandbox.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::Sandbox& sandbox = fuzz::Sandbox::get();
    const std::string dir = sandbox.home() + "/kept";
    static struct stat folder = [&] {
        std::filesystem::create_directories(dir);
        for (const char* name : {"monthly report.sql", "monthly summary.sql", "README", "readme",
                                 "a b c", "x.tar.gz", "MONTHL~1.SQL"})
            sandbox.write(dir + "/" + name, nullptr, 0);
        struct stat st {};
        if (::stat(dir.c_str(), &st) != 0) std::abort();
        return st;
    }();
    const std::string store = "F " + std::to_string(folder.st_dev) + " " +
                              std::to_string(folder.st_ino) + " " + dir + "\n" +
                              std::string(reinterpret_cast<const char*>(data), size);
    sandbox.write(sandbox.windir() + "/" + kernel::AliasStore::kFileName,
                  reinterpret_cast<const std::uint8_t*>(store.data()), store.size());

    int error = 0;
    auto names = kernel::DirectoryNames::read(dir, error);
    if (!names) std::abort();
    std::set<std::string> seen;
    for (const auto& entry : names->entries()) {
        const std::string upper = kernel::upper_ascii(entry.dos_name);
        if (!kernel::is_83_name(entry.dos_name) || entry.dos_name != upper ||
            !seen.insert(upper).second || names->find(entry.dos_name) != &entry) {
            std::fprintf(stderr, "%s is known as \"%s\"\n", entry.host_name.c_str(),
                         entry.dos_name.c_str());
            std::abort();
        }
    }
    return 0;
}
