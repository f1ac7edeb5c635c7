/*
 * Records the loadable segments of one dlopen'ed object and checks addresses against them. of
 * turns the handle into its link_map, then walks the loaded objects with dl_iterate_phdr. It keeps
 * the PT_LOAD segments of the object whose base address and name both match, with their read and
 * execute flags. readable, executable and text all start from range_of, a linear search for the
 * segment that holds an address, and refuse anything outside a recorded segment.
 */
#include "platform/kernel/module/image_ranges.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstring>

namespace kernel {

ImageRanges ImageRanges::of(void* dl_handle) {
    ImageRanges out;
    link_map* object = nullptr;
    // A null handle or a failed lookup leaves the list empty, so every later check answers false
    // or nullopt.
    if (dl_handle == nullptr || dlinfo(dl_handle, RTLD_DI_LINKMAP, &object) != 0 ||
        object == nullptr) {
        return out;
    }
    struct Context {
        const link_map* object;
        std::vector<Range>* ranges;
    } context{object, &out.ranges_};
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto* c = static_cast<Context*>(data);
            // The base address alone is not taken as proof of a match, so the name must match as
            // well.
            if (info->dlpi_addr != c->object->l_addr || info->dlpi_name == nullptr ||
                c->object->l_name == nullptr ||
                std::strcmp(info->dlpi_name, c->object->l_name) != 0) {
                return 0;
            }
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& s = info->dlpi_phdr[i];
                if (s.p_type != PT_LOAD) continue;
                const std::uintptr_t begin = info->dlpi_addr + s.p_vaddr;
                c->ranges->push_back(Range{begin, begin + s.p_memsz, (s.p_flags & PF_R) != 0,
                                           (s.p_flags & PF_X) != 0});
            }
            // Returning 1 stops the walk once the matching object has been recorded.
            return 1;
        },
        &context);
    return out;
}

const ImageRanges::Range* ImageRanges::range_of(const void* p) const {
    const auto address = reinterpret_cast<std::uintptr_t>(p);
    for (const auto& r : ranges_) {
        if (address >= r.begin && address < r.end) return &r;
    }
    return nullptr;
}

bool ImageRanges::readable(const void* p, std::size_t size) const {
    const Range* r = range_of(p);
    if (r == nullptr || !r->readable) return false;
    // The whole span must end inside this one segment. A span that runs into a neighbouring
    // segment is refused even when that segment is readable too.
    return size <= r->end - reinterpret_cast<std::uintptr_t>(p);
}

bool ImageRanges::executable(const void* p) const {
    const Range* r = range_of(p);
    return r != nullptr && r->executable;
}

std::optional<std::string_view> ImageRanges::text(const char* p, std::size_t longest) const {
    const Range* r = range_of(p);
    if (r == nullptr || !r->readable) return std::nullopt;
    const std::size_t room = r->end - reinterpret_cast<std::uintptr_t>(p);
    // Searching longest + 1 bytes lets a text of exactly `longest` characters still find its
    // terminator. With longest 4, "ABCD\0" is accepted and "ABCDE" is not. The search also never
    // passes the segment's end.
    const std::size_t limit = std::min(room, longest + 1);
    const void* end = std::memchr(p, '\0', limit);
    if (end == nullptr) return std::nullopt;
    return std::string_view(p, static_cast<std::size_t>(static_cast<const char*>(end) - p));
}

}  // namespace kernel
