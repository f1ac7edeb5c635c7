// The drawing layer's seam for the window manager and the backend: making
// device contexts that draw into a surface, icons, and the font check.
//
// A window DC draws into `surface` with logical (0, 0) at `origin` (the
// client area's top-left in surface pixels) and never outside `clip` (in
// surface pixels: the visible part of the window, or of its update region).
#pragma once

#include <cstdint>
#include <string>

#include "platform/gdi/device_caps.h"
#include "platform/gdi/geometry.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"
#include "win/types.h"

#pragma GCC visibility push(default)

namespace gdi {

// Makes a DC drawing into `surface` (which must outlive the DC) with the
// display's capabilities. Answers its handle, or 0 when the handle table is full.
HDC create_dc(Surface* surface, Point origin, const Region& clip);
// Makes a DC for another device (a printer's page, say) with its own capabilities.
HDC create_device_dc(Surface* surface, Point origin, const Region& clip, const DeviceCaps& caps);
// Makes a DC that measures text and answers display capabilities but draws
// nothing. Answers 0 when the handle table is full.
HDC create_measuring_dc();
// Moves a DC's origin or replaces its clip (surface pixels); answers false for a bad DC.
bool set_dc_origin(HDC hdc, Point origin);
bool set_dc_clip(HDC hdc, const Region& clip);
// Answers the DC's surface, or nullptr for a measuring DC or a bad handle.
Surface* dc_surface(HDC hdc);
// Answers the program's clip of the DC in surface pixels intersected with its
// own clip (what drawing may touch now); empty for a bad handle.
Region dc_clip(HDC hdc);
// Answers true when `hdc` names a live DC.
bool is_dc(HDC hdc);
// Deletes any DC (window DCs included); answers false for a bad handle.
bool delete_dc(HDC hdc);

// Makes an icon from width*height pixels, row by row, as 0xAARRGGBB (alpha 0
// transparent, 255 opaque; between them, blended). Answers its handle, or 0
// for a bad size, missing pixels or a full table.
HICON create_icon(int width, int height, const std::uint32_t* argb);
// Destroys an icon; answers false when `icon` is not one.
bool destroy_icon(HICON icon);
// Answers the icon's size, or {0, 0} when `icon` is not one.
Point icon_size(HICON icon);

// Lets brush parameters name a system colour the way window classes do: a
// brush handle of COLOR_* + 1 (below the first real handle) fills with
// `colour_of(index)`. The window manager, which owns the colour scheme,
// installs it; until then such values are not brushes.
void set_system_colors(COLORREF (*colour_of)(int index));

// Checks that every font file the layer maps faces to can be opened.
// Answers an empty string when all is well, else a message for the user
// naming the missing files and the package that provides them.
std::string check_fonts();

}  // namespace gdi

#pragma GCC visibility pop
