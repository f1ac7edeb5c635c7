/*
 * Finds and starts the desktop screen's module, which sits in the same folder as the object
 * holding this code. dlopen maps it and dlsym fetches its entry point. A module that will not
 * load, or that lacks the entry point, ends the program with status 1. A screen whose video fails
 * comes back as nullptr with the error set.
 */
#include "platform/backend/desktop_screen_module.h"

#include <dlfcn.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace backend {

namespace {

std::string folder_of_this_library() {
    Dl_info info{};
    // dladdr on one of this object's own functions names the file it was loaded from; when it
    // cannot tell, or the name has no slash, the current folder "." is used.
    if (dladdr(reinterpret_cast<void*>(&desktop_screen_module_path), &info) == 0 ||
        info.dli_fname == nullptr) {
        return ".";
    }
    std::string path = info.dli_fname;
    auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

[[noreturn]] void installation_fault(const std::string& what) {
    std::fprintf(stderr, "%s: the desktop screen cannot be used: %s\n",
                 program_invocation_short_name, what.c_str());
    std::exit(1);
}

}  // namespace

std::string desktop_screen_module_path() {
    return folder_of_this_library() + "/" + KY_DESKTOP_SCREEN_MODULE;
}

std::unique_ptr<Screen> start_desktop_screen(std::string* error) {
    std::string path = desktop_screen_module_path();
    // Kept loaded until the process ends: the screen's library state
    // (SDL's, the X connection's) lives as long as the program.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* why = dlerror();
        installation_fault("its module " + path + " does not load (" + (why ? why : "?") + ")");
    }
    auto start = reinterpret_cast<StartDesktopScreen>(dlsym(module, kStartDesktopScreen));
    if (start == nullptr) {
        installation_fault(path + " is not the desktop screen's module (it has no " +
                           kStartDesktopScreen + ")");
    }
    return std::unique_ptr<Screen>(start(error));
}

}  // namespace backend
