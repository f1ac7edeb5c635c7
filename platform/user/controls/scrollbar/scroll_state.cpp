#include "platform/user/controls/scrollbar/scroll_state.h"

#include <algorithm>
#include <cstdint>

namespace user {

namespace {

// The property that holds the state of a window's `bar`.
const char* prop_name(int bar) {
    return bar == SB_HORZ ? "#ScrollH" : "#ScrollV";
}

// Three 16-bit values in one property: min, max and pos, plus a mark that the
// property holds a state (a property of 0 is none).
constexpr std::uint64_t kMark = 1ULL << 48;

}  // namespace

ScrollState scroll_state(HWND hwnd, int bar) {
    if (bar == SB_CTL) {
        const ScrollBarControl* c = instance_of<ScrollBarControl>(hwnd);
        return c ? c->bar : ScrollState{};
    }
    auto v = static_cast<std::uint64_t>(GetProp(hwnd, prop_name(bar)));
    if (!(v & kMark)) return {};
    ScrollState s;
    s.min = static_cast<std::int16_t>(v & 0xFFFF);
    s.max = static_cast<std::int16_t>((v >> 16) & 0xFFFF);
    s.pos = static_cast<std::int16_t>((v >> 32) & 0xFFFF);
    return s;
}

void set_scroll_state(HWND hwnd, int bar, ScrollState s) {
    if (s.max < s.min) std::swap(s.min, s.max);
    s.pos = std::clamp(s.pos, s.min, s.max);
    if (bar == SB_CTL) {
        if (ScrollBarControl* c = instance_of<ScrollBarControl>(hwnd)) c->bar = s;
        return;
    }
    std::uint64_t v = kMark | static_cast<std::uint16_t>(s.min) |
                      (static_cast<std::uint64_t>(static_cast<std::uint16_t>(s.max)) << 16) |
                      (static_cast<std::uint64_t>(static_cast<std::uint16_t>(s.pos)) << 32);
    SetProp(hwnd, prop_name(bar), static_cast<LPARAM>(v));
}

}  // namespace user
