// A shared object built against the platform's layers, as a driver module is:
// it acts through the façade and answers where the layers' tables are.
#include "platform/backend/screen.h"
#include "platform/gdi/object_table.h"
#include "platform/kernel/memory/global_heap.h"
#include "platform/kernel/module/module_registry.h"
#include "platform/user/window_table.h"
#include "windows.h"

namespace {

// Does nothing; it gives the PROBE module an export that the test can look up.
void ProbeProc() {}
EXPORT_PROC(PROBE, ProbeProc);

}  // namespace

// C linkage and default visibility let dlsym find each function by its plain name.
#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

// Each probe returns a singleton's address as the shared object sees it, so the test can compare
// it with its own.
PROBE_EXPORT const void* probe_window_table() {
    return &user::WindowTable::instance();
}
PROBE_EXPORT const void* probe_object_table() {
    return &gdi::ObjectTable::instance();
}
PROBE_EXPORT const void* probe_global_heap() {
    return &kernel::GlobalHeap::instance();
}
PROBE_EXPORT const void* probe_screen() {
    return &backend::screen();
}
PROBE_EXPORT const void* probe_module(const char* name) {
    return kernel::find_module(name);
}

PROBE_EXPORT HWND probe_create_window(const char* cls, const char* title) {
    return CreateWindow(cls, title, WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, 0, 0, 0, nullptr);
}
PROBE_EXPORT HWND probe_find_window(const char* title) {
    return FindWindow(nullptr, title);
}
PROBE_EXPORT HWND probe_focus() {
    return GetFocus();
}

PROBE_EXPORT HGLOBAL probe_global_text(const char* text) {
    // Allocates the text length plus its NUL; if the lock fails, the handle is returned unfilled.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, lstrlen(text) + 1);
    if (char* p = static_cast<char*>(GlobalLock(h))) {
        lstrcpy(p, text);
        GlobalUnlock(h);
    }
    return h;
}
PROBE_EXPORT HPEN probe_red_pen() {
    return CreatePen(PS_SOLID, 3, RGB(255, 0, 0));
}
