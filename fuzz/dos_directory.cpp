// The DOS names of a host directory holding any host names (the input: names
// separated by line feeds): every entry gets a valid 8.3 name of its own, and
// each name finds its entry again.
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "platform/kernel/dos/directory_names.h"
#include "platform/kernel/dos/dos_name.h"
#include "support/sandbox.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::Sandbox& sandbox = fuzz::Sandbox::get();
    const std::string dir = sandbox.home() + "/dir";
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir);
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    for (int made = 0; !rest.empty() && made < 16; ++made) {
        const auto end = rest.find('\n');
        const std::string_view name = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (name.empty() || name.size() > 255 || name == "." || name == ".." ||
            name.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos)
            continue;
        sandbox.write(dir + "/" + std::string(name), nullptr, 0);
    }
    int error = 0;
    auto names = kernel::DirectoryNames::read(dir, error);
    if (!names) std::abort();
    std::set<std::string> seen;
    for (const auto& entry : names->entries()) {
        if (!kernel::is_83_name(entry.dos_name) ||
            entry.dos_name != kernel::upper_ascii(entry.dos_name))
            std::abort();
        if (!seen.insert(entry.dos_name).second) std::abort();  // two entries, one name
        if (names->find(entry.dos_name) != &entry) std::abort();
        if (names->find_host(entry.host_name) != &entry) std::abort();
    }
    return 0;
}
