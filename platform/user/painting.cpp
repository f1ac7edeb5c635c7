/*
 * Keeps each window's update region, erase flag and dirty-frame flag, and turns them into paint
 * messages and device contexts that draw into the pixel surface of the window's top-level
 * ancestor. Coordinates pass through three frames: a window's client area, its parent's client
 * area (where a child's rect and client lie) and the top-level surface, which surface_origin links
 * by summing offsets up the parent chain. Invalidation marks windows and their children;
 * window_needing_paint and UpdateWindow find marked windows, and BeginPaint and EndPaint consume
 * the marks, paint through a clipped DC and report the changed pixels to the screen backend
 * through damage. ScrollWindow copies surface pixels and invalidates only what the move uncovers.
 */
#include "platform/user/painting.h"

#include <algorithm>

#include "platform/backend/screen.h"
#include "platform/gdi/device.h"
#include "platform/user/caret.h"
#include "platform/user/frame.h"
#include "platform/user/message_queue.h"
#include "platform/user/messaging.h"
#include "platform/user/placement.h"
#include "platform/user/window_table.h"

namespace user {

namespace {

gdi::Rect to_rect(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}

// True only when the window and every ancestor are visible and no ancestor is minimized; the
// window itself may be minimized, since its icon is still drawn.
bool shown(const Window& w) {
    for (const Window* x = &w; x; x = find_window(x->parent)) {
        if (!x->visible()) return false;
        if (x != &w && x->minimized) return false;
    }
    return true;
}

// Depth-first: a window with a pending update or dirty frame is answered before its children,
// while a hidden window or one with redraw_off cuts off its whole subtree, and a minimized one
// hides its children.
HWND find_paint(HWND h, HWND filter) {
    Window* w = find_window(h);
    if (!w || !w->visible() || w->redraw_off) return 0;
    if ((!w->update.empty() || w->frame_dirty) && passes_filter(h, filter)) return h;
    if (w->minimized) return 0;
    for (HWND c : w->children)
        if (HWND found = find_paint(c, filter)) return found;
    return 0;
}

}  // namespace

// Climbs parents until a window that is not a child; answers null when a parent handle no longer
// resolves.
Window* top_level_of(const Window& w) {
    const Window* x = &w;
    while (x && x->child())
        x = find_window(x->parent);
    return const_cast<Window*>(x);
}

// Example: a top-level window with rect (100,50) and client (104,72) has client origin (4,22); its
// child with rect.left 10 and rect.top 5 then has whole origin (14,27), because a child's rect and
// client are in parent client coordinates.
gdi::Point surface_origin(const Window& w, bool whole) {
    if (!w.child()) {
        if (whole) return {0, 0};
        return {w.client.left - w.rect.left, w.client.top - w.rect.top};
    }
    gdi::Point p{0, 0};
    if (Window* parent = find_window(w.parent)) p = surface_origin(*parent, false);
    if (whole) return {p.x + w.rect.left, p.y + w.rect.top};
    return {p.x + w.client.left, p.y + w.client.top};
}

// Empty when any ancestor is hidden or minimized, or when the parent chain breaks.
gdi::Region visible_region(const Window& w, bool whole, bool clip_children) {
    if (!shown(w)) return {};
    gdi::Point o = surface_origin(w, whole);
    int wd = whole ? w.width() : w.client_width();
    int ht = whole ? w.height() : w.client_height();
    gdi::Region r(gdi::Rect{o.x, o.y, o.x + wd, o.y + ht});
    // Ancestors' client areas bound it; siblings above clip it when asked to.
    const Window* x = &w;
    // Siblings earlier in the parent's children list lie above x, so only those before x are cut
    // out; each level also cuts the region down to that parent's client area.
    while (x->child()) {
        Window* parent = find_window(x->parent);
        if (!parent) return {};
        if (x->style & WS_CLIPSIBLINGS) {
            for (HWND s : parent->children) {
                if (s == x->handle) break;
                Window* sw = find_window(s);
                if (!sw || !sw->visible()) continue;
                gdi::Point so = surface_origin(*sw, true);
                r.subtract(gdi::Rect{so.x, so.y, so.x + sw->width(), so.y + sw->height()});
            }
        }
        gdi::Point po = surface_origin(*parent, false);
        r.intersect(
            gdi::Rect{po.x, po.y, po.x + parent->client_width(), po.y + parent->client_height()});
        x = parent;
    }
    // A minimized window shows no children, so none are cut out of its icon.
    if (clip_children && !w.minimized) {
        for (HWND c : w.children) {
            Window* cw = find_window(c);
            if (!cw || !cw->visible()) continue;
            gdi::Point co = surface_origin(*cw, true);
            r.subtract(gdi::Rect{co.x, co.y, co.x + cw->width(), co.y + cw->height()});
        }
    }
    return r;
}

HWND window_needing_paint(HWND filter) {
    std::vector<HWND> tops = WindowTable::instance().top_level();
    // Top-level windows are tried in list order, front first.
    for (HWND h : tops)
        if (HWND found = find_paint(h, filter)) return found;
    return 0;
}

// The rectangle is normalized, so reversed corners such as {50,50,10,10} act as {10,10,50,50},
// then clipped to the client area. The erase flag is only ever set here, never cleared.
void invalidate(Window& w, const RECT* r, bool erase) {
    gdi::Rect all{0, 0, w.client_width(), w.client_height()};
    gdi::Rect part = r ? to_rect(*r).normalized().intersect(all) : all;
    if (w.minimized) {
        // An icon has no client area of its own: the whole icon is drawn again.
        w.frame_dirty = true;
        part = all;
    }
    // An empty result, including a zero-sized client area, leaves the region and the erase flag
    // untouched.
    if (part.empty()) return;
    w.update.unite(part);
    if (erase) w.erase = true;
    if (w.style & WS_CLIPCHILDREN) return;
    for (HWND c : w.children) {
        Window* cw = find_window(c);
        if (!cw || !cw->visible()) continue;
        // hit is in this window's client coordinates, the frame the child's rect uses; subtracting
        // the child's client offset turns it into the child's own client coordinates, and the
        // recursive call clips it to that client area. The child's frame is marked because part of
        // it may lie under hit.
        gdi::Rect hit = part.intersect(to_rect(cw->rect));
        if (hit.empty()) continue;
        cw->frame_dirty = true;
        RECT rc{hit.left - cw->client.left, hit.top - cw->client.top, hit.right - cw->client.left,
                hit.bottom - cw->client.top};
        invalidate(*cw, &rc, erase);
    }
}

// Null clears everything; otherwise the erase flag survives until the last part of the region is
// removed.
void validate(Window& w, const RECT* r) {
    if (!r) {
        w.update.clear();
        w.erase = false;
        return;
    }
    w.update.subtract(to_rect(*r).normalized());
    if (w.update.empty()) w.erase = false;
}

// Unlike invalidate, recurses into every child, hidden ones included, and ignores WS_CLIPCHILDREN.
void invalidate_all(Window& w) {
    w.frame_dirty = true;
    invalidate(w, nullptr, true);
    for (HWND c : w.children)
        if (Window* cw = find_window(c)) invalidate_all(*cw);
}

// Always requests erasing, and stops descending at a minimized window, whose children are not
// shown.
void invalidate_uncovered(Window& w, gdi::Rect part) {
    gdi::Rect all{0, 0, w.client_width(), w.client_height()};
    if (w.minimized) {
        w.frame_dirty = true;
        part = all;
    }
    part = part.normalized().intersect(all);
    if (part.empty()) return;
    w.update.unite(part);
    w.erase = true;
    if (w.minimized) return;
    for (HWND c : w.children) {
        Window* cw = find_window(c);
        if (!cw || !cw->visible()) continue;
        gdi::Rect hit = part.intersect(to_rect(cw->rect));
        if (hit.empty()) continue;
        cw->frame_dirty = true;
        invalidate_uncovered(*cw, hit.offset(-cw->client.left, -cw->client.top));
    }
}

// r is in the parent's client coordinates, the same frame as the window's own rect, so it passes
// on unchanged.
void expose_parent_area(Window& w, const RECT& r) {
    if (Window* parent = find_window(w.parent)) invalidate_uncovered(*parent, to_rect(r));
}

// The flag is cleared before the visibility check and before sending, so a hidden window's dirty
// frame is dropped and a re-entrant call from the WM_NCPAINT handler does not send again.
void paint_frame_if_dirty(Window& w) {
    if (!w.frame_dirty) return;
    w.frame_dirty = false;
    if (!shown(w)) return;
    send(w.handle, WM_NCPAINT, 0, 0);
}

// Example: a 5000x300 window gets a 4096x300 surface, and a negative width becomes 0. The surface
// is reallocated only when a side changes.
void size_surface(Window& w) {
    int cx = std::clamp(w.width(), 0, kMaxSurfaceSide);
    int cy = std::clamp(w.height(), 0, kMaxSurfaceSide);
    if (cx != w.surface.width() || cy != w.surface.height()) w.surface.resize(cx, cy, 0xFFFFFF);
}

// Example: top-level at screen (100,50), the window at (130,90) and 40x20 in size: r is
// {30,40,70,60} in the top-level surface, then clipped to the surface bounds.
void damage(Window& w) {
    Window* top = top_level_of(w);
    if (!top) return;
    // Only the window's own rectangle of its top-level window's pixels.
    POINT o = window_origin(w);
    POINT t = window_origin(*top);
    gdi::Rect r{o.x - t.x, o.y - t.y, o.x - t.x + w.width(), o.y - t.y + w.height()};
    backend::screen().damage(top->handle, r.intersect(top->surface.bounds()));
}

// Origin and clip are both in the top-level surface's pixels; limit narrows the clip further, as
// BeginPaint does with the update region.
HDC window_dc(Window& w, bool whole, const gdi::Region* limit) {
    Window* top = top_level_of(w);
    if (!top) return 0;
    gdi::Region clip = visible_region(w, whole, (w.style & WS_CLIPCHILDREN) != 0);
    if (limit) clip.intersect(*limit);
    return gdi::create_dc(&top->surface, surface_origin(w, whole), clip);
}

}  // namespace user

