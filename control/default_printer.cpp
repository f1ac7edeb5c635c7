#include "default_printer.h"

#include <vector>

namespace control {
namespace {

constexpr int kEntrySize = 256;
// The period's transmission retry and device timeouts of [PrinterPorts].
constexpr const char* kPortTimeouts = ",15,45";

BOOL collect(HWND window, LPARAM windows) {
    reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
    return TRUE;
}

// The windows are listed first: a receiver may open or close windows.
void announce(HWND self, bool wininichange) {
    std::vector<HWND> windows;
    EnumWindows(&collect, reinterpret_cast<LPARAM>(&windows));
    for (HWND window : windows) {
        if (window == self || !IsWindow(window)) continue;
        if (wininichange) SendMessage(window, WM_WININICHANGE, 0, 0);
        SendMessage(window, WM_DEVMODECHANGE, 0, 0);
    }
}

}  // namespace

bool ReadDefaultPrinter(Printer& printer) {
    char entry[kEntrySize];
    GetProfileString("windows", "device", "", entry, kEntrySize);
    return ParsePrinterEntry(entry, printer);
}

bool WriteDefaultPrinter(const Printer& printer) {
    const std::string ports = printer.driver + "," + printer.port;
    // The lists first: device= never names a printer they lack.
    return WriteProfileString("devices", printer.device.c_str(), ports.c_str()) &&
           WriteProfileString("PrinterPorts", printer.device.c_str(),
                              (ports + kPortTimeouts).c_str()) &&
           WriteProfileString("windows", "device", printer.entry().c_str());
}

void AnnouncePrinterChange(HWND self) {
    announce(self, true);
}

void AnnounceSettingsChange(HWND self) {
    announce(self, false);
}

}  // namespace control
