// Printer drivers that must be refused, one fault each (FAULT):
// FAULT_NO_ENTRY: a module without the driver entry;
// FAULT_VERSION: an entry whose table is of another interface version.
#include "kyx/printer_driver.h"
#include "win/library_module.h"
#include "windows.h"

#define FAULT_NO_ENTRY 1
#define FAULT_VERSION 2

int WINAPI BrokenNothing() {
    return 0;
}

#if FAULT == FAULT_VERSION
namespace {
KYPRINTERDRIVER table;
}  // namespace

const KYPRINTERDRIVER* WINAPI KyPrinterDriver(DWORD) {
    table.cbSize = sizeof table;
    table.dwVersion = KY_PRINTER_DRIVER_VERSION + 1;
    return &table;
}
#endif

namespace {

const KY_MODULE_EXPORT broken_exports[] = {
    KY_EXPORT(BrokenNothing, 1),
#if FAULT == FAULT_VERSION
    KY_EXPORT(KyPrinterDriver, 2),
#endif
};

}  // namespace

#if FAULT == FAULT_VERSION
KY_MODULE(OTHERVER, broken_exports);
#else
KY_MODULE(NOENTRY, broken_exports);
#endif
