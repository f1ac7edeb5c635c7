// Stand-ins for the system-menu functions while the window manager's menus
// are being built: there is no system menu to change. Weak, so the real
// functions replace them.
#include "shell/pending_api.h"

__attribute__((weak)) HMENU GetSystemMenu(HWND, BOOL) {
    return 0;
}

__attribute__((weak)) BOOL DeleteMenu(HMENU, UINT, UINT) {
    return FALSE;
}
