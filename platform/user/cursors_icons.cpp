// Cursors and the system's icons. Both are images in the drawing layer's icon
// table, so DrawIcon draws either. The system's images are drawn here.
#include <cmath>
#include <map>
#include <vector>

#include <cctype>
#include <span>
#include <string>

#include "platform/gdi/device.h"
#include "platform/kernel/module/icon_image.h"
#include "platform/user/input_router.h"
#include "platform/user/window_class.h"
#include "win/module.h"
#include "win/user.h"

namespace {

using Pixels = std::vector<std::uint32_t>;
// Images are 32x32 pixels stored row by row as 0xAARRGGBB. Pixels left at 0 have no alpha bits
// set.
constexpr int kSize = 32;
constexpr std::uint32_t kOpaque = 0xFF000000;

// Each pixel is tested at its centre. With centre (16,16) and radius 15, pixel (1,16) has its
// centre at (1.5,16.5), about 14.5 away, so it is filled.
void disc(Pixels& p, double cx, double cy, double r, std::uint32_t rgb) {
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= r) p[y * kSize + x] = kOpaque | rgb;
}

// The box is half-open, covering columns l to r-1 and rows t to b-1, and anything outside the
// 32x32 image is skipped.
void box(Pixels& p, int l, int t, int r, int b, std::uint32_t rgb) {
    for (int y = t; y < b; ++y)
        for (int x = l; x < r; ++x)
            if (x >= 0 && y >= 0 && x < kSize && y < kSize) p[y * kSize + x] = kOpaque | rgb;
}

// The system's icons: a stop sign, a question mark, an exclamation mark, an
// information sign, and the plain window of a program without an icon.
Pixels system_icon(int id) {
    // Each sign draws a black disc of radius 15 under a coloured one of radius 14, leaving a
    // one-pixel outline.
    Pixels p(kSize * kSize, 0);
    switch (id) {
        case 32513:  // IDI_HAND
            disc(p, 16, 16, 15, 0x000000);
            disc(p, 16, 16, 14, 0xFF0000);
            // The stop sign's cross is two diagonals of 2x2 boxes. For i=8 they sit at
            // (8,8)-(10,10) and (22,8)-(24,10).
            for (int i = 8; i < 24; ++i) {
                box(p, i, i, i + 2, i + 2, 0xFFFFFF);
                box(p, 31 - i - 1, i, 31 - i + 1, i + 2, 0xFFFFFF);
            }
            break;
        case 32514:  // IDI_QUESTION
            disc(p, 16, 16, 15, 0x000000);
            disc(p, 16, 16, 14, 0xFFFFFF);
            box(p, 11, 7, 21, 10, 0x000080);
            box(p, 19, 9, 22, 15, 0x000080);
            box(p, 15, 14, 21, 17, 0x000080);
            box(p, 15, 16, 18, 20, 0x000080);
            box(p, 15, 22, 18, 25, 0x000080);
            break;
        case 32515:  // IDI_EXCLAMATION
            disc(p, 16, 16, 15, 0x000000);
            disc(p, 16, 16, 14, 0xFFFF00);
            box(p, 14, 6, 18, 20, 0x000000);
            box(p, 14, 22, 18, 26, 0x000000);
            break;
        case 32516:  // IDI_ASTERISK
            disc(p, 16, 16, 15, 0x000000);
            disc(p, 16, 16, 14, 0x0000FF);
            box(p, 14, 6, 18, 10, 0xFFFFFF);
            box(p, 14, 12, 18, 26, 0xFFFFFF);
            break;
        // Any id not listed above falls here. LoadIcon passes only 32512 to 32516, so 32512 gets
        // this image.
        default:  // IDI_APPLICATION
            box(p, 2, 4, 30, 28, 0x000000);
            box(p, 3, 5, 29, 27, 0xFFFFFF);
            box(p, 3, 5, 29, 9, 0x000080);
            break;
    }
    return p;
}

// The system's cursors: an arrow for all of them (the screen draws no cursor;
// the handles tell them apart).
Pixels system_cursor() {
    // Row y fills columns 0 to y/2+1, making a triangle. The edges and the last row are black and
    // the inside is white: row 10 covers columns 0 to 6, with 0 and 6 black.
    Pixels p(kSize * kSize, 0);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x <= y / 2 + 1 && x < kSize; ++x)
            p[y * kSize + x] = kOpaque | ((x == 0 || x == y / 2 + 1 || y == 15) ? 0 : 0xFFFFFF);
    }
    return p;
}

