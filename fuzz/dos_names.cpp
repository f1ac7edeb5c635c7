// DOS names as a user or a peer types them, resolved in a folder of long,
// mixed-case and similar host names: completing, resolving (never outside
// the drive's root), the way back from the host path, directory listings
// with the name as a pattern, and the 8.3 aliases made of a host name.
//
// Input: the DOS name, then optionally a NUL and a host name to alias.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/kernel/dos/dos_name.h"
#include "platform/kernel/dos/dos_path.h"
#include "platform/kernel/dos/drive_table.h"
#include "platform/kernel/dos/host_path.h"
#include "platform/kernel/dos/name_resolver.h"
#include "support/sandbox.h"
#include "windows.h"

namespace {

// Drive C: is the sandbox's home, D: a folder in it; nothing else is mapped.
void prepare() {
    static bool done = false;
    if (done) return;
    done = true;
    const fuzz::Sandbox& sandbox = fuzz::Sandbox::get();
    const std::string names = sandbox.home() + "/names";
    std::filesystem::create_directories(names + "/dir with space/sub");
    for (const char* file : {"monthly report.sql", "monthly summary.sql", "MiXeD.TxT", "a b c",
                             "r\xC3\xA9sum\xC3\xA9.txt", "x.tar.gz", ".hidden", "READ.ME",
                             "dir with space/inner file.txt", "dir with space/sub/Z"})
        sandbox.write(names + "/" + file, nullptr, 0);
    const std::string ini = "[Drives]\r\nC=" + sandbox.home() + "\r\nD=" + names + "\r\nZ=\r\n";
    sandbox.write(sandbox.windir() + "/SYSTEM.INI",
                  reinterpret_cast<const std::uint8_t*>(ini.data()), ini.size());
    kernel::DriveTable::reset();
}

bool within(const std::string& host, const std::string& root) {
    return host == root || host.rfind(root + "/", 0) == 0;
}

BOOL count_entry(const DOSDIRENTRY* entry, LPARAM counted) {
    if (entry->szName[12] != '\0') std::abort();
    ++*reinterpret_cast<int*>(counted);
    return TRUE;
}

void resolve(std::string_view name) {
    kernel::DosPath path;
    if (kernel::full_dos_path(name, path) != 0) return;
    const std::string text = path.text();
    if (text.size() < 3 || text[0] != path.drive || text[1] != ':' || text[2] != '\\') std::abort();
    const auto root = kernel::DriveTable::instance().root(path.drive);
    if (!root) std::abort();  // a completed path lies on a mapped drive
    for (auto last : {kernel::LastComponent::kMustExist, kernel::LastComponent::kMayBeMissing}) {
        kernel::ResolvedPath resolved;
        if (kernel::resolve_dos_path(path, last, resolved) != 0) continue;
        if (!within(resolved.host, *root)) std::abort();  // never outside the drive
        if (resolved.exists) {
            // The way back may name another drive whose root lies deeper,
            // but it must lead to the same host entry.
            auto back = kernel::host_to_dos_path(resolved.host);
            kernel::ResolvedPath again;
            if (!back ||
                kernel::resolve_dos_name(*back, kernel::LastComponent::kMustExist, again) != 0 ||
                again.host != resolved.host) {
                std::fprintf(stderr, "%s resolves to %s (%s), which leads back to %s\n",
                             text.c_str(), resolved.host.c_str(), resolved.dos.c_str(),
                             back ? back->c_str() : "nothing");
                std::abort();
            }
        }
    }
    const std::string pattern(name);
    int counted = 0;
    DosListDirectory(pattern.c_str(), FA_DIREC | FA_HIDDEN, count_entry,
                     reinterpret_cast<LPARAM>(&counted));
}

void alias(std::string_view host_name) {
    for (const kernel::AliasParts& parts :
         {kernel::alias_parts(host_name), kernel::hashed_alias_parts(host_name)}) {
        for (unsigned n : {1u, 9u, 10u, 99999u, 999999u}) {
            const std::string made = kernel::make_alias(parts, n);
            if (made.size() > 12 || !kernel::is_83_name(made)) std::abort();
        }
    }
    kernel::match_dos_pattern("*.*", host_name);
    kernel::match_dos_pattern("MONTHL?~*.S*", host_name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    prepare();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto nul = input.find('\0');
    const std::string_view name = input.substr(0, nul);
    if (name.size() <= 300) resolve(name);
    if (nul != std::string_view::npos) {
        const std::string_view host_name = input.substr(nul + 1);
        alias(host_name);
        if (!host_name.empty()) kernel::match_dos_pattern(name, host_name);
    }
    return 0;
}
