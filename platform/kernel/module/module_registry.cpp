/*
 * Keeps every module of the process in one lock-guarded list, each entry pairing a Module with its
 * handle and a usage count, and answers lookups by name, by handle and by the file behind a loaded
 * image. Entries made by module_named have no image and get a handle only when handle_of_module
 * first asks. Entries from add_loaded_module get a handle and a count of 1 at once.
 * use_loaded_module and release_loaded_module move that count, and the last release takes the
 * entry out of the list so the module is destroyed outside the lock.
 */
#include "platform/kernel/module/module_registry.h"

#include <list>
#include <mutex>

#include "platform/kernel/instance_handles.h"
#include "platform/kernel/module/library_image.h"
#include "platform/kernel/module/resource_handles.h"

namespace kernel {

namespace {

struct Entry {
    Module module;
    HMODULE handle = 0;
    unsigned usage = 0;  // LoadLibrary calls not yet undone; 0 for a program's own module
};

// A list, so that entries stay where they are while others come and go.
struct Registry {
    // Recursive, so a thread that already holds the lock can take it again without deadlocking.
    std::recursive_mutex mutex;
    std::list<Entry> entries;
};

Registry& registry() {
    static Registry r;
    return r;
}

Entry* entry_named(std::string_view name) {
    for (auto& e : registry().entries) {
        // A linear scan; names compare without regard to case, so "user" and "USER" find the same
        // entry.
        if (equal_ignoring_case(e.module.name(), name)) return &e;
    }
    return nullptr;
}

Entry* entry_of_handle(HMODULE handle) {
    // Handle 0 is what an entry without an assigned handle carries, so it must never match an
    // entry.
    if (handle == 0) return nullptr;
    for (auto& e : registry().entries) {
        if (e.handle == handle) return &e;
    }
    return nullptr;
}

Entry* loaded_entry(HMODULE handle) {
    Entry* e = entry_of_handle(handle);
    // Only entries with a library image count as loaded modules, so a program's own module found
    // by its handle answers nullptr here.
    return e != nullptr && e->module.image() != nullptr ? e : nullptr;
}

}  // namespace

Module& module_named(std::string_view name) {
    std::lock_guard lock(registry().mutex);
    if (Entry* e = entry_named(name)) return e->module;
    // An unknown name appends an empty module with no handle and usage 0; the list keeps the
    // returned reference valid while other entries come and go.
    return registry().entries.emplace_back(Entry{Module(std::string(name))}).module;
}

const Module* find_module(std::string_view name) {
    std::lock_guard lock(registry().mutex);
    const Entry* e = entry_named(name);
    return e == nullptr ? nullptr : &e->module;
}

const Module* module_from_handle(HMODULE handle) {
    std::lock_guard lock(registry().mutex);
    const Entry* e = entry_of_handle(handle);
    return e == nullptr ? nullptr : &e->module;
}

HMODULE handle_of_module(const Module& module) {
    std::lock_guard lock(registry().mutex);
    for (auto& e : registry().entries) {
        if (&e.module != &module) continue;
        // The handle is made lazily; if allocation answers 0, the entry stays without one and the
        // next call tries again.
        if (e.handle == 0) e.handle = allocate_instance_handle();
        return e.handle;
    }
    return 0;
}

HMODULE add_loaded_module(Module module) {
    std::lock_guard lock(registry().mutex);
    // A name already present, whether a program's own module or a loaded one, is refused before
    // any handle is taken, so a refusal allocates nothing.
    if (entry_named(module.name()) != nullptr) return 0;
    const HMODULE handle = allocate_instance_handle();
    if (handle == 0) return 0;
    registry().entries.push_back(Entry{std::move(module), handle, 1});
    return handle;
}

bool use_loaded_module(HMODULE handle) {
    std::lock_guard lock(registry().mutex);
    Entry* e = loaded_entry(handle);
    if (e == nullptr) return false;
    ++e->usage;
    return true;
}

bool release_loaded_module(HMODULE handle) {
    std::list<Entry> gone;
    {
        std::lock_guard lock(registry().mutex);
        Entry* e = loaded_entry(handle);
        if (e == nullptr) return false;
        // Any count still above 0 keeps the entry; two LoadLibrary calls and one release leave
        // usage 1.
        if (--e->usage > 0) return true;
        auto& entries = registry().entries;
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (&*it == e) {
                // Splicing moves the node into the local list without copying or destroying the
                // module, so destruction can wait until the lock is released.
                gone.splice(gone.begin(), entries, it);
                break;
            }
        }
    }
    // Outside the lock: unloading runs the module's own finalisation.
    ResourceHandles::instance().forget(gone.front().module);
    gone.clear();
    release_instance_handle(handle);
    return true;
}

HMODULE loaded_module_of_file(std::uint64_t device, std::uint64_t inode) {
    std::lock_guard lock(registry().mutex);
    for (const auto& e : registry().entries) {
        const LibraryImage* image = e.module.image();
        if (image != nullptr && image->device() == device && image->inode() == inode)
            return e.handle;
    }
    return 0;
}

HMODULE loaded_module_named_by_file(std::string_view file_name) {
    std::lock_guard lock(registry().mutex);
    for (const auto& e : registry().entries) {
        const LibraryImage* image = e.module.image();
        if (image == nullptr) continue;
        std::string_view path = image->host_path();
        // When the path holds no '/', rfind gives npos and npos + 1 wraps to 0, so the whole path
        // is compared.
        path.remove_prefix(path.rfind('/') + 1);
        if (equal_ignoring_case(path, file_name)) return e.handle;
    }
    return 0;
}

int module_usage(HMODULE handle) {
    std::lock_guard lock(registry().mutex);
    const Entry* e = entry_of_handle(handle);
    if (e == nullptr) return 0;
    // A program's own module has no image and always reports 1; a loaded module reports its count.
    return e->module.image() != nullptr ? static_cast<int>(e->usage) : 1;
}

}  // namespace kernel
