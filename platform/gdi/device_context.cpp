/*
 * Implements the DC's save stack, its mapping from logical to surface coordinates, and its clip in
 * effect. A logical point moves by the viewport origin minus the window origin into device units,
 * then by the DC's origin into surface pixels. The program's clip stays in device units and is
 * moved onto the surface only when effective_clip combines it with the base clip.
 */
#include "platform/gdi/device_context.h"

#include "platform/gdi/printer_device.h"

namespace gdi {

DeviceContext::DeviceContext(Surface* surface, Point origin, Region base_clip, DeviceCaps caps,
                             bool owned_by_app)
    : Object(ObjectKind::DeviceContext),
      surface_(surface),
      origin_(origin),
      base_clip_(std::move(base_clip)),
      caps_(caps),
      owned_by_app_(owned_by_app) {}

// Detaches the shared printer, which driver calls still under way may hold after this DC is gone.
DeviceContext::~DeviceContext() {
    if (printer_) printer_->detach();
}

void DeviceContext::set_printer(std::shared_ptr<PrinterDevice> printer) {
    printer_ = std::move(printer);
}

int DeviceContext::save() {
    saved_.push_back(state_);
    return static_cast<int>(saved_.size());
}

bool DeviceContext::restore(int level) {
    int depth = static_cast<int>(saved_.size());
    // Negative levels count from the top: with depth 3, -1 becomes 3 and -3 becomes 1.
    if (level < 0) level = depth + 1 + level;
    if (level < 1 || level > depth) return false;
    state_ = saved_[level - 1];
    // Restoring level n leaves n - 1 saved states, so restoring level 1 empties the stack.
    saved_.resize(level - 1);
    return true;
}

Point DeviceContext::to_device(int x, int y) const {
    return {x - state_.window_origin.x + state_.viewport_origin.x,
            y - state_.window_origin.y + state_.viewport_origin.y};
}

Point DeviceContext::to_surface(int x, int y) const {
    Point d = to_device(x, y);
    return {d.x + origin_.x, d.y + origin_.y};
}

Rect DeviceContext::to_surface(const Rect& logical) const {
    Point a = to_surface(logical.left, logical.top);
    Point b = to_surface(logical.right, logical.bottom);
    return {a.x, a.y, b.x, b.y};
}

Region DeviceContext::effective_clip() const {
    Region clip = base_clip_;
    // A measuring DC has no surface, so it has no bounds to intersect with.
    if (surface_) clip.intersect(surface_->bounds());
    if (state_.clip) {
        Region app = *state_.clip;
        // The program's clip is in device units, and the DC's origin moves it onto the surface.
        app.offset(origin_.x, origin_.y);
        clip.intersect(app);
    }
    return clip;
}

}  // namespace gdi
