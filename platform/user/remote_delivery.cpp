/*
 * Hands remote posting, sending and the announcing of top-level windows to hooks in the desktop
 * seam; with a hook unset, posting and sending answer false and announcing does nothing.
 */
#include "platform/user/desktop_seam.h"
#include "platform/user/messaging.h"
#include "platform/user/window_class.h"
#include "platform/user/window_table.h"

namespace user {

bool post_remote(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    DesktopSeam& seam = desktop_seam();
    return seam.post_remote ? seam.post_remote(hwnd, msg, wp, lp) : false;
}

// The result is zeroed before the hook runs, so it reads 0 when no send hook exists.
bool send_remote(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
    *result = 0;
    DesktopSeam& seam = desktop_seam();
    return seam.send_remote ? seam.send_remote(hwnd, msg, wp, lp, result) : false;
}

void publish_top_level(HWND hwnd) {
    DesktopSeam& seam = desktop_seam();
    Window* w = find_window(hwnd);
    // Children and classless windows are never announced.
    if (!seam.publish || !w || w->child() || !w->cls) return;
    seam.publish(hwnd, w->cls->name(), w->text);
}

}  // namespace user
