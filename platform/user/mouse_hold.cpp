/*
 * Runs a nested message loop while the left button is held. It passes mouse messages and the given
 * thread timer's ticks to the caller's handler, and dispatches everything else normally.
 */
#include "platform/user/mouse_hold.h"

namespace user {

void hold_mouse(HWND capture, UINT timer, const std::function<bool(const MSG&)>& handle) {
    while (GetCapture() == capture && (GetKeyState(VK_LBUTTON) & 0x8000) != 0) {
        MSG m;
        // WM_QUIT is posted again so the outer loop still sees it.
        if (!GetMessage(&m, 0, 0, 0)) {
            PostQuitMessage(static_cast<int>(m.wParam));
            return;
        }
        const bool mine = (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) ||
                          (timer != 0 && m.message == WM_TIMER && m.hwnd == 0 && m.wParam == timer);
        if (!mine) {
            TranslateMessage(&m);
            DispatchMessage(&m);
            continue;
        }
        if (!handle(m)) return;
    }
}

}  // namespace user
