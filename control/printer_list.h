// The printers a person can choose: those WIN.INI lists under [devices], one
// device for each printer driver in the system folder, and the system's print
// queues through CUPS.DRV.
#pragma once

#include <string>
#include <vector>

#include "windows.h"

namespace control {

struct Printer {
    std::string device;
    std::string driver;  // the driver's module name: "PDF" for PDF.DRV
    std::string port;
    // "Device,Driver,Port", as [windows] device= holds it.
    std::string entry() const { return device + "," + driver + "," + port; }
    // "Device on Port", as the list shows it.
    std::string title() const { return device + " on " + port; }
};

// The driver whose devices are the system's print queues, and their port.
inline constexpr const char* kQueueDriver = "CUPS";
inline constexpr const char* kQueuePort = "CUPS:";
// The port of a device of any other driver that WIN.INI does not name yet:
// output to a file the driver asks for.
inline constexpr const char* kFilePort = "FILE:";

// Splits "Device,Driver,Port" (the port keeps further commas); false when a
// part is missing.
bool ParsePrinterEntry(const std::string& entry, Printer& printer);
// The printer drivers in the folder `folder` (a DOS path): the *.DRV modules
// that carry the printer driver entry, by module name.
std::vector<std::string> InstalledDrivers(const std::string& folder);
// Every printer to offer, without repeats (by device name), in this order:
// WIN.INI's [devices], the queues, one device per other driver.
std::vector<Printer> ListPrinters(const std::string& system_folder);

}  // namespace control
