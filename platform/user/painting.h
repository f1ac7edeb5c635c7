// Painting: update regions, the lazily made WM_PAINT, device contexts for
// windows, the frame (non-client area) and the composed top-level surfaces.
#pragma once

#include "platform/gdi/region.h"
#include "platform/user/window.h"

namespace user {

// Answers a window of the program that needs WM_PAINT and passes `filter`
// (parents before their children, topmost first), or 0.
HWND window_needing_paint(HWND filter);
// Adds `r` (client coordinates; null: the whole client area) to the window's
// update region; with `erase` BeginPaint will erase first. Children that lie
// under `r` are invalidated too unless the window has WS_CLIPCHILDREN.
void invalidate(Window& w, const RECT* r, bool erase);
// Removes `r` (null: everything) from the update region.
void validate(Window& w, const RECT* r);
// Invalidates the whole window, frame included (it was shown, sized or moved).
void invalidate_all(Window& w);
// Invalidates `part` (client coordinates) of `w` and of every shown window
// inside it that lies under `part`, frames included, whatever WS_CLIPCHILDREN
// says: what was drawn there over them is gone.
void invalidate_uncovered(Window& w, gdi::Rect part);
// Invalidates the part of the parent (or, for a top-level window, nothing) that
// `r` (parent client coordinates) covers, and of the windows in it: a child
// went away from there.
void expose_parent_area(Window& w, const RECT& r);
// Draws the frame now when it needs drawing (sends WM_NCPAINT).
void paint_frame_if_dirty(Window& w);
// Sizes a top-level window's surface to the window (at most kMaxSurfaceSide
// pixels a side: what lies beyond is never drawn).
constexpr int kMaxSurfaceSide = 4096;
void size_surface(Window& w);
// Tells the screen that pixels of `w` changed: its rectangle of the pixels
// of the top-level window holding it.
void damage(Window& w);
// The visible part of the window's client area (or, with `whole`, of the
// whole window) in its top-level surface's pixels; `clip_children` leaves out
// the children.
gdi::Region visible_region(const Window& w, bool whole, bool clip_children);
// The top-level window that holds `w` (itself when top-level).
Window* top_level_of(const Window& w);
// Where the window's client (or whole, with `whole`) top-left lies in its
// top-level surface.
gdi::Point surface_origin(const Window& w, bool whole);

}  // namespace user
