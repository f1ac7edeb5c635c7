// The platform's own window classes ("button", "edit", "static", "listbox",
// "scrollbar", "combobox", "mdiclient"...): registered once, found from every
// instance and every program, replaced by nobody's RegisterClass.
#pragma once

#include "win/user.h"

namespace user {

// Registers a system class (instance 0); a second registration of the same
// name replaces the procedure and fields. Answers its atom, or 0 for a bad record.
ATOM register_system_class(const WNDCLASS& wc);

// Registers every system class the first time it is called; later calls do
// nothing. Called before a class is looked up by name.
void ensure_system_classes();

}  // namespace user
