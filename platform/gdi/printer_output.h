// Drawing and measuring on a printer DC: the GDI's side of text, lines and
// rectangles for a DC whose device is a printer driver. Coordinates come in
// logical units and go to the driver in device units, clipped to the page
// and to the program's clip.
#pragma once

#include <string_view>

#include "platform/gdi/device_context.h"
#include "platform/gdi/printer_device.h"
#include "platform/gdi/text_layout.h"

namespace gdi {

// Answers the realisation of the DC's selected font on its printer. The
// system font (the default) is realised at 12 points of the device.
const PrinterDevice::DeviceFont& printer_font(DeviceContext& dc);
// Answers the width of `text` in the DC's font (tabs expanded by `tabs`
// when given), in device units.
int printer_text_width(DeviceContext& dc, std::string_view text, const TabStops* tabs = nullptr,
                       int start_x = 0);
// Draws `text` at logical (x, y) following the DC's text alignment, with
// per-character advances `dx` (or the font's), tabs expanded by `tabs`
// (device units, origin included) when given, within `restrict` (device
// units) when given; answers the width.
int printer_text_out(DeviceContext& dc, int x, int y, std::string_view text, const int* dx,
                     const TabStops* tabs, const Rect* restrict = nullptr);
// Fills `r` (device units) with `brush` inside the DC's clip.
void printer_fill(DeviceContext& dc, const Rect& r, const LOGBRUSH& brush);
// Draws the DC's pen from `a` to `b` (device units).
void printer_line(DeviceContext& dc, Point a, Point b);
// Rectangle with the DC's pen and brush (device units).
void printer_rectangle(DeviceContext& dc, const Rect& r);

}  // namespace gdi
