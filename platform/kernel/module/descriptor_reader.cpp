/*
 * Validates the descriptor of a loaded module and builds a Module from it. read_module_descriptor
 * checks the version word, then the whole descriptor, then the module name. Reader then checks
 * every count, array, text and address against the image's ranges before adding each export and
 * resource to a local Module. Any failure returns an error code and leaves `out` as it was.
 */
#include "platform/kernel/module/descriptor_reader.h"

#include <set>

#include "platform/kernel/module/image_ranges.h"
#include "win/library_module.h"

namespace kernel {

namespace {

// Caps on what a descriptor may declare; kLargestResource is 16 << 20, that is 16 MiB.
constexpr std::size_t kLongestModuleName = 32;
constexpr std::size_t kLongestName = 255;
constexpr DWORD kMostExports = 4096;
constexpr DWORD kMostResources = 0xFFFF;
constexpr DWORD kLargestResource = 16u << 20;

// A module name: printable, without blanks or the characters of paths and
// extensions (it is compared with file names).
bool good_module_name(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name) {
        // Allowed characters run from '!' to '~', so a name such as "APP.DLL" fails on its dot.
        if (c <= ' ' || c > '~') return false;
        if (std::string_view("\\/:.*?\"<>|").find(c) != std::string_view::npos) return false;
    }
    return true;
}

bool printable(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        // Unlike module names, these texts may contain spaces. Where char is signed, bytes of 0x80
        // and up are negative and fail the first test.
        if (c < ' ' || c > '~') return false;
    }
    return true;
}

class Reader {
public:
    explicit Reader(const ImageRanges& image) : image_(image) {}

    template <typename T>
    bool array(const T* p, DWORD count) const {
        // A zero count passes even with a null pointer. Callers bound count before calling, so the
        // byte length stays small.
        return count == 0 || (p != nullptr && image_.readable(p, sizeof(T) * count));
    }

    // A name or number: the text when `name` is set, else the number, which
    // must not be 0.
    std::optional<ResourceId> id(LPCSTR name, WORD number) const {
        if (name == nullptr) {
            if (number == 0) return std::nullopt;
            return ResourceId(number);
        }
        // The name must end within kLongestName characters and be printable.
        auto text = image_.text(name, kLongestName);
        if (!text || !printable(*text)) return std::nullopt;
        return ResourceId(*text);
    }

    bool exports(const KY_MODULE_DESCRIPTOR& d, Module& out) const {
        // Each export needs executable code, either a unique nonzero ordinal or none, and a name
        // unique ignoring case. It must have at least one of a name or an ordinal.
        if (d.export_count > kMostExports || !array(d.exports, d.export_count)) return false;
        std::set<WORD> ordinals;
        std::vector<std::string_view> names;
        for (DWORD i = 0; i < d.export_count; ++i) {
            const KY_MODULE_EXPORT& e = d.exports[i];
            if (!image_.executable(reinterpret_cast<const void*>(e.address))) return false;
            if (e.ordinal != 0 && !ordinals.insert(e.ordinal).second) return false;
            std::string_view name;
            if (e.name != nullptr) {
                auto text = image_.text(e.name, kLongestName);
                if (!text || !printable(*text)) return false;
                // This is a linear scan per name; at most 4096 exports means about 8.4 million
                // comparisons in the worst case.
                for (auto other : names) {
                    if (equal_ignoring_case(other, *text)) return false;
                }
                names.push_back(*text);
                name = *text;
            } else if (e.ordinal == 0) {
                return false;
            }
            // An export known only by its ordinal is added with an empty name view.
            out.add_export(name, e.address, e.ordinal);
        }
        return true;
    }

    bool resources(const KY_MODULE_RESOURCES* table, Module& out) const {
        // A null table means no resources; a present one must be readable before its counts are
        // used.
        if (table == nullptr) return true;
        if (!image_.readable(table, sizeof *table)) return false;
        const KY_MODULE_RESOURCES& t = *table;
        if (t.resource_count > kMostResources || t.name_count > kMostResources ||
            !array(t.resources, t.resource_count) || !array(t.names, t.name_count)) {
            return false;
        }
        for (DWORD i = 0; i < t.resource_count; ++i) {
            const KY_MODULE_RESOURCE& r = t.resources[i];
            auto type = id(r.type_name, r.type_number);
            auto name = id(r.name, r.number);
            if (!type || !name || r.size > kLargestResource) return false;
            if (r.size > 0 && !image_.readable(r.data, r.size)) return false;
            out.add_resource(Resource{*type, *name, std::span<const std::uint8_t>(r.data, r.size)});
        }
        for (DWORD i = 0; i < t.name_count; ++i) {
            const KY_MODULE_RESOURCE_NAME& n = t.names[i];
            auto text = n.name == nullptr ? std::nullopt : image_.text(n.name, kLongestName);
            // The entry's number is not checked and may be 0, but its type number may not.
            if (!text || !printable(*text) || n.type_number == 0) return false;
            out.add_name(NameTableEntry{n.type_number, n.number, std::string(*text)});
        }
        return true;
    }

private:
    const ImageRanges& image_;
};

}  // namespace

int read_module_descriptor(void* dl_handle, const void* descriptor, Module& out) {
    const ImageRanges image = ImageRanges::of(dl_handle);
    // Only the first DWORD is checked before the version is compared. The full descriptor is
    // checked only once the version matches.
    if (!image.readable(descriptor, sizeof(DWORD))) return load_error::kNotModule;
    const auto* d = static_cast<const KY_MODULE_DESCRIPTOR*>(descriptor);
    if (d->interface_version != KY_MODULE_INTERFACE) return load_error::kWrongVersion;
    if (!image.readable(descriptor, sizeof *d)) return load_error::kNotModule;
    auto name = image.text(d->module_name, kLongestModuleName);
    if (!name || !good_module_name(*name)) return load_error::kNotModule;
    Module module{std::string(*name)};
    const Reader reader(image);
    if (!reader.exports(*d, module) || !reader.resources(d->resources, module))
        return load_error::kNotModule;
    // `out` changes only here, after every check has passed.
    out = std::move(module);
    return 0;
}

}  // namespace kernel
