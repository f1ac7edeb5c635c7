/*
 * Keeps one display capability record, made on first use; display_caps answers a copy, and
 * non-positive sizes are ignored.
 */
#include "platform/gdi/device_caps.h"

namespace gdi {

namespace {
DeviceCaps& display() {
    static DeviceCaps caps;
    return caps;
}
}  // namespace

DeviceCaps display_caps() {
    return display();
}

void set_display_size(int width, int height) {
    if (width > 0) display().width = width;
    if (height > 0) display().height = height;
}

}  // namespace gdi
