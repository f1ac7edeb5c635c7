// A printer driver's setup dialog: paper, orientation, copies and, for a
// file printer, the output folder.
#pragma once

#include <string>
#include <vector>

#include "drivers/common/driver_settings.h"

namespace print_driver {

// Shows the dialog "PrinterSetup" of module `driver` owned by `owner`,
// starting from `settings`; OK stores what was chosen there. Answers IDOK or
// IDCANCEL (or -1 when the dialog could not be shown).
int run_setup_dialog(HWND owner, HINSTANCE driver, const DriverInfo& info,
                     const std::string& device, const std::vector<print_render::Paper>& papers,
                     Settings& settings);

// Answers the host path of the folder `name` names (a DOS name or a host
// path), or "" when it names no folder.
std::string host_folder(const std::string& name);

}  // namespace print_driver
