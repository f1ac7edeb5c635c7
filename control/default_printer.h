// The default printer: WIN.INI's [windows] device=, [devices] and
// [PrinterPorts], and telling the running programs that it changed.
#pragma once

#include "printer_list.h"

namespace control {

// The printer device= names, or false when there is no usable entry.
bool ReadDefaultPrinter(Printer& printer);
// Makes `printer` the default and lists it under [devices] and
// [PrinterPorts]; false when WIN.INI could not be written.
bool WriteDefaultPrinter(const Printer& printer);
// Sends every top-level window of the desktop but `self` WM_WININICHANGE for
// [windows] and WM_DEVMODECHANGE for the device. Between programs a message
// carries plain values only, so lParam is 0: a receiver reads WIN.INI again.
void AnnouncePrinterChange(HWND self);
// Sends WM_DEVMODECHANGE alone: the device's settings changed.
void AnnounceSettingsChange(HWND self);

}  // namespace control
