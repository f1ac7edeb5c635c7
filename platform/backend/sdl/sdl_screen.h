// The desktop screen: every top-level window of the layer is a native window
// of the desktop (through SDL2, drawn in software), and the desktop's input,
// window decorations, cursor, clipboard and sound reach the layer.
//
// Top-level windows with a caption show inside native decorations, which
// stand in for the caption and borders the layer draws; other top-level
// windows (menus, drop-down lists) are borderless native windows at their
// place. Only the pixels the layer changed are uploaded, at present().
#pragma once

#include <SDL2/SDL_events.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/headless_screen.h"
#include "platform/backend/screen.h"
#include "platform/backend/sdl/beeper.h"
#include "platform/backend/sdl/cursor_set.h"
#include "platform/backend/sdl/desktop_mode.h"
#include "platform/backend/sdl/event_translator.h"
#include "platform/backend/sdl/native_window.h"
#include "platform/backend/sdl/pointer_grab.h"

#pragma GCC visibility push(default)

namespace backend {

class SdlScreen : public Screen {
public:
    // Starts SDL's video on the driver SDL_VIDEODRIVER names (SDL's own
    // choice when unset) in software, and answers the screen; answers
    // nullptr with `error` set when the video cannot start. Only one may
    // exist at a time.
    static std::unique_ptr<SdlScreen> start(std::string* error);
    ~SdlScreen() override;

    int width() const override { return width_; }
    int height() const override { return height_; }
    void add_window(WindowId id, const gdi::Surface* pixels) override;
    void remove_window(WindowId id) override;
    void place_window(WindowId id, int x, int y, bool visible) override;
    void set_z_order(const std::vector<WindowId>& topmost_first) override;
    void damage(WindowId id, const gdi::Rect& r) override;
    void set_background(std::uint32_t xrgb) override { model_.set_background(xrgb); }
    void present() override;
    int pump(std::vector<InputEvent>& out) override;
    int input_fd() const override;
    int pump_interval_ms() const override;
    gdi::Surface capture(const gdi::Rect& area) const override { return model_.capture(area); }
    void beep(UINT type) override;

    void set_frame(WindowId id, const NativeFrame& frame) override;
    void set_title(WindowId id, std::string_view utf8) override;
    void set_icon(WindowId id, const gdi::Icon& icon) override;
    void set_state(WindowId id, WindowState state, bool activate) override;
    void set_cursor(PointerShape shape, bool visible) override { cursors_->show(shape, visible); }
    void capture_pointer(bool all) override;
    std::optional<std::string> system_clipboard_get() override;
    bool system_clipboard_set(std::string_view ansi) override;

    // Whether the layer draws its own captions and gives the focus itself.
    const DesktopMode& mode() const { return mode_; }
    bool own_frames() const override { return mode_.own_frames; }
    bool pointer_position(int* x, int* y) const override;
    std::vector<gdi::Rect> foreign_windows() const override;

    // The beeps made so far (MessageBeep and refused characters), oldest first.
    const std::vector<UINT>& beeps() const { return beeps_; }
    // What a window's native window shows now (its content), empty when it
    // has none.
    gdi::Surface native_pixels(WindowId id) const;
    // The native window of a layer window, or nullptr.
    SDL_Window* native_window(WindowId id) const;
    // The changed rectangles of a window waiting for present().
    std::vector<gdi::Rect> pending(WindowId id) const;
    // The rectangles the last present() uploaded, over all windows.
    int last_upload_count() const { return last_upload_; }

private:
    SdlScreen(int width, int height, DesktopMode mode);
    NativeWindow* find(WindowId id) const;
    NativeWindow* find_sdl(Uint32 sdl_id) const;
    SDL_Window* owner_of(const NativeWindow& w) const;
    // Handles one window event, adding what the layer must hear.
    void window_event(const SDL_WindowEvent& e, std::vector<InputEvent>& out);
    // The topmost shown window at a screen point, by the layer's order.
    WindowId topmost_at(int x, int y) const;
    // Without a window manager: stacks the program's windows above the
    // others in the layer's order and gives the active one the focus.
    void take_focus_back();
    // True when one of the program's shown windows has the X input focus.
    bool focus_is_ours() const;

    int width_;
    int height_;
    DesktopMode mode_;
    bool focus_wanted_ = false;  // a click into the program: take_focus_back at present
    HeadlessScreen model_;       // the layer's view, for capture
    std::map<WindowId, std::unique_ptr<NativeWindow>> windows_;
    std::vector<WindowId> order_;  // topmost first
    EventTranslator translator_;
    std::unique_ptr<Beeper> beeper_;
    std::unique_ptr<CursorSet> cursors_;
    std::vector<UINT> beeps_;
    WindowId raise_ = 0;        // to bring to the front at the next present
    WindowId awaiting_ = 0;     // raised: other focus news are stale until it has the focus
    WindowId last_active_ = 0;  // the window the layer last had active
    mutable int x11_fd_ = -1;   // the X connection, once known
    PointerGrab grab_;          // the whole pointer, while the layer has the capture
    int last_upload_ = 0;
};

}  // namespace backend

#pragma GCC visibility pop
