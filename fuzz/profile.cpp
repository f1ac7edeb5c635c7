// WIN.INI and SYSTEM.INI as any program or person may have left them: the
// lines are kept byte for byte, every key listed has a value, an entry set is
// read back (also after the atomic rewrite), the profile functions stay
// within the buffers they are given, and SYSTEM.INI's [Drives] gives roots.
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/kernel/dos/drive_table.h"
#include "platform/kernel/profile/ini_file.h"
#include "support/sandbox.h"
#include "windows.h"

namespace {

// The first section header's name in `text`, as a person reading it would take it.
std::string first_section(const std::string& text) {
    const auto open = text.find('[');
    if (open == std::string::npos) return "windows";
    const auto close = text.find_first_of("]\r\n", open);
    return text.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
}

void profile_functions(const std::string& section, const char* file) {
    // A buffer of exactly `size` bytes on the heap, so any write past it shows.
    for (int size : {1, 2, 3, 7, 64}) {
        std::vector<char> out(static_cast<std::size_t>(size));
        const int n = GetPrivateProfileString(section.c_str(), nullptr, "", out.data(), size, file);
        if (n < 0 || n >= size) std::abort();
        const int m =
            GetPrivateProfileString(section.c_str(), "device", "none", out.data(), size, file);
        if (m < 0 || m >= size) std::abort();
    }
    GetPrivateProfileInt(section.c_str(), "Port", 7, file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::Sandbox& sandbox = fuzz::Sandbox::get();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string win_ini = sandbox.windir() + "/WIN.INI";
    sandbox.write(win_ini, data, size);

    kernel::IniFile file = kernel::IniFile::load(win_ini);
    if (file.text() != bytes) std::abort();  // nothing is lost or changed by reading
    const std::string section = first_section(bytes);
    if (auto keys = file.keys(section)) {
        for (const std::string& key : *keys)
            if (!file.value(section, key)) std::abort();
    }
    profile_functions(section, "WIN.INI");

    file.set("TamorKy", "Login", "demo");
    if (file.value("TamorKy", "Login") != "demo") std::abort();
    const std::string copy = sandbox.windir() + "/COPY.INI";
    if (file.save(copy) != 0) std::abort();  // answers the error number, 0 when saved
    kernel::IniFile again = kernel::IniFile::load(copy);
    if (again.text() != file.text() || again.value("TamorKy", "Login") != "demo") std::abort();
    file.remove_section(section);
    file.remove_key("TamorKy", "Login");

    sandbox.write(sandbox.windir() + "/SYSTEM.INI", data, size);
    for (const std::string& root : kernel::configured_drive_roots())
        if (!root.empty() && root[0] != '/') std::abort();  // roots are absolute
    return 0;
}
