// Modules, exported procedures and resources.
//
// A program declares its module once (KY_PROGRAM, kyx/app_state.h) and each
// exported procedure next to its definition:
//   EXPORT_PROC(KY, KYWNDPROC)
// Its resources come from its resource script, compiled by tools/rc.
#pragma once

#include "win/types.h"

#pragma GCC visibility push(default)

// Resource types.
#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_FONTDIR MAKEINTRESOURCE(7)
#define RT_FONT MAKEINTRESOURCE(8)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)

namespace kernel {
// Registers `proc` as the export `name` of module `module`; answers true.
bool register_export(const char* module, const char* name, FARPROC proc);
}  // namespace kernel

// Exports the procedure `name` (declared before) from module `module` under
// its own name, like a line of the EXPORTS section of a module definition.
#define EXPORT_PROC(module, name)                                    \
    [[maybe_unused]] static const bool ky_export_##module##_##name = \
        ::kernel::register_export(#module, #name, reinterpret_cast<FARPROC>(&name))

// The exported procedure of that name (or "#n" number, unsupported: 0) from
// the module of `instance` (0: the current task's); 0 when there is none.
FARPROC GetProcAddress(HINSTANCE instance, LPCSTR name);

// A procedure instance for `proc`: on this platform the procedure itself (the
// data segment is found through the current task). Answers `proc`.
FARPROC MakeProcInstance(FARPROC proc, HINSTANCE instance);
// Releases a procedure instance: nothing to do.
void FreeProcInstance(FARPROC proc);

// The resource `name` of type `type` in the module of `instance`; either may
// be a text (compared without case, resolved through the module's name table
// when no resource carries it directly) or a MAKEINTRESOURCE number. 0 when
// not found.
HRSRC FindResource(HINSTANCE instance, LPCSTR name, LPCSTR type);
// Loads a found resource into a moveable global memory block holding a copy
// of its bytes: answers the block, 0 on failure. Loading the same resource
// again counts another load of the same block.
HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource);
// Locks a loaded resource (GlobalLock): its bytes, or nullptr for a handle
// that is no memory block.
LPSTR LockResource(HGLOBAL resource);
// Undoes one LockResource (GlobalUnlock): TRUE while locks remain, FALSE
// otherwise.
BOOL UnlockResource(HGLOBAL resource);
// Undoes one LoadResource; answers FALSE on success and TRUE for a handle
// that is not a loaded resource.
BOOL FreeResource(HGLOBAL resource);
// The size in bytes of a found resource, 0 for an unknown handle.
DWORD SizeofResource(HINSTANCE instance, HRSRC resource);

// Copies string-table entry `id` of the module of `instance` into `buffer`,
// cut to `buffer_size` - 1 characters and zero-terminated; answers the number
// of characters copied. 0 (and an empty buffer when it has room) when the
// entry does not exist or the buffer is null or has no room.
int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int buffer_size);

#pragma GCC visibility pop
