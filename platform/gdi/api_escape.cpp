// Escape: the printer escapes of a printer DC (other DCs implement none).
#include "platform/gdi/dc_access.h"
#include "platform/gdi/printer_device.h"
#include "windows.h"

int Escape(HDC hdc, int nEscape, int cbInput, LPCSTR lpInData, void* lpOutData) {
    gdi::DeviceContext* dc = gdi::find_dc(hdc);
    if (!dc || !dc->printer()) return 0;
    // The device stays alive through the escape even if the DC is deleted
    // from the abort procedure.
    std::shared_ptr<gdi::PrinterDevice> printer = dc->printer();
    return printer->escape(nEscape, cbInput, lpInData, lpOutData);
}