using namespace user;

// Handle 0 gets a measuring DC from gdi instead of a window DC; an unknown handle gets 0.
HDC GetDC(HWND hwnd) {
    if (hwnd == 0) return gdi::create_measuring_dc();
    Window* w = find_window(hwnd);
    if (!w) return 0;
    return window_dc(*w, false, nullptr);
}

HDC GetWindowDC(HWND hwnd) {
    Window* w = find_window(hwnd);
    if (!w) return hwnd == 0 ? gdi::create_measuring_dc() : 0;
    return window_dc(*w, true, nullptr);
}

// When the DC cannot be deleted, nothing is damaged and 0 is returned.
int ReleaseDC(HWND hwnd, HDC hdc) {
    if (!gdi::delete_dc(hdc)) return 0;
    if (Window* w = find_window(hwnd)) damage(*w);
    return 1;
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT lpps) {
    Window* w = find_window(hwnd);
    if (!w || !lpps) return 0;
    *lpps = PAINTSTRUCT{};
    // The frame is painted first; its WM_NCPAINT handler can destroy the window, hence the fresh
    // lookup.
    paint_frame_if_dirty(*w);
    if (!(w = find_window(hwnd))) return 0;
    hide_caret_for_paint(hwnd);
    gdi::Region update = w->update;
    // The update region is kept in client coordinates; shifted to surface pixels it becomes the
    // DC's clip limit, while rcPaint stays in client coordinates.
    gdi::Point o = surface_origin(*w, false);
    update.offset(o.x, o.y);
    HDC hdc = window_dc(*w, false, &update);
    gdi::Rect b = w->update.bounds();
    lpps->hdc = hdc;
    lpps->rcPaint = RECT{b.left, b.top, b.right, b.bottom};
    // Region and flag are cleared before WM_ERASEBKGND goes out, so anything the erase handler
    // invalidates survives for the next paint.
    bool erase = w->erase;
    w->update.clear();
    w->erase = false;
    // fErase ends up FALSE only when an erase message was sent and its handler returned nonzero.
    lpps->fErase = TRUE;
    if (erase && hdc) {
        // An icon's background is the desktop's (drawn with the icon), not the class brush.
        LRESULT erased = send(hwnd, w->minimized ? WM_ICONERASEBKGND : WM_ERASEBKGND, hdc, 0);
        lpps->fErase = erased ? FALSE : TRUE;
    }
    return hdc;
}