// Each cache maps an id to the handle made on the first load, so repeated loads return the same
// handle.
std::map<int, HICON>& cursor_handles() {
    static std::map<int, HICON> m;
    return m;
}

std::map<int, HICON>& icon_handles() {
    static std::map<int, HICON> m;
    return m;
}

// Keys have the form instance:name in upper case, so lookups ignore the case of the name.
std::map<std::string, HICON>& app_icons() {
    static std::map<std::string, HICON> m;
    return m;
}

// ShowCursor moves the counter, which starts at 0, up or down and returns the new value. Nothing
// here reads the counter for drawing.
struct CursorState {
    HCURSOR current = 0;
    int show_count = 0;
};

CursorState& cursor_state() {
    static CursorState s;
    return s;
}

bool is_system_cursor(int id) {
    return (id >= 32512 && id <= 32516) || (id >= 32640 && id <= 32645);
}

bool is_system_icon(int id) {
    return id >= 32512 && id <= 32516;
}

}  // namespace

HCURSOR LoadCursor(HINSTANCE hinst, LPCSTR pszCursor) {
    // Only integer ids in the system ranges, with a zero instance, produce a cursor. Every id gets
    // the same arrow image but its own handle.
    if (hinst != 0 || pszCursor == nullptr || !IS_INTRESOURCE(pszCursor)) return 0;
    int id = static_cast<int>(reinterpret_cast<std::uintptr_t>(pszCursor));
    if (!is_system_cursor(id)) return 0;
    auto& m = cursor_handles();
    auto it = m.find(id);
    if (it != m.end()) return it->second;
    Pixels p = system_cursor();
    HICON h = gdi::create_icon(kSize, kSize, p.data());
    // A failed creation is not cached, so the next call tries again.
    if (h) m[id] = h;
    return h;
}

// Only the handle is stored, and the previous handle is returned.
HCURSOR SetCursor(HCURSOR hcur) {
    HCURSOR prev = cursor_state().current;
    cursor_state().current = hcur;
    return prev;
}

HCURSOR GetCursor() {
    return cursor_state().current;
}

int ShowCursor(BOOL fShow) {
    cursor_state().show_count += fShow ? 1 : -1;
    return cursor_state().show_count;
}

void GetCursorPos(LPPOINT lppt) {
    if (lppt) *lppt = user::cursor_pos();
}

void SetCursorPos(int x, int y) {
    user::set_cursor_pos(POINT{x, y});
}

HICON LoadIcon(HINSTANCE hinst, LPCSTR pszIcon) {
    if (pszIcon == nullptr) return 0;
    if (hinst == 0) {
        // With no instance, only the five system icon ids are accepted.
        if (!IS_INTRESOURCE(pszIcon)) return 0;
        int id = static_cast<int>(reinterpret_cast<std::uintptr_t>(pszIcon));
        if (!is_system_icon(id)) return 0;
        auto& m = icon_handles();
        auto it = m.find(id);
        if (it != m.end()) return it->second;
        Pixels p = system_icon(id);
        HICON h = gdi::create_icon(kSize, kSize, p.data());
        if (h) m[id] = h;
        return h;
    }
    // A program's icon: the resource of that name, drawn by the drawing layer.
    auto& loaded = app_icons();
    std::string key = std::to_string(hinst) + ":" + user::name_text(pszIcon);
    for (auto& c : key)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto it = loaded.find(key);
    if (it != loaded.end()) return it->second;
    // The resource is looked up with the original name pointer, not the uppercased key.
    HRSRC found = FindResource(hinst, pszIcon, RT_ICON);
    if (!found) return 0;
    HGLOBAL block = LoadResource(hinst, found);
    if (!block) return 0;
    HICON h = 0;
    if (const char* bytes = LockResource(block)) {
        // The resource bytes are parsed and converted to ARGB at IconImage::kSize. A parse failure
        // leaves h at 0.
        auto image = kernel::IconImage::parse(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(bytes), SizeofResource(hinst, found)));
        if (image) {
            Pixels argb = image->to_argb();
            h = gdi::create_icon(kernel::IconImage::kSize, kernel::IconImage::kSize, argb.data());
        }
        UnlockResource(block);
    }
    // The block is freed whether or not an icon was made, and only a handle that was created is
    // cached.
    FreeResource(block);
    if (h) loaded[key] = h;
    return h;
}
