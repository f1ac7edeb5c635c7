// The settings of a printer device (paper, orientation, copies, the output
// folder of a file printer), its defaults in WIN.INI's section named after
// the device, and the device mode that carries them.
#pragma once

#include <string>
#include <vector>

#include "drivers/render/paper.h"
#include "windows.h"

namespace print_driver {

// What a driver keeps after the public part of its device mode.
struct DriverExtra {
    char media[64];    // the paper's media keyword (a queue's own sizes)
    char folder[260];  // where a file printer writes, "" for its port's choice
};

// A whole device mode of these drivers.
struct WholeDevMode {
    DEVMODE dm;
    DriverExtra extra;
};

// What a driver is, for the code its drivers share.
struct DriverInfo {
    const char* name;  // "PDF"
    WORD version;      // dmDriverVersion of its device modes
    bool has_folder;   // offers an output folder
    // The papers the device offers (never empty); the first is the default
    // unless the device says otherwise through `default_media`.
    std::vector<print_render::Paper> (*papers)(const std::string& device,
                                               std::string* default_media);
};

struct Settings {
    print_render::Paper paper;
    bool landscape = false;
    int copies = 1;
    std::string folder;
};

// The device's defaults: from the profile section named after the device
// (WIN.INI, or the file `profile` when not null), else the driver's own.
Settings read_defaults(const DriverInfo& driver, const std::string& device, const char* profile);
// Writes `settings` as the device's defaults there.
void write_defaults(const DriverInfo& driver, const std::string& device, const char* profile,
                    const Settings& settings);
// Takes the fields of `input` that it names, when `input` is a device mode of
// this driver for this device (size, private size, version and name checked);
// answers whether it was taken.
bool merge(const DriverInfo& driver, const std::string& device, const DEVMODE* input,
           Settings& settings);
// The device mode of `settings` for `device`.
WholeDevMode to_devmode(const DriverInfo& driver, const std::string& device,
                        const Settings& settings);

// The paper of `papers` with that DMPAPER number (not DMPAPER_USER) or,
// failing that, that media keyword; null when none.
const print_render::Paper* find_paper(const std::vector<print_render::Paper>& papers,
                                      const std::string& media, int code);

}  // namespace print_driver
