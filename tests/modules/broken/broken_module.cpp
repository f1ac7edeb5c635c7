// Modules that must be refused, one fault each, chosen by FAULT at build time
// (tests/modules/CMakeLists.txt builds one module per fault).
#include "win/library_module.h"
#include "windows.h"

#define FAULT_VERSION 1         // another interface version
#define FAULT_NAME_OUTSIDE 2    // the module name points outside the module
#define FAULT_EXPORT_IS_DATA 3  // an exported "procedure" that is data
#define FAULT_EXPORT_COUNT 4    // more exports than the table holds
#define FAULT_NO_DESCRIPTOR 5   // a shared object without a descriptor
#define FAULT_TAKEN_NAME 6      // a good module named like SAMPLE.DLL's module
#define FAULT_RESOURCE_SIZE 7   // a resource running past the module's end
#define FAULT_UNDEFINED 8       // needs a function nothing defines
#define FAULT_DUPLICATE_ORDINAL 9

int WINAPI BrokenProc() {
    return 1;
}

namespace {

const KY_MODULE_EXPORT good_exports[] = {KY_EXPORT(BrokenProc, 1)};
const BYTE some_data[16] = {};
const KY_MODULE_EXPORT data_exports[] = {
    {"BrokenProc", 1, reinterpret_cast<FARPROC>(const_cast<BYTE*>(some_data))}};
const KY_MODULE_EXPORT duplicate_ordinals[] = {
    {"BrokenProc", 1, reinterpret_cast<FARPROC>(&BrokenProc)},
    {"AgainProc", 1, reinterpret_cast<FARPROC>(&BrokenProc)}};
const KY_MODULE_RESOURCE long_resource[] = {{nullptr, 10, nullptr, 1, some_data, 1u << 20}};
const KY_MODULE_RESOURCES long_resources = {long_resource, 1, nullptr, 0};

}  // namespace

#if FAULT == FAULT_UNDEFINED
int WINAPI NothingDefinesThis();
int WINAPI CallsTheUndefined() {
    return NothingDefinesThis();
}
#endif

#if FAULT != FAULT_NO_DESCRIPTOR
extern "C" __attribute__((visibility("default"))) const KY_MODULE_DESCRIPTOR ky_module_descriptor;
extern "C" const KY_MODULE_DESCRIPTOR ky_module_descriptor = {
#if FAULT == FAULT_VERSION
    KY_MODULE_INTERFACE + 1, "BROKEN", good_exports, 1, nullptr
#elif FAULT == FAULT_NAME_OUTSIDE
    KY_MODULE_INTERFACE, reinterpret_cast<LPCSTR>(16), good_exports, 1, nullptr
#elif FAULT == FAULT_EXPORT_IS_DATA
    KY_MODULE_INTERFACE, "BROKEN", data_exports, 1, nullptr
#elif FAULT == FAULT_EXPORT_COUNT
    KY_MODULE_INTERFACE, "BROKEN", good_exports, 100000, nullptr
#elif FAULT == FAULT_TAKEN_NAME
    KY_MODULE_INTERFACE, "SAMPLE", good_exports, 1, nullptr
#elif FAULT == FAULT_RESOURCE_SIZE
    KY_MODULE_INTERFACE, "BROKEN", good_exports, 1, &long_resources
#elif FAULT == FAULT_DUPLICATE_ORDINAL
    KY_MODULE_INTERFACE, "BROKEN", duplicate_ordinals, 2, nullptr
#else
    KY_MODULE_INTERFACE, "BROKEN", good_exports, 1, nullptr
#endif
};
#endif
