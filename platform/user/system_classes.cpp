/*
 * Registers the platform's own window classes under instance 0 in the shared window table, and
 * runs the controls' registration functions once per program. A repeat registration of a system
 * name overwrites the existing record in place, so it keeps its atom and its name storage.
 */
#include "platform/user/system_classes.h"

#include "platform/user/controls/control_classes.h"
#include "platform/user/controls/edit/edit_class.h"
#include "platform/user/mdi/mdi_client.h"
#include "platform/user/window_table.h"

namespace user {

ATOM register_system_class(const WNDCLASS& wc) {
    if (!wc.lpszClassName || !wc.lpfnWndProc) return 0;
    WindowTable& t = WindowTable::instance();
    WindowClass* existing = t.find_class(name_text(wc.lpszClassName), 0);
    // Only an existing system class is overwritten in place; any other case goes on to add_class.
    if (existing && existing->system()) {
        ATOM atom = existing->atom();
        std::string name = existing->name();
        existing->info() = wc;
        existing->info().hInstance = 0;
        // The copied record's name pointer would point into the caller's WNDCLASS, so it is
        // pointed back at the class's own string.
        existing->info().lpszClassName = existing->name().c_str();
        existing->set_menu_name(wc.lpszMenuName);
        return atom;
    }
    WNDCLASS copy = wc;
    copy.hInstance = 0;
    return t.add_class(copy, true)->atom();
}

void ensure_platform_classes() {
    static bool done = false;
    if (done) return;
    // Set before the calls, so that a lookup made during a registration returns at once instead of
    // registering again.
    done = true;
    // The controls' registrations, in no particular order, e.g.
    //   register_edit_class();
    using Registration = void (*)();
    static const Registration registrations[] = {
        edit::register_edit_class, register_dialog_and_control_classes, mdi::register_client_class};
    for (Registration r : registrations)
        if (r) r();
}

}  // namespace user
