/*
 * Builds the printer choices from three sources and parses WIN.INI printer entries. ListPrinters
 * reads [devices] through keys_of and ParsePrinterEntry. It then asks InstalledDrivers which *.DRV
 * modules answer the expected interface version, adds the CUPS queues only when the CUPS driver is
 * among them, and adds one FILE: device for every other driver. Each candidate passes through add,
 * which drops empty or comma-bearing names and case-insensitive repeats, so the earliest source
 * wins.
 */
#include "printer_list.h"

#include <algorithm>

#include "kyx/printer_driver.h"
#include "print_queues.h"

namespace control {
namespace {

constexpr int kSectionSize = 8192;
constexpr int kEntrySize = 256;

// The key names of a WIN.INI section.
std::vector<std::string> keys_of(LPCSTR section) {
    std::vector<char> buffer(kSectionSize);
    // With a null key the buffer receives every key name, each ending in a terminator, followed by
    // an empty name. For "HP\0PDF\0\0" the loop takes "HP" at 0, "PDF" at 3, and stops at 7.
    const int length = GetProfileString(section, nullptr, "", buffer.data(), kSectionSize);
    std::vector<std::string> keys;
    for (int at = 0; at < length && buffer[at] != '\0';) {
        keys.emplace_back(&buffer[at]);
        at += static_cast<int>(keys.back().size()) + 1;
    }
    return keys;
}

BOOL add_driver_file(const DOSDIRENTRY* entry, LPARAM names) {
    reinterpret_cast<std::vector<std::string>*>(names)->emplace_back(entry->szName);
    return TRUE;
}

void add(std::vector<Printer>& printers, Printer printer) {
    // A device name with a comma could not be read back from device=, because ParsePrinterEntry
    // splits at the first comma.
    if (printer.device.empty() || printer.device.find(',') != std::string::npos) return;
    for (const Printer& known : printers)
        if (lstrcmpi(known.device.c_str(), printer.device.c_str()) == 0) return;
    printers.push_back(std::move(printer));
}

}  // namespace

bool ParsePrinterEntry(const std::string& entry, Printer& printer) {
    const std::size_t first = entry.find(',');
    if (first == std::string::npos) return false;
    const std::size_t second = entry.find(',', first + 1);
    if (second == std::string::npos) return false;
    printer.device = entry.substr(0, first);
    printer.driver = entry.substr(first + 1, second - first - 1);
    // The port takes everything after the second comma: "PDF,PDF,FILE:,x" gives the port
    // "FILE:,x".
    printer.port = entry.substr(second + 1);
    return !printer.device.empty() && !printer.driver.empty() && !printer.port.empty();
}

std::vector<std::string> InstalledDrivers(const std::string& folder) {
    std::vector<std::string> files;
    DosListDirectory((folder + "\\*.DRV").c_str(), 0, &add_driver_file,
                     reinterpret_cast<LPARAM>(&files));
    std::vector<std::string> drivers;
    for (const std::string& file : files) {
        const HINSTANCE module = LoadLibrary((folder + "\\" + file).c_str());
        // Values below 32 from LoadLibrary are load errors, so such files are skipped.
        if (module < 32) continue;
        // A driver of another interface version is no use to this system.
        const auto entry =
            reinterpret_cast<LPFNKYPRINTERDRIVER>(GetProcAddress(module, KY_PRINTER_DRIVER_ENTRY));
        // The entry is asked for this version, and the table it returns must report that same
        // version.
        const KYPRINTERDRIVER* table = entry ? entry(KY_PRINTER_DRIVER_VERSION) : nullptr;
        if (table != nullptr && table->dwVersion == KY_PRINTER_DRIVER_VERSION)
            drivers.push_back(file.substr(0, file.find('.')));
        FreeLibrary(module);
    }
    return drivers;
}

std::vector<Printer> ListPrinters(const std::string& system_folder) {
    std::vector<Printer> printers;
    for (const std::string& device : keys_of("devices")) {
        char value[kEntrySize];
        GetProfileString("devices", device.c_str(), "", value, kEntrySize);
        Printer printer;
        // A [devices] value holds "Driver,Port", so prefixing the key rebuilds a full three-part
        // entry.
        if (ParsePrinterEntry(device + "," + value, printer)) add(printers, printer);
    }
    const std::vector<std::string> drivers = InstalledDrivers(system_folder);
    const bool has_queue_driver = std::any_of(
        drivers.begin(), drivers.end(),
        [](const std::string& driver) { return lstrcmpi(driver.c_str(), kQueueDriver) == 0; });
    // Queues are offered only when the driver that prints to them is installed.
    if (has_queue_driver) {
        for (const std::string& queue : ListPrintQueues().names)
            add(printers, Printer{queue, kQueueDriver, kQueuePort});
    }
    for (const std::string& driver : drivers) {
        // The queue driver gets no FILE: device of its own; its devices are the queues.
        if (lstrcmpi(driver.c_str(), kQueueDriver) == 0) continue;
        add(printers, Printer{driver, driver, kFilePort});
    }
    return printers;
}

}  // namespace control
