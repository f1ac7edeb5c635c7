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

// Loads the module in the file `name` (a DOS name such as "SAMPLE.DLL" or
// "C:\KY\PDF.DRV", or a host path; ".DLL" when the name has no extension) and
// answers its handle, at least 32. A module already loaded from that file
// (or, for a bare name, from a file of that name) is not loaded again: its
// usage count goes up and the same handle is answered.
// A bare name is looked for in the system folder (the folder of the running
// program's file), then the current directory, then each folder of PATH.
// Failures answer a code below 32: 2 file not found, 3 path not found, 10 a
// module of another interface version, 11 a file that is not a module (not a
// shared object of this machine, no module descriptor, a damaged descriptor,
// a folder or any other non-regular file, or a module name already taken),
// 0 out of memory or handles.
HINSTANCE LoadLibrary(LPCSTR name);
// Undoes one LoadLibrary of the module; with the last, the module is unloaded
// and its handle, procedures and resources are gone. A handle that is no
// loaded module (a program's own module, a stale handle) is left alone.
void FreeLibrary(HINSTANCE module);
// The handle of the module of that name (its module name, as "SAMPLE"; a
// folder and an extension given with it are ignored), loaded or the program's
// own; 0 when there is none.
HMODULE GetModuleHandle(LPCSTR name);
// How many times the module is in use: LoadLibrary calls not yet undone for
// a loaded module, 1 for a program's own; 0 for a handle that is no module.
int GetModuleUsage(HINSTANCE module);
// Copies the DOS path of the file the module (or instance) came from into
// `buffer`, cut to `size` - 1 characters and zero-terminated; answers the
// number of characters copied, 0 for an unknown handle or no room.
int GetModuleFileName(HINSTANCE module, LPSTR buffer, int size);

// The exported procedure of the module (or instance; 0: the current task's)
// by its name, or by its ordinal number given as MAKEINTRESOURCE(ordinal);
// 0 when there is none.
FARPROC GetProcAddress(HINSTANCE module, LPCSTR name);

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
