// Menus from templates: a menu resource of a module (LoadMenu) or a template
// in memory (LoadMenuIndirect), in the compiled layout of menu resources.
#include <cstdint>
#include <cstring>
#include <span>

#include "platform/kernel/module/template_loaders.h"
#include "platform/user/menus/menu_table.h"

namespace user {

namespace {

// Adds the template's items to `menu`, making a popup menu for each popup
// item. Answers false when a menu cannot be made (everything made so far is
// then destroyed by the caller, with `menu`).
bool fill(HMENU menu, const std::vector<kernel::MenuItem>& items) {
    for (const kernel::MenuItem& it : items) {
        if (it.is_popup()) {
            HMENU sub = CreatePopupMenu();
            if (!sub) return false;
            if (!AppendMenu(menu, static_cast<UINT>((it.flags & kItemFlags) | MF_POPUP), sub,
                            it.text.c_str())) {
                DestroyMenu(sub);
                return false;
            }
            if (!fill(sub, it.items)) return false;
        } else if (it.is_separator()) {
            AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        } else {
            AppendMenu(menu, static_cast<UINT>(it.flags & kItemFlags), it.command, it.text.c_str());
        }
    }
    return true;
}

HMENU build(const kernel::MenuTemplate& t) {
    HMENU menu = CreateMenu();
    if (!menu) return 0;
    if (!fill(menu, t.items)) {
        DestroyMenu(menu);
        return 0;
    }
    return menu;
}

// The size of a template in memory, found by walking it as the parser reads
// it; 0 when it runs past `limit` bytes.
std::size_t template_size(const std::uint8_t* p, std::size_t limit) {
    std::size_t at = 4;  // version and header size
    int depth = 0;
    auto word = [&](std::uint16_t& v) {
        if (at + 2 > limit) return false;
        v = static_cast<std::uint16_t>(p[at] | (p[at + 1] << 8));
        at += 2;
        return true;
    };
    // Open lists; each ends with the item carrying MF_END.
    std::vector<bool> last_open;
    for (;;) {
        std::uint16_t flags = 0;
        if (!word(flags)) return 0;
        std::uint16_t command = 0;
        if (!(flags & MF_POPUP) && !word(command)) return 0;
        while (at < limit && p[at] != 0)
            ++at;
        if (at >= limit) return 0;
        ++at;
        bool last = (flags & MF_END) != 0;
        if (flags & MF_POPUP) {
            last_open.push_back(last);
            if (++depth > 8) return 0;
            continue;
        }
        while (last) {
            if (last_open.empty()) return at;
            last = last_open.back();
            last_open.pop_back();
            --depth;
        }
    }
}

}  // namespace

}  // namespace user

using namespace user;

HMENU LoadMenu(HINSTANCE hinst, LPCSTR lpszMenuName) {
    std::optional<kernel::MenuTemplate> t = kernel::load_menu(hinst, lpszMenuName);
    return t ? build(*t) : 0;
}

HMENU LoadMenuIndirect(const void* lpmt) {
    if (!lpmt) return 0;
    const auto* p = static_cast<const std::uint8_t*>(lpmt);
    std::size_t size = template_size(p, 0xFFFF);
    if (size == 0) return 0;
    std::optional<kernel::MenuTemplate> t = kernel::MenuTemplate::parse(std::span(p, size));
    return t ? build(*t) : 0;
}
