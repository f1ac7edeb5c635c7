/*
 * Reads the default printer from its WIN.INI setting and checks that its driver can open it.
 * default_printer fetches the raw text, parse_printer splits it, and default_printer_ready asks
 * the driver for an information context and then drops it.
 */
#include "default_printer.h"

#include "windows.h"

namespace winhelp {

namespace {

std::string trimmed(const std::string& s) {
    const std::size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    // Example: for "  LPT1: " the first non-blank is at 2 and the last at 6, so 6 - 2 + 1 = 5
    // characters are kept: "LPT1:".
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::optional<PrinterName> parse_printer(const std::string& setting) {
    const std::size_t a = setting.find(',');
    if (a == std::string::npos) return std::nullopt;
    const std::size_t b = setting.find(',', a + 1);
    if (b == std::string::npos) return std::nullopt;
    // Everything after the second comma becomes the port, so a third comma stays inside the port's
    // text.
    PrinterName name{trimmed(setting.substr(0, a)), trimmed(setting.substr(a + 1, b - a - 1)),
                     trimmed(setting.substr(b + 1))};
    if (name.device.empty() || name.driver.empty() || name.port.empty()) return std::nullopt;
    return name;
}

std::optional<PrinterName> default_printer() {
    char text[256] = {};
    GetProfileString("windows", "device", "", text, sizeof text);
    return parse_printer(text);
}

bool default_printer_ready() {
    const auto name = default_printer();
    if (!name) return false;
    HDC ic = CreateIC(name->driver.c_str(), name->device.c_str(), name->port.c_str(), nullptr);
    if (!ic) return false;
    DeleteDC(ic);
    return true;
}

}  // namespace winhelp