// Undoes BeginPaint: the DC is deleted, the painted pixels are reported, and the caret hidden by
// BeginPaint is shown again.
void EndPaint(HWND hwnd, const PAINTSTRUCT* lpps) {
    if (lpps) gdi::delete_dc(lpps->hdc);
    if (Window* w = find_window(hwnd)) damage(*w);
    show_caret_after_paint(hwnd);
}

void InvalidateRect(HWND hwnd, const RECT* lprc, BOOL fErase) {
    // Handle 0 invalidates every top-level window whole, frames and children included, ignoring
    // lprc and fErase.
    if (hwnd == 0) {
        for (HWND h : WindowTable::instance().top_level())
            if (Window* w = find_window(h)) invalidate_all(*w);
        return;
    }
    if (Window* w = find_window(hwnd)) invalidate(*w, lprc, fErase != FALSE);
}

void ValidateRect(HWND hwnd, const RECT* lprc) {
    if (Window* w = find_window(hwnd)) validate(*w, lprc);
}

// Walks the window and its descendants breadth-first, sending WM_PAINT directly. An index walks
// order because appending can reallocate the vector; children are appended only after a fresh
// lookup, since the paint handler can destroy the window, and a hidden window's children are
// skipped.
void UpdateWindow(HWND hwnd) {
    Window* w = find_window(hwnd);
    if (!w) return;
    std::vector<HWND> order{hwnd};
    for (std::size_t i = 0; i < order.size(); ++i) {
        Window* x = find_window(order[i]);
        if (!x || !x->visible()) continue;
        if (!x->update.empty() || x->frame_dirty) send(order[i], WM_PAINT, 0, 0);
        if ((x = find_window(order[i])))
            order.insert(order.end(), x->children.begin(), x->children.end());
    }
}

