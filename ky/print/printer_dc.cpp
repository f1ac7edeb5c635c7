// The current printer: the [windows] device= entry and its device context.
#include "print/printer.h"
#include "shell/app_state.h"

namespace {

// Ends the text at the first comma (which becomes a terminator) and answers
// where the next part begins, or the text's end when there is no comma.
LPSTR cut_at_comma(LPSTR text) {
    while (*text != '\0' && *text != ',')
        ++text;
    if (*text == ',') *text++ = '\0';
    return text;
}

}  // namespace

HDC GetPrinterDC() {
    AppState& app = App();
    app.printerLevel = 0;
    GetProfileString("windows", "device", "", app.szPrinterSpec, KY_PRINTER_SIZE);
    app.pszPrinterDriver = cut_at_comma(app.szPrinterSpec);
    // The port is all the rest, further commas included.
    app.pszPrinterPort = cut_at_comma(app.pszPrinterDriver);
    if (app.szPrinterSpec[0] == '\0' || app.pszPrinterDriver[0] == '\0' ||
        app.pszPrinterPort[0] == '\0') {
        app.szPrinterSpec[0] = '\0';
        return 0;
    }

    const DEVMODE* settings = nullptr;
    if (app.hDevMode != 0) {
        const auto* retained = reinterpret_cast<const DEVMODE*>(LocalLock(app.hDevMode));
        if (retained == nullptr || lstrcmp(app.szPrinterSpec, retained->dmDeviceName) != 0) {
            // Settings of another printer: they no longer apply.
            LocalUnlock(app.hDevMode);
            LocalFree(app.hDevMode);
            app.hDevMode = 0;
        } else {
            settings = retained;
        }
    }
    const HDC dc = CreateDC(app.pszPrinterDriver, app.szPrinterSpec, app.pszPrinterPort, settings);
    if (settings != nullptr) LocalUnlock(app.hDevMode);
    if (dc == 0) return 0;

    app.printerLevel = 1;
    // The DC keeps its driver loaded; 0 would ask the program's own exports.
    const HMODULE driver = GetModuleHandle(app.pszPrinterDriver);
    if (driver != 0 && GetProcAddress(driver, "EXTDEVICEMODE") != nullptr) app.printerLevel = 2;
    return dc;
}
