#include "platform/backend/screen.h"

#include "platform/backend/headless_screen.h"
#include "platform/gdi/device_caps.h"

namespace backend {

namespace {

std::unique_ptr<Screen>& current() {
    static std::unique_ptr<Screen> s;
    return s;
}

}  // namespace

Screen& screen() {
    auto& s = current();
    if (!s) {
        gdi::Point size = screen_size_from_environment();
        s = std::make_unique<HeadlessScreen>(size.x, size.y);
        gdi::set_display_size(size.x, size.y);
    }
    return *s;
}

void set_screen(std::unique_ptr<Screen> s) {
    if (!s) return;
    gdi::set_display_size(s->width(), s->height());
    current() = std::move(s);
}

}  // namespace backend
