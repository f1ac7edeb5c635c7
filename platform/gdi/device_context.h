// A device context: where drawing goes (a surface, or nowhere for a
// measuring DC), its origin and clip on that surface, and the drawing state
// that SaveDC/RestoreDC push and pop.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/gdi/device_caps.h"
#include "platform/gdi/geometry.h"
#include "platform/gdi/object.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"
#include "win/gdi.h"

namespace gdi {

// The part of a DC's state that SaveDC saves.
struct DcState {
    HPEN pen = 0;
    HBRUSH brush = 0;
    HFONT font = 0;
    COLORREF text_color = RGB(0, 0, 0);
    COLORREF bk_color = RGB(255, 255, 255);
    int bk_mode = OPAQUE;
    int rop2 = R2_COPYPEN;
    UINT text_align = TA_LEFT | TA_TOP;
    int map_mode = MM_TEXT;
    Point position;         // current position, logical
    Point viewport_origin;  // device units
    Point window_origin;    // logical units
    // Clip set by the program, in device units (relative to the DC's origin);
    // none means "the whole of the DC's own clip".
    std::optional<Region> clip;
};

class PrinterDevice;

class DeviceContext : public Object {
public:
    // `surface` may be null (a DC that measures but does not draw).
    DeviceContext(Surface* surface, Point origin, Region base_clip, DeviceCaps caps,
                  bool owned_by_app);

    Surface* surface() const { return surface_; }
    Point origin() const { return origin_; }
    void set_origin(Point origin) { origin_ = origin; }
    // The clip the DC was made with (the window's visible part), in surface units.
    const Region& base_clip() const { return base_clip_; }
    void set_base_clip(Region clip) { base_clip_ = std::move(clip); }
    const DeviceCaps& caps() const { return caps_; }
    // True for DCs the program made (DeleteDC); false for window DCs.
    bool owned_by_app() const { return owned_by_app_; }

    DcState& state() { return state_; }
    const DcState& state() const { return state_; }
    // Pushes the state; answers the new depth.
    int save();
    // Pops to depth `level` (negative: relative to the top); answers false
    // when there is no such level.
    bool restore(int level);

    // Converts logical coordinates to surface coordinates.
    Point to_surface(int x, int y) const;
    Rect to_surface(const Rect& logical) const;
    // Converts logical coordinates to device coordinates (relative to the origin).
    Point to_device(int x, int y) const;
    // Answers the clip in effect, in surface units.
    Region effective_clip() const;

    // The printer of a printer DC (null for others); the DC shares it with
    // calls into the driver that are under way.
    const std::shared_ptr<PrinterDevice>& printer() const { return printer_; }
    void set_printer(std::shared_ptr<PrinterDevice> printer);
    ~DeviceContext() override;

private:
    Surface* surface_;
    Point origin_;
    Region base_clip_;
    DeviceCaps caps_;
    bool owned_by_app_;
    DcState state_;
    std::vector<DcState> saved_;
    std::shared_ptr<PrinterDevice> printer_;
};

}  // namespace gdi
