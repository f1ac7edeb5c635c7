// The handles of found and loaded resources.
//
// A found resource (HRSRC) is a small number standing for one resource of one
// module; the same resource always gets the same handle. A loaded resource
// (the HGLOBAL of LoadResource) is a private, writable copy of the resource's
// bytes with a load count and a lock count, as a loaded resource segment was;
// its handles come from the range 0xE000..0xFFFE so that they are told apart
// from other memory handles.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/kernel/module/module.h"
#include "win/types.h"

namespace kernel {

class ResourceHandles {
public:
    static constexpr HGLOBAL kFirstLoaded = 0xE000;
    static constexpr HGLOBAL kLastLoaded = 0xFFFE;

    // The process-wide table.
    static ResourceHandles& instance();

    // The handle of a found resource (never 0).
    HRSRC handle_for(const Resource* resource);
    // The resource of a found-resource handle, or nullptr.
    const Resource* resource(HRSRC handle) const;

    // Loads (or counts another load of) the resource; 0 when the handle is
    // unknown or the handle range is exhausted.
    HGLOBAL load(HRSRC handle);
    // Locks a loaded resource and answers its bytes; nullptr for an unknown
    // handle.
    std::uint8_t* lock(HGLOBAL handle);
    // Undoes one lock; answers true while locks remain, false otherwise.
    bool unlock(HGLOBAL handle);
    // Undoes one load, dropping the copy with the last; answers false on
    // success and true for an unknown handle (the original's convention).
    bool free(HGLOBAL handle);
    // True while the handle names a loaded resource.
    bool is_loaded(HGLOBAL handle) const;

private:
    struct Loaded {
        HRSRC source = 0;
        unsigned loads = 0;
        unsigned locks = 0;
        std::vector<std::uint8_t> bytes;
    };

    Loaded* loaded(HGLOBAL handle);

    std::vector<const Resource*> found_;
    std::vector<Loaded> loaded_;  // index = handle - kFirstLoaded; loads 0 means free
};

}  // namespace kernel
