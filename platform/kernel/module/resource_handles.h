// The handles of found and loaded resources.
//
// A found resource (HRSRC) is a small number standing for one resource of one
// module; the same resource always gets the same handle. A loaded resource is
// a moveable global memory block holding a copy of the resource's bytes, as
// on the original platform: LockResource and UnlockResource are the global
// lock and unlock, and loading a resource that is already loaded counts
// another load of the same block.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/kernel/module/module.h"
#include "win/types.h"

namespace kernel {

// Safe to use from the threads of several tasks at once.
class ResourceHandles {
public:
    // The process-wide table.
    static ResourceHandles& instance();

    // The handle of a found resource (0 only when the table is full).
    HRSRC handle_for(const Resource* resource);
    // The resource of a found-resource handle, or nullptr.
    const Resource* resource(HRSRC handle) const;

    // Loads (or counts another load of) the resource: answers its global
    // block, 0 when the handle is unknown or memory is short.
    HGLOBAL load(HRSRC handle);
    // Undoes one load, freeing the block with the last; answers false on
    // success and true for a handle that is not a loaded resource (the
    // original's convention).
    bool free(HGLOBAL handle);

    // Forgets the resources of a module that is going away: their found
    // handles lead nowhere from now on (and are not given out again); blocks
    // already loaded keep their copies until freed.
    void forget(const Module& module);

private:
    struct Loaded {
        HRSRC source = 0;
        HGLOBAL memory = 0;
        unsigned loads = 0;
    };

    mutable std::mutex mutex_;
    std::vector<const Resource*> found_;
    std::vector<Loaded> loaded_;
};

}  // namespace kernel
