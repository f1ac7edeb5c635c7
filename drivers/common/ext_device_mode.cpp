/*
 * Implements the driver's device-mode entries by reading the device's defaults, then letting each
 * bit of `mode` choose a step: merge a caller's device mode, edit in the setup dialog, copy out,
 * save. DEVICEMODE runs the same path with only the prompt and update bits.
 */
#include "drivers/common/ext_device_mode.h"

#include <cstring>

#include "drivers/common/setup_dialog.h"

namespace print_driver {

int ext_device_mode(const DriverInfo& info, HWND owner, HINSTANCE driver, LPDEVMODE output,
                    LPCSTR device, LPDEVMODE input, LPCSTR profile, WORD mode) {
    if (mode == 0) return sizeof(WholeDevMode);
    if (!device || !*device) return -1;
    // Checked before anything else so a call that asks for a copy but gives no buffer never opens
    // the dialog.
    if ((mode & DM_COPY) && !output) return -1;
    std::string name(device);
    Settings settings = read_defaults(info, name, profile);
    if (mode & DM_MODIFY) merge(info, name, input, settings);
    if (mode & DM_PROMPT) {
        std::vector<print_render::Paper> papers = info.papers(name, nullptr);
        int answer = run_setup_dialog(owner, driver, info, name, papers, settings);
        if (answer != IDOK) return answer == IDCANCEL ? IDCANCEL : -1;
    }
    if (mode & DM_COPY) {
        WholeDevMode whole = to_devmode(info, name, settings);
        std::memcpy(output, &whole, sizeof whole);
    }
    if (mode & DM_UPDATE) write_defaults(info, name, profile, settings);
    return IDOK;
}

void device_mode(const DriverInfo& info, HWND owner, HINSTANCE driver, LPCSTR device) {
    ext_device_mode(info, owner, driver, nullptr, device, nullptr, nullptr, DM_PROMPT | DM_UPDATE);
}

}  // namespace print_driver
