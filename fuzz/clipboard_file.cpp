// The desktop's clipboard file as another program (or anyone who can write
// the private folder) may have left it: contents read from it are written
// again and read back the same.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/desktop/clipboard_file.h"
#include "support/sandbox.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::Sandbox& sandbox = fuzz::Sandbox::get();
    const std::string folder = sandbox.home() + "/clip";
    std::filesystem::create_directories(folder);
    sandbox.write(folder + "/clipboard", data, size);
    desktop::ClipboardFile reader(folder);
    auto contents = reader.read_if_newer();
    if (!contents) return 0;
    desktop::ClipboardFile writer(folder);
    if (!writer.write(*contents)) std::abort();
    desktop::ClipboardFile again(folder);
    if (again.read_if_newer() != contents) std::abort();
    return 0;
}
