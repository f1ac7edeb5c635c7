#include "platform/desktop/pointer_messages.h"

#include <algorithm>
#include <array>

namespace desktop {

bool carries_pointer(std::uint16_t msg) {
    static constexpr std::array<std::uint16_t, 13> kPointerMessages = {
        0x0001,  // WM_CREATE
        0x000C,  // WM_SETTEXT
        0x000D,  // WM_GETTEXT
        0x0024,  // WM_GETMINMAXINFO
        0x002B,  // WM_DRAWITEM
        0x002C,  // WM_MEASUREITEM
        0x002D,  // WM_DELETEITEM
        0x0039,  // WM_COMPAREITEM
        0x0046,  // WM_WINDOWPOSCHANGING
        0x0047,  // WM_WINDOWPOSCHANGED
        0x0081,  // WM_NCCREATE
        0x0083,  // WM_NCCALCSIZE
        0x0220,  // WM_MDICREATE
    };
    return std::find(kPointerMessages.begin(), kPointerMessages.end(), msg) !=
           kPointerMessages.end();
}

}  // namespace desktop
