// One top-level window of the layer shown as a native window of the desktop:
// made when it is first shown, framed as the layer says, and given only the
// pixels that changed.
#pragma once

#include <SDL2/SDL_video.h>

#include <string>
#include <vector>

#include "platform/backend/screen.h"
#include "platform/backend/sdl/desktop_mode.h"
#include "platform/gdi/surface.h"

#pragma GCC visibility push(default)

namespace backend {

class NativeWindow {
public:
    NativeWindow(WindowId id, const gdi::Surface* pixels, DesktopMode mode = {})
        : id_(id), pixels_(pixels), mode_(mode) {}
    ~NativeWindow();
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;

    WindowId id() const { return id_; }
    // The native window, or nullptr before it is first shown.
    SDL_Window* sdl() const { return window_; }
    const gdi::Surface* pixels() const { return pixels_; }
    const NativeFrame& frame() const { return frame_; }
    // The layer's placement: the window's top-left on the screen.
    int x() const { return x_; }
    int y() const { return y_; }
    bool visible() const { return visible_; }
    WindowState state() const { return state_; }
    // The part of the pixels the native window shows (window coordinates):
    // all of them with own frames.
    gdi::Rect content() const;
    // True when the native window is shown (mapped).
    bool shown() const { return shown_; }

    // Records the frame; a shown window changes its border and sizing now.
    void set_frame(const NativeFrame& frame, SDL_Window* owner);
    void set_title(std::string_view utf8);
    void set_icon(const gdi::Icon& icon);
    // Records the state the layer gives the window; a shown window follows.
    void set_state(WindowState state);
    // Follows the layer's placement: makes the native window when it is
    // first shown, then moves, sizes, shows or hides it. Answers false when
    // the native window could not be made (it stays unshown).
    bool place(int x, int y, bool visible, SDL_Window* owner);
    // Whether a window manager should give the window the focus when it is
    // next shown (the layer activates it); by default it should not.
    void set_focus_on_show(bool on) { focus_on_show_ = on; }
    // Brings a shown native window to the front with the focus (given here
    // when the screen manages the focus); answers false when it is not shown.
    bool raise();
    // Brings a shown native window to the front without the focus.
    void raise_only();
    // Gives a shown window that is not a popup the focus, where it stays.
    void give_focus();

    // The native position (content top-left) and content size the window
    // was last given or reported, in the desktop's pixels (the layer's times
    // the scale): news that repeat them are echoes.
    int native_x() const { return set_x_; }
    int native_y() const { return set_y_; }
    int native_width() const { return shown_w_; }
    int native_height() const { return shown_h_; }
    // True when the desktop keeps the window maximized at a content size other
    // than the layer's (the desktop decides a maximized window's size);
    // `width` and `height` answer the desktop's.
    bool desktop_size_differs(int* width, int* height) const;
    // Records where the desktop moved the window to, or the size it gave it.
    void note_native_move(int x, int y);
    void note_native_size(int width, int height);

    // Notes changed pixels (window coordinates).
    void damage(const gdi::Rect& r);
    // Marks all of the content as changed (the desktop lost what it showed).
    void damage_all();
    // The changed rectangles waiting for present (window coordinates).
    const std::vector<gdi::Rect>& pending() const { return dirty_; }
    // Uploads the changed pixels; answers the number of rectangles sent.
    int present();
    // Answers what the native window shows now (its content's pixels, scaled).
    gdi::Surface native_pixels() const;

private:
    bool create(SDL_Window* owner);
    // Makes the shown native window minimized, maximized or normal as recorded.
    void apply_state();
    void apply_icon();
    // Tells a window manager the window's border and the buttons it offers.
    void apply_decorations();

    WindowId id_;
    const gdi::Surface* pixels_;
    DesktopMode mode_;
    SDL_Window* window_ = nullptr;
    NativeFrame frame_;
    std::string title_;
    std::vector<std::uint32_t> icon_argb_;
    int icon_w_ = 0;
    int icon_h_ = 0;
    WindowState state_ = WindowState::Normal;
    int x_ = 0;
    int y_ = 0;
    int set_x_ = 0;  // the native position the window was given
    int set_y_ = 0;
    int shown_w_ = 0;  // the content size the native window was given
    int shown_h_ = 0;
    bool visible_ = false;
    bool shown_ = false;
    bool focus_on_show_ = false;
    std::vector<gdi::Rect> dirty_;  // window coordinates
};

}  // namespace backend

#pragma GCC visibility pop
