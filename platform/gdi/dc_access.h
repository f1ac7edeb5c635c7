// Lookups shared by the API functions: a DC by handle, and the pen, brush
// and font selected into it (the stock defaults when a selected object has
// gone away).
#pragma once

#include "platform/gdi/brush.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/font.h"
#include "platform/gdi/pen.h"
#include "win/types.h"

#pragma GCC visibility push(default)

namespace gdi {

// Answers the DC named by `hdc`, or nullptr.
DeviceContext* find_dc(HDC hdc);
// Gives a new DC the default objects: black pen, white brush, system font.
void select_defaults(DeviceContext& dc);
Pen& selected_pen(DeviceContext& dc);
Brush& selected_brush(DeviceContext& dc);
Font& selected_font(DeviceContext& dc);
// Answers the brush named by `hbr`, or nullptr. A system colour index + 1
// answers a solid brush of that colour (see set_system_colors).
Brush* find_brush(HBRUSH hbr);
// Converts a logical RECT to surface pixels, normalised.
Rect surface_rect(const DeviceContext& dc, const RECT& r);

}  // namespace gdi

#pragma GCC visibility pop
