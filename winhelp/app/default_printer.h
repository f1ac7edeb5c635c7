// The default printer: WIN.INI's [windows] device= "device,driver,port".
#pragma once

#include <optional>
#include <string>

namespace winhelp {

struct PrinterName {
    std::string device, driver, port;
};

// Splits "device,driver,port" (blanks around each part dropped); nothing when
// a part is missing or empty.
std::optional<PrinterName> parse_printer(const std::string& setting);

// The default printer named in WIN.INI, if any.
std::optional<PrinterName> default_printer();

// Whether the default printer's driver loads and opens the device.
bool default_printer_ready();

}  // namespace winhelp
