/*
 * Mirrors one top-level window of the layer (frame, title, icon, state, placement) onto an SDL
 * window, which place creates when the window is first visible. Native positions and sizes are the
 * layer's times mode_.scale. set_x_, set_y_, shown_w_ and shown_h_ remember what was last sent or
 * reported, so only changes go out. damage collects changed rectangles in window coordinates.
 * present blits them from the layer's surface, scaled, and uploads just those rectangles. With own
 * frames the window is borderless and its minimized or maximized state is left to the layer.
 */
#include "platform/backend/sdl/native_window.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/backend/sdl/x11_desktop.h"

namespace backend {

namespace {

// Beyond this many changed rectangles one rectangle around them all is sent.
constexpr std::size_t kMaxRects = 32;

SDL_Rect to_sdl(const gdi::Rect& r) {
    return {r.left, r.top, r.width(), r.height()};
}

gdi::Rect unite(const gdi::Rect& a, const gdi::Rect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

}  // namespace

NativeWindow::~NativeWindow() {
    if (window_) SDL_DestroyWindow(window_);
}

// With no pixels the result is empty. An empty frame content means the whole surface is shown;
// otherwise the frame's content is clipped to the surface.
gdi::Rect NativeWindow::content() const {
    gdi::Rect all = pixels_ ? pixels_->bounds() : gdi::Rect{};
    if (mode_.own_frames) return all;
    return frame_.content.empty() ? all : frame_.content.intersect(all);
}

void NativeWindow::set_frame(const NativeFrame& frame, SDL_Window* owner) {
    // Compared before frame_ is overwritten, so the modal owner is set again only when it changes.
    bool owner_changed = frame.owner != frame_.owner;
    frame_ = frame;
    if (!window_) return;
    apply_decorations();
    if (owner_changed && owner && !frame_.popup) SDL_SetWindowModalFor(window_, owner);
}

void NativeWindow::apply_decorations() {
    // Decorations need both a window manager's frames and a non-empty frame content; resizing is
    // offered only with decorations.
    bool decorated = !mode_.own_frames && !frame_.content.empty();
    SDL_SetWindowBordered(window_, decorated ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowResizable(window_, decorated && frame_.resizable ? SDL_TRUE : SDL_FALSE);
    if (decorated)
        x11::set_functions(window_, {.resize = frame_.resizable,
                                     .minimize = frame_.minimize_box,
                                     .maximize = frame_.maximize_box,
                                     .close = frame_.close_box});
}

void NativeWindow::set_title(std::string_view utf8) {
    title_.assign(utf8);
    if (window_) SDL_SetWindowTitle(window_, title_.c_str());
}

void NativeWindow::set_icon(const gdi::Icon& icon) {
    icon_argb_ = icon.argb();
    icon_w_ = icon.width();
    icon_h_ = icon.height();
    apply_icon();
}

void NativeWindow::apply_icon() {
    // The icon needs at least width x height ARGB values; otherwise it is skipped. A recorded icon
    // is also applied when the window is later created.
    if (!window_ || icon_w_ <= 0 || icon_h_ <= 0 ||
        icon_argb_.size() < static_cast<std::size_t>(icon_w_) * static_cast<std::size_t>(icon_h_))
        return;
    // The surface wraps icon_argb_ without copying (pitch width x 4 bytes) and is freed right
    // after the call.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(icon_argb_.data(), icon_w_, icon_h_, 32,
                                                        icon_w_ * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return;
    SDL_SetWindowIcon(window_, s);
    SDL_FreeSurface(s);
}

void NativeWindow::set_state(WindowState state) {
    if (state == state_) return;
    WindowState before = state_;
    state_ = state;
    // A window not shown takes its state when it is shown.
    if (!window_ || !shown_) return;
    apply_state();
    // A window coming back from minimized gets all its content redrawn.
    if (before == WindowState::Minimized) damage_all();
}

void NativeWindow::apply_state() {
    // With own frames the layer places and draws its icons and maximized
    // windows itself; a window manager is not asked.
    if (mode_.own_frames) return;
    // The current flags are read first, so a state the window already has is not requested again.
    Uint32 flags = SDL_GetWindowFlags(window_);
    switch (state_) {
        case WindowState::Minimized:
            if (!(flags & SDL_WINDOW_MINIMIZED)) SDL_MinimizeWindow(window_);
            break;
        case WindowState::Maximized:
            if (!(flags & SDL_WINDOW_MAXIMIZED)) SDL_MaximizeWindow(window_);
            break;
        case WindowState::Normal:
            if (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) SDL_RestoreWindow(window_);
            break;
    }
}

bool NativeWindow::create(SDL_Window* owner) {
    gdi::Rect c = content();
    // Created hidden; place shows it afterwards, once the state, focus and mapping are handled.
    Uint32 flags = SDL_WINDOW_HIDDEN;
    bool decorated = !mode_.own_frames && !frame_.content.empty();
    if (!decorated) flags |= SDL_WINDOW_BORDERLESS;
    if (decorated && frame_.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (frame_.popup) flags |= SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR;
    if (decorated && state_ == WindowState::Maximized) flags |= SDL_WINDOW_MAXIMIZED;
    const int k = mode_.scale;
    // For example, content 100 x 50 at left 4, with x_ 10 and scale 2, gives a 200 x 100 window at
    // x 28. Empty content still makes a window of at least one layer pixel.
    shown_w_ = std::max(1, c.width()) * k;
    shown_h_ = std::max(1, c.height()) * k;
    set_x_ = (x_ + c.left) * k;
    set_y_ = (y_ + c.top) * k;
    window_ = SDL_CreateWindow(title_.c_str(), set_x_, set_y_, shown_w_, shown_h_, flags);
    if (!window_) return false;
    apply_icon();
    if (decorated)
        x11::set_functions(window_, {.resize = frame_.resizable,
                                     .minimize = frame_.minimize_box,
                                     .maximize = frame_.maximize_box,
                                     .close = frame_.close_box});
    if (owner && !frame_.popup) SDL_SetWindowModalFor(window_, owner);
    return true;
}

bool NativeWindow::place(int x, int y, bool visible, SDL_Window* owner) {
    x_ = x;
    y_ = y;
    visible_ = visible;
    if (!window_) {
        // An invisible window that was never created stays uncreated, and this counts as success.
        if (!visible) return true;
        if (!create(owner)) return false;
    } else if (mode_.own_frames || (state_ != WindowState::Minimized &&
                                    !(SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED))) {
        gdi::Rect c = content();
        const int k = mode_.scale;
        int nx = (x_ + c.left) * k;
        int ny = (y_ + c.top) * k;
        if (nx != set_x_ || ny != set_y_) {
            SDL_SetWindowPosition(window_, nx, ny);
            set_x_ = nx;
            set_y_ = ny;
        }
        int w = std::max(1, c.width()) * k;
        int h = std::max(1, c.height()) * k;
        // A new size needs the whole content redrawn, so everything is damaged.
        if (w != shown_w_ || h != shown_h_) {
            SDL_SetWindowSize(window_, w, h);
            shown_w_ = w;
            shown_h_ = h;
            damage_all();
        }
    }
    if (visible && !shown_) {
        // Shown first, then minimized: a window the desktop keeps iconic from
        // the start is never mapped, and showing waits for the mapping.
        // Without a window manager the screen decides where the focus goes.
        if (!mode_.manage_focus && !focus_on_show_ && !frame_.popup)
            x11::map_without_focus(window_);
        // When x11 mapping fails, or the focus is not managed, SDL_ShowWindow does the showing.
        if (mode_.manage_focus && x11::map_window(window_))
            SDL_PumpEvents();  // SDL learns that the window is shown
        else
            SDL_ShowWindow(window_);
        shown_ = true;
        // The recorded state is applied only after the window is shown.
        apply_state();
        damage_all();
    } else if (!visible && shown_) {
        // Hiding uses x11 unmapping under focus management and falls back to SDL_HideWindow
        // otherwise or on failure.
        if (!mode_.manage_focus || !x11::unmap_window(window_)) SDL_HideWindow(window_);
        shown_ = false;
    }
    return true;
}

bool NativeWindow::raise() {
    if (!window_ || !shown_) return false;
    // A popup counts as raised without being touched, so it never takes the focus.
    if (frame_.popup) return true;
    SDL_RaiseWindow(window_);
    if (mode_.manage_focus) x11::give_focus(window_);
    return true;
}

void NativeWindow::raise_only() {
    if (window_ && shown_) SDL_RaiseWindow(window_);
}

void NativeWindow::give_focus() {
    if (window_ && shown_ && !frame_.popup) x11::give_focus(window_);
}

bool NativeWindow::desktop_size_differs(int* width, int* height) const {
    // Only without own frames, when shown, and when both the layer and SDL consider the window
    // maximized.
    if (mode_.own_frames || !window_ || !shown_ || state_ != WindowState::Maximized ||
        !(SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED))
        return false;
    SDL_GetWindowSize(window_, width, height);
    gdi::Rect c = content();
    // For example, content 400 x 300 at scale 2 is 800 x 600. If the desktop gives 1920 x 1050,
    // this answers true with those sizes.
    return *width > 0 && *height > 0 &&
           (*width != c.width() * mode_.scale || *height != c.height() * mode_.scale);
}

void NativeWindow::note_native_move(int x, int y) {
    set_x_ = x;
    set_y_ = y;
}

void NativeWindow::note_native_size(int width, int height) {
    shown_w_ = width;
    shown_h_ = height;
    damage_all();
}

void NativeWindow::damage(const gdi::Rect& r) {
    // The rectangle is clipped to the content. One already covered by a pending rectangle
    // (including a duplicate) adds nothing.
    gdi::Rect d = r.intersect(content());
    if (d.empty()) return;
    for (const gdi::Rect& have : dirty_)
        if (have.intersect(d) == d) return;
    dirty_.push_back(d);
    // The 33rd pending rectangle merges them all into one bounding rectangle.
    if (dirty_.size() > kMaxRects) {
        gdi::Rect all = dirty_.front();
        for (const gdi::Rect& e : dirty_)
            all = unite(all, e);
        dirty_.assign(1, all);
    }
}

void NativeWindow::damage_all() {
    dirty_.clear();
    gdi::Rect c = content();
    if (!c.empty()) dirty_.push_back(c);
}

int NativeWindow::present() {
    // Pending damage is kept, not cleared, while nothing can be shown (for example, minimized
    // under a window manager), so it is sent once the window shows again.
    if (dirty_.empty() || !window_ || !shown_ || !pixels_ ||
        (state_ == WindowState::Minimized && !mode_.own_frames))
        return 0;
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (!target) return 0;
    // The surface wraps the layer's pixels without copying; its pitch is the stride in pixels
    // times 4 bytes.
    auto* source_pixels = const_cast<std::uint32_t*>(pixels_->pixels());
    SDL_Surface* source =
        SDL_CreateRGBSurfaceWithFormatFrom(source_pixels, pixels_->width(), pixels_->height(), 32,
                                           pixels_->stride() * 4, SDL_PIXELFORMAT_RGB888);
    if (!source) return 0;
    gdi::Rect c = content();
    const int k = mode_.scale;
    std::vector<SDL_Rect> sent;
    for (const gdi::Rect& d : dirty_) {
        gdi::Rect r = d.intersect(c);
        if (r.empty()) continue;
        SDL_Rect from = to_sdl(r);
        // The destination is content-relative: dirty (50, 40) with content top-left (4, 20) lands
        // at (46, 20), then is multiplied by k.
        SDL_Rect to = to_sdl(r.offset(-c.left, -c.top));
        SDL_Rect clipped = to;
        int done = 0;
        if (k == 1) {
            // SDL writes the clipped destination back into `clipped`, so the rectangle uploaded is
            // the one actually drawn.
            done = SDL_BlitSurface(source, &from, target, &clipped);
        } else {
            // Each pixel becomes a k x k block: nearest neighbour, crisp.
            clipped = SDL_Rect{to.x * k, to.y * k, to.w * k, to.h * k};
            done = SDL_BlitScaled(source, &from, target, &clipped);
        }
        // Failed or fully clipped blits are not uploaded.
        if (done == 0 && clipped.w > 0 && clipped.h > 0) sent.push_back(clipped);
    }
    SDL_FreeSurface(source);
    // Pending damage is cleared even when some blits failed.
    dirty_.clear();
    if (sent.empty()) return 0;
    SDL_UpdateWindowSurfaceRects(window_, sent.data(), static_cast<int>(sent.size()));
    return static_cast<int>(sent.size());
}

gdi::Surface NativeWindow::native_pixels() const {
    if (!window_) return {};
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (!s) return {};
    // The copy has the native window's size (the content times the scale), converted to the
    // layer's RGB888 format.
    gdi::Surface out(s->w, s->h);
    SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_RGB888,
                      out.pixels(), out.stride() * 4);
    return out;
}

}  // namespace backend
