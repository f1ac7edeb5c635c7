// The loaders of compiled resources: menus, accelerator tables, icons,
// dialog templates and string table blocks. The first byte chooses the
// loader, the rest is the resource's data.
#include <cstdlib>
#include <span>

#include "platform/kernel/module/accelerator_table.h"
#include "platform/kernel/module/dialog_template.h"
#include "platform/kernel/module/icon_image.h"
#include "platform/kernel/module/menu_template.h"
#include "platform/kernel/module/module.h"
#include "platform/kernel/module/resource_formats.h"
#include "platform/kernel/module/string_table.h"

namespace {

// Counts a menu's items at every depth: each level adds its own size plus the recursive counts of
// each item's submenu, so two top items, one with three children, give 2 + 3 = 5. The result is
// discarded; the walk only touches every nested item.
std::size_t count_items(const std::vector<kernel::MenuItem>& items) {
    std::size_t n = items.size();
    for (const auto& item : items)
        n += count_items(item.items);
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An empty input has no selector byte, so it returns before a span is formed from data + 1
    // with a length of size - 1.
    if (size == 0) return 0;
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    // The selector byte modulo 5 picks the loader; 4, 9, 14 and so on all fall to the string table
    // case.
    switch (data[0] % 5) {
        case 0:
            if (auto menu = kernel::MenuTemplate::parse(bytes)) count_items(menu->items);
            break;
        case 1:
            kernel::AcceleratorTable::parse(bytes);
            break;
        case 2:
            if (auto icon = kernel::IconImage::parse(bytes)) {
                // A parsed icon must convert to exactly kSize times kSize pixels.
                if (icon->to_argb().size() != kernel::IconImage::kSize * kernel::IconImage::kSize)
                    std::abort();
            }
            break;
        case 3:
            if (auto dialog = kernel::DialogTemplate::parse(bytes)) {
                for (const auto& control : dialog->controls)
                    kernel::DialogTemplate::predefined_class(control.class_ordinal);
            }
            break;
        default: {
            kernel::Module module("FUZZ");
            module.add_resource(
                {kernel::ResourceId(kernel::rt::kString), kernel::ResourceId(1), bytes});
            // String table block 1 holds ids 0 to 15; a string that loads must not be empty, so an
            // absent one has to come back as nothing.
            for (std::uint16_t id = 0; id < 16; ++id) {
                if (auto text = kernel::load_string(module, id); text && text->empty())
                    std::abort();
            }
            break;
        }
    }
    return 0;
}
