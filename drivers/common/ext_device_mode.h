// The EXTDEVICEMODE and DEVICEMODE entries of a printer driver.
#pragma once

#include "drivers/common/driver_settings.h"

namespace print_driver {

// EXTDEVICEMODE: mode 0 answers the size of the whole device mode; otherwise
// the device's defaults, merged with `input` (DM_MODIFY), shown in the setup
// dialog (DM_PROMPT; Cancel answers IDCANCEL and changes nothing), copied to
// `output` (DM_COPY) and written as the defaults (DM_UPDATE).
int ext_device_mode(const DriverInfo& info, HWND owner, HINSTANCE driver, LPDEVMODE output,
                    LPCSTR device, LPDEVMODE input, LPCSTR profile, WORD mode);
// DEVICEMODE: the dialog, its choice written as the defaults.
void device_mode(const DriverInfo& info, HWND owner, HINSTANCE driver, LPCSTR device);

}  // namespace print_driver