// The bounds are written even when the region is empty; the return value tells whether anything is
// pending. The erase flag is cleared before sending, and ReleaseDC reports the erased pixels.
BOOL GetUpdateRect(HWND hwnd, LPRECT lprc, BOOL fErase) {
    Window* w = find_window(hwnd);
    if (!w) return FALSE;
    gdi::Rect b = w->update.bounds();
    if (lprc) *lprc = RECT{b.left, b.top, b.right, b.bottom};
    if (w->update.empty()) return FALSE;
    if (fErase && w->erase) {
        HDC hdc = GetDC(hwnd);
        w->erase = false;
        send(hwnd, WM_ERASEBKGND, hdc, 0);
        ReleaseDC(hwnd, hdc);
    }
    return TRUE;
}

void ScrollWindow(HWND hwnd, int dx, int dy, const RECT* lprcScroll, const RECT* lprcClip) {
    Window* w = find_window(hwnd);
    if (!w || (dx == 0 && dy == 0)) return;
    // The client area cut by the scroll and clip rectangles, in client coordinates.
    RECT area{0, 0, w->client_width(), w->client_height()};
    if (lprcScroll) IntersectRect(&area, &area, lprcScroll);
    if (lprcClip) IntersectRect(&area, &area, lprcClip);
    if (IsRectEmpty(&area)) return;
    Window* top = top_level_of(*w);
    gdi::Region visible = visible_region(*w, false, (w->style & WS_CLIPCHILDREN) != 0);
    gdi::Point o = surface_origin(*w, false);
    gdi::Rect src = to_rect(area).offset(o.x, o.y);
    // Pixels that are shown both before and after the move are copied; the rest
    // of the area is drawn again.
    gdi::Region keep = visible;
    keep.intersect(src);
    // Example: a 100x100 area at surface origin (0,0) with dy 10: keep is the area, moved is
    // {0,10,100,100}, and the uncovered strip becomes {0,0,100,10}.
    gdi::Region moved = keep;
    moved.offset(dx, dy);
    moved.intersect(src);
    moved.intersect(visible);
    if (top && !moved.empty()) {
        // Copying from a snapshot keeps overlapping source and destination rectangles from reading
        // pixels already overwritten; each destination r takes its pixels from r shifted back by
        // (dx,dy).
        gdi::Surface copy = top->surface;
        for (const gdi::Rect& r : moved.rects())
            top->surface.copy_from(copy, r.offset(-dx, -dy), {r.left, r.top});
    }
    // The update region moves with the contents.
    if (!w->update.empty()) {
        // Only the part inside area moves, and it is clipped to area again; the part outside stays
        // where it was.
        gdi::Region inside = w->update;
        inside.intersect(to_rect(area));
        w->update.subtract(to_rect(area));
        inside.offset(dx, dy);
        inside.intersect(to_rect(area));
        w->update.unite(inside);
    }
    // Everything in the scrolled area that received no copied pixels, including parts that were
    // hidden before the move, is invalidated with erase.
    gdi::Region uncovered(src);
    uncovered.subtract(moved);
    uncovered.offset(-o.x, -o.y);
    for (const gdi::Rect& r : uncovered.rects()) {
        RECT rr{r.left, r.top, r.right, r.bottom};
        invalidate(*w, &rr, true);
    }
    // Children move only when the whole client area scrolls; the list is copied because apply_rect
    // sends messages whose handlers can change it.
    if (!lprcScroll) {
        std::vector<HWND> kids = w->children;
        for (HWND c : kids) {
            Window* cw = find_window(c);
            if (!cw) continue;
            RECT r = cw->rect;
            OffsetRect(&r, dx, dy);
            apply_rect(*cw, r, 0);
        }
    }
    damage(*w);
}
