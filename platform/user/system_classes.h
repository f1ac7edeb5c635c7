// The platform's own window classes ("button", "edit", "static", "listbox",
// "scrollbar", "combobox", "mdiclient"...): registered once, found from every
// instance and every program, replaced by nobody's RegisterClass.
#pragma once

#include "win/user.h"

#pragma GCC visibility push(default)

namespace user {

// Registers a system class (instance 0); a second registration of the same
// name replaces the procedure and fields. Answers its atom, or 0 for a bad record.
ATOM register_system_class(const WNDCLASS& wc);

// Registers the platform's controls the first time any class is looked up.
// Each control of the layer adds its registration function to the list in
// system_classes.cpp (one line), so that no program has to register them.
void ensure_platform_classes();

}  // namespace user

#pragma GCC visibility pop
