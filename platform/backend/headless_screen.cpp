/*
 * Keeps the headless screen's windows as a list, topmost first, of surface pointers with a
 * position and a shown flag; capture composes them over the background colour, and the screen size
 * comes from KY_SCREEN.
 */
#include "platform/backend/headless_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace backend {

gdi::Point screen_size_from_environment() {
    gdi::Point size{1024, 768};
    const char* env = std::getenv("KY_SCREEN");
    if (env == nullptr || *env == '\0') return size;
    int w = 0;
    int h = 0;
    char extra = 0;
    // The extra %c turns trailing text into a third conversion, so "800x600" passes and
    // "800x600px" falls back; each side must lie within 64..16384.
    if (std::sscanf(env, "%dx%d%c", &w, &h, &extra) == 2 && w >= 64 && h >= 64 && w <= 16384 &&
        h <= 16384) {
        return {w, h};
    }
    std::fprintf(stderr, "KY_SCREEN=%s is not WIDTHxHEIGHT; using 1024x768\n", env);
    return size;
}

HeadlessScreen::HeadlessScreen(int width, int height) : width_(width), height_(height) {}

void HeadlessScreen::add_window(WindowId id, const gdi::Surface* pixels) {
    // Removing first keeps each id in the list at most once; a re-added window goes to the top,
    // hidden until placed.
    remove_window(id);
    windows_.insert(windows_.begin(), Entry{id, pixels});
}

void HeadlessScreen::remove_window(WindowId id) {
    windows_.erase(std::remove_if(windows_.begin(), windows_.end(),
                                  [&](const Entry& e) { return e.id == id; }),
                   windows_.end());
}

void HeadlessScreen::place_window(WindowId id, int x, int y, bool visible) {
    for (Entry& e : windows_) {
        if (e.id != id) continue;
        e.x = x;
        e.y = y;
        e.visible = visible;
    }
}

void HeadlessScreen::set_z_order(const std::vector<WindowId>& topmost_first) {
    std::vector<Entry> ordered;
    for (WindowId id : topmost_first) {
        auto it = std::find_if(windows_.begin(), windows_.end(),
                               [&](const Entry& e) { return e.id == id; });
        if (it != windows_.end()) ordered.push_back(*it);
    }
    // Windows not named keep their former relative order beneath the named ones; named ids that
    // are unknown are skipped.
    for (const Entry& e : windows_) {
        if (std::find(topmost_first.begin(), topmost_first.end(), e.id) == topmost_first.end())
            ordered.push_back(e);
    }
    windows_ = std::move(ordered);
}

gdi::Surface HeadlessScreen::capture(const gdi::Rect& area) const {
    gdi::Surface out(area.width(), area.height(), background_);
    // Walking from the bottom lets each higher window overwrite those below; a window at (100,50)
    // captured from an area whose left is 100 and top is 0 lands at (0,50).
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
        if (!it->visible || it->pixels == nullptr) continue;
        out.copy_from(*it->pixels, it->pixels->bounds(), {it->x - area.left, it->y - area.top});
    }
    return out;
}

}  // namespace backend
