// The API to load, find, name and free modules.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/kernel/dos/host_path.h"
#include "platform/kernel/module/library_image.h"
#include "platform/kernel/module/library_loader.h"
#include "platform/kernel/module/module_registry.h"
#include "win/module.h"

namespace {

// The file a module came from: a loaded module's own, else the program's.
std::string host_file_of(const kernel::Module& module) {
    if (const kernel::LibraryImage* image = module.image()) return image->host_path();
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.string();
}

// The module name a name of a module or its file stands for: without its
// folder and extension.
std::string_view module_name_of(std::string_view name) {
    const auto last = name.find_last_of("\\/:");
    if (last != std::string_view::npos) name.remove_prefix(last + 1);
    return name.substr(0, name.find('.'));
}

}  // namespace

HINSTANCE LoadLibrary(LPCSTR name) {
    if (name == nullptr || IS_INTRESOURCE(name)) return 2;
    return kernel::load_library(name);
}

void FreeLibrary(HINSTANCE module) {
    kernel::release_loaded_module(module);
}

HMODULE GetModuleHandle(LPCSTR name) {
    if (name == nullptr) return 0;
    const kernel::Module* module = nullptr;
    if (IS_INTRESOURCE(name)) {
        // MAKELP(0, instance): the module of an instance.
        module = kernel::module_of_instance(
            static_cast<HINSTANCE>(reinterpret_cast<std::uintptr_t>(name)));
    } else {
        module = kernel::find_module(module_name_of(name));
    }
    return module == nullptr ? 0 : kernel::handle_of_module(*module);
}

int GetModuleUsage(HINSTANCE module) {
    return kernel::module_usage(module);
}

int GetModuleFileName(HINSTANCE module, LPSTR buffer, int size) {
    if (buffer == nullptr || size <= 0) return 0;
    buffer[0] = '\0';
    const kernel::Module* m = kernel::module_of_instance(module);
    if (m == nullptr) return 0;
    const std::string host = host_file_of(*m);
    if (host.empty()) return 0;
    const std::string dos = kernel::host_to_dos_path(host).value_or(host);
    const std::size_t n = std::min<std::size_t>(dos.size(), static_cast<std::size_t>(size) - 1);
    std::memcpy(buffer, dos.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}
