// PDF.DRV: a printer driver that writes each document as a PDF file.
#include "drivers/common/ext_device_mode.h"
#include "drivers/common/print_device.h"
#include "drivers/pdf/pdf_destination.h"
#include "win/library_module.h"

namespace {

// Ignores the queue and the default-media pointer: every PDF printer offers the same standard
// papers, and the default string is left as it was.
std::vector<print_render::Paper> pdf_papers(const std::string&, std::string*) {
    return print_render::standard_papers();
}

// One description shared by the driver table, ExtDeviceMode and DeviceMode, so all three see the
// same driver and paper source.
const print_driver::DriverInfo kInfo = {"PDF", 0x0100, true, &pdf_papers};

}  // namespace

const KYPRINTERDRIVER* WINAPI KyPrinterDriver(DWORD version) {
    // Any other version number gets null, so a caller expecting a different table gets none.
    if (version != KY_PRINTER_DRIVER_VERSION) return nullptr;
    return print_driver::driver_table(&kInfo, &pdf_driver::make_destination);
}

int WINAPI ExtDeviceMode(HWND hwnd, HINSTANCE driver, LPDEVMODE output, LPSTR device, LPSTR,
                         LPDEVMODE input, LPSTR profile, WORD mode) {
    return print_driver::ext_device_mode(kInfo, hwnd, driver, output, device, input, profile, mode);
}

void WINAPI DeviceMode(HWND hwnd, HINSTANCE driver, LPSTR device, LPSTR) {
    print_driver::device_mode(kInfo, hwnd, driver, device);
}

namespace {

// The three entry points handed to KY_MODULE for export.
const KY_MODULE_EXPORT pdf_exports[] = {
    KY_EXPORT(KyPrinterDriver, 1),
    KY_EXPORT(ExtDeviceMode, 2),
    KY_EXPORT(DeviceMode, 3),
};

}  // namespace

KY_MODULE(PDF, pdf_exports);
