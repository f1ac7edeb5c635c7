// What a module loaded at run time (LoadLibrary) carries: one descriptor,
// under the C symbol "ky_module_descriptor", naming the module, its exported
// procedures and its resources. A module's source declares it once:
//
//   int WINAPI SampleSum(int a, int b) { ... }
//   BOOL CALLBACK SampleDlgProc(HWND, UINT, WPARAM, LPARAM) { ... }
//
//   const KY_MODULE_EXPORT sample_exports[] = {
//       KY_EXPORT(SampleSum, 1),      // name and ordinal
//       KY_EXPORT(SampleDlgProc, 2),
//   };
//   KY_MODULE(SAMPLE, sample_exports);
//
// The resources come from the module's resource script, compiled by the
// resource compiler into the table `ky_module_resources` (cmake: ky_module).
// A module without resources leaves it out.
#pragma once

#include "win/types.h"

// The interface version modules are built for; a module of another version
// is refused (LoadLibrary answers 10).
#define KY_MODULE_INTERFACE 1
// The name of the descriptor's symbol.
#define KY_MODULE_DESCRIPTOR_SYMBOL "ky_module_descriptor"

// An exported procedure: its name (may be null when it has an ordinal), its
// ordinal number (1 to 65535; 0 for none), its address.
struct KY_MODULE_EXPORT {
    LPCSTR name;
    WORD ordinal;
    FARPROC address;
};

// A resource: its type and name, each a text or (text null) a number, and its
// compiled bytes.
struct KY_MODULE_RESOURCE {
    LPCSTR type_name;
    WORD type_number;
    LPCSTR name;
    WORD number;
    const BYTE* data;
    DWORD size;
};

// An entry of the name table: resource `number` of type `type_number` is also
// called `name`; with `number` 0 the type itself is.
struct KY_MODULE_RESOURCE_NAME {
    WORD type_number;
    WORD number;
    LPCSTR name;
};

// The compiled resources of a module.
struct KY_MODULE_RESOURCES {
    const KY_MODULE_RESOURCE* resources;
    DWORD resource_count;
    const KY_MODULE_RESOURCE_NAME* names;
    DWORD name_count;
};

struct KY_MODULE_DESCRIPTOR {
    DWORD interface_version;  // KY_MODULE_INTERFACE
    LPCSTR module_name;       // e.g. "SAMPLE": GetModuleHandle finds the module by it
    const KY_MODULE_EXPORT* exports;
    DWORD export_count;
    const KY_MODULE_RESOURCES* resources;  // null for none
};

// The resource table the resource compiler writes for a module; absent (its
// address null) in a module without resources.
extern "C" __attribute__((weak, visibility("hidden")))
const KY_MODULE_RESOURCES ky_module_resources;

// An entry of the export table for the procedure `proc`, under its own name.
#define KY_EXPORT(proc, ordinal)                             \
    KY_MODULE_EXPORT {                                       \
#proc, (ordinal), reinterpret_cast < FARPROC>(&proc) \
    }

// Defines the module's descriptor: module name `name`, the export table
// `exports` (an array of KY_MODULE_EXPORT).
#define KY_MODULE(name, exports)                                   \
    extern "C" __attribute__((visibility("default")))              \
    const KY_MODULE_DESCRIPTOR ky_module_descriptor;               \
    extern "C" const KY_MODULE_DESCRIPTOR ky_module_descriptor = { \
        KY_MODULE_INTERFACE, #name, (exports),                     \
        static_cast<DWORD>(sizeof(exports) / sizeof((exports)[0])), &ky_module_resources}
