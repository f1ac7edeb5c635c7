/*
 * Loads a module file at run time and registers it. load_library first tries a bare file name
 * against the modules already loaded. Otherwise it searches for the file and, under the recursive
 * load mutex, hands it to load_file. load_file identifies the file by device and inode, reuses a
 * copy already loaded, checks it as a shared object, opens it with dlopen, reads its descriptor
 * and adds the module to the registry. Failures come back as small error codes cast to HINSTANCE.
 */
#include "platform/kernel/module/library_loader.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <mutex>
#include <new>

#include "platform/kernel/dos/private_temp_files.h"
#include "platform/kernel/module/descriptor_reader.h"
#include "platform/kernel/module/library_image.h"
#include "platform/kernel/module/module_registry.h"
#include "platform/kernel/module/module_search.h"
#include "platform/kernel/module/shared_object_check.h"
#include "win/library_module.h"

namespace kernel {

namespace {

// One load at a time; a module's own initialisation may load others.
std::recursive_mutex& load_mutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

HINSTANCE failure(int code) {
    return static_cast<HINSTANCE>(code);
}

HINSTANCE load_file(const std::string& host_path) {
    const int fd = open_regular_file(host_path, false);
    // A missing file reports file not found. Any other open failure counts as not a module.
    if (fd < 0)
        return failure(errno == ENOENT ? load_error::kFileNotFound : load_error::kNotModule);
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        close(fd);
        return failure(load_error::kNotModule);
    }
    const auto device = static_cast<std::uint64_t>(st.st_dev);
    const auto inode = static_cast<std::uint64_t>(st.st_ino);
    // A file already loaded under any path has the same device and inode, so use_loaded_module is
    // asked to take it instead of loading it twice.
    if (const HMODULE loaded = loaded_module_of_file(device, inode)) {
        close(fd);
        return use_loaded_module(loaded) ? loaded : failure(load_error::kNotModule);
    }
    if (!is_loadable_shared_object(fd, static_cast<std::uint64_t>(st.st_size))) {
        close(fd);
        return failure(load_error::kNotModule);
    }
    // Opened by its descriptor, which stays open while the module is loaded:
    // the object mapped is the file checked, and its name is its own.
    const std::string own_name = "/proc/self/fd/" + std::to_string(fd);
    void* handle = dlopen(own_name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        close(fd);
        return failure(load_error::kNotModule);
    }
    // From here on, image owns both the handle and the descriptor. Every early return below
    // destroys it, which unloads the object and closes the file.
    auto image = std::make_unique<LibraryImage>(handle, fd, host_path, device, inode);
    const void* descriptor = dlsym(handle, KY_MODULE_DESCRIPTOR_SYMBOL);
    if (descriptor == nullptr) return failure(load_error::kNotModule);
    Module module{std::string()};
    if (const int error = read_module_descriptor(handle, descriptor, module)) return failure(error);
    // A module whose name is already registered is refused.
    if (find_module(module.name()) != nullptr) return failure(load_error::kNotModule);
    module.set_image(std::move(image));
    const HMODULE added = add_loaded_module(std::move(module));
    // A zero handle from the registry is reported as out of memory.
    return added != 0 ? added : failure(load_error::kOutOfMemory);
}

}  // namespace

HINSTANCE load_library(std::string_view name) {
    try {
        // A bare name of a module already loaded is that module, wherever
        // the search would lead now.
        const std::string file = module_file_name(name);
        // Only a name without a backslash, slash or colon takes this shortcut. A name such as
        // "C:\APP\SAMPLE.DLL" always goes through the search.
        if (file.find_first_of("\\/:") == std::string::npos) {
            std::lock_guard lock(load_mutex());
            if (const HMODULE loaded = loaded_module_named_by_file(file)) {
                if (use_loaded_module(loaded)) return loaded;
            }
        }
        int error = 0;
        // The search runs without the lock. The lock is taken only around the load itself.
        const auto path = find_module_file(name, error);
        if (!path) return failure(error);
        std::lock_guard lock(load_mutex());
        return load_file(*path);
    } catch (const std::bad_alloc&) {
        return failure(load_error::kOutOfMemory);
    }
}

}  // namespace kernel
