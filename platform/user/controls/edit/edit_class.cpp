#include "platform/user/controls/edit/edit_class.h"

#include <memory>
#include <unordered_map>

#include "platform/user/controls/edit/edit_control.h"
#include "platform/user/system_classes.h"

namespace user::edit {

namespace {

// The live edit controls by window. Shared, so that a control that its parent
// destroys while it is sending a notification lives until its message returns.
std::unordered_map<HWND, std::shared_ptr<EditControl>>& controls() {
    static std::unordered_map<HWND, std::shared_ptr<EditControl>> map;
    return map;
}

}  // namespace

LRESULT edit_window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto& map = controls();
    if (msg == WM_CREATE) {
        auto* cs = reinterpret_cast<const CREATESTRUCT*>(lp);
        if (!cs) return -1;
        std::unique_ptr<EditControl> made = EditControl::create(hwnd, *cs);
        if (!made) return -1;
        map[hwnd] = std::move(made);
        return 0;
    }
    if (msg == WM_NCDESTROY) {
        map.erase(hwnd);
        return DefWindowProc(hwnd, msg, wp, lp);
    }
    auto it = map.find(hwnd);
    if (it == map.end()) return DefWindowProc(hwnd, msg, wp, lp);
    std::shared_ptr<EditControl> keep = it->second;
    return keep->handle(msg, wp, lp);
}

void register_edit_class() {
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = edit_window_proc;
    wc.hCursor = LoadCursor(0, IDC_IBEAM);
    wc.lpszClassName = "edit";
    register_system_class(wc);
}

}  // namespace user::edit
