// Printer Setup: the printer driver's own dialog, its answer kept in memory
// for this program's print jobs on that printer.
#include "print/printer.h"
#include "shell/app_state.h"

namespace {

constexpr int kDriverFileSize = 32;  // "%s.drv" with its terminator

// Runs the driver's dialog and keeps the confirmed device mode; answers the
// driver's result (IDOK when confirmed).
int run_driver_dialog(HINSTANCE library, LPFNDEVMODE ext_device_mode) {
    AppState& app = App();
    LPDEVMODE input = nullptr;
    WORD mode = DM_PROMPT | DM_COPY;
    if (app.hDevMode != 0) {
        input = reinterpret_cast<LPDEVMODE>(LocalLock(app.hDevMode));
        mode = DM_MODIFY | DM_PROMPT | DM_COPY;
    }
    const int size = ext_device_mode(app.hwndFrame, library, nullptr, app.szPrinterSpec,
                                     app.pszPrinterPort, nullptr, nullptr, 0);
    // A driver that cannot say how large its settings are, or a heap without
    // room for them, leaves the settings as they were.
    HLOCAL block = 0;
    if (size > 0 && size <= 0xFFFF) block = LocalAlloc(LMEM_MOVEABLE | LMEM_ZEROINIT, size);
    int result = IDCANCEL;
    if (block != 0) {
        auto* output = reinterpret_cast<LPDEVMODE>(LocalLock(block));
        result = ext_device_mode(app.hwndFrame, library, output, app.szPrinterSpec,
                                 app.pszPrinterPort, input, nullptr, mode);
        LocalUnlock(block);
    }
    if (input != nullptr) LocalUnlock(app.hDevMode);
    if (block == 0) return result;
    if (result == IDOK) {
        if (app.hDevMode != 0) LocalFree(app.hDevMode);
        app.hDevMode = block;
    } else {
        LocalFree(block);
    }
    return result;
}

}  // namespace

int PrinterSetup() {
    AppState& app = App();
    // A driver name that does not fit the file name would load another file.
    if (app.szPrinterSpec[0] == '\0' || lstrlen(app.pszPrinterDriver) > kDriverFileSize - 5)
        return 0;
    char file[kDriverFileSize];
    wsprintf(file, "%s.drv", static_cast<LPCSTR>(app.pszPrinterDriver));
    const HINSTANCE library = LoadLibrary(file);
    if (library < 32) return 0;
    const auto ext_device_mode =
        reinterpret_cast<LPFNDEVMODE>(GetProcAddress(library, "EXTDEVICEMODE"));
    int result = IDCANCEL;
    if (ext_device_mode != nullptr) result = run_driver_dialog(library, ext_device_mode);
    FreeLibrary(library);
    return result == IDOK ? 1 : 0;
}
