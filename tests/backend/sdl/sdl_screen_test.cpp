// The desktop screen: native windows follow the layer's placement and frame,
// only changed pixels are uploaded and arrive intact, and the native
// decorations' commands reach the layer as its own messages.
#include <gtest/gtest.h>

#include <cstdlib>

#include "desktop.h"
#include "platform/gdi/surface.h"

namespace {

using backend::InputEvent;

// Builds desktop news for the given native window; data1 and data2 carry a position or a size,
// depending on what.
SDL_Event window_event(SDL_Window* w, Uint8 what, int a = 0, int b = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(w);
    e.window.event = what;
    e.window.data1 = a;
    e.window.data2 = b;
    return e;
}

// Pumps the desktop directly, bypassing the program's queue, so these tests see the screen's own
// InputEvents.
std::vector<InputEvent> pumped() {
    std::vector<InputEvent> out;
    sdltest::desktop().pump(out);
    return out;
}

// Ids well above the layer's handles, for windows made here directly.
constexpr backend::WindowId kFramed = 60001;
constexpr backend::WindowId kPopup = 60002;

TEST(SdlScreen, FramedWindowShowsItsContentWhereTheLayerPutsIt) {
    backend::SdlScreen& s = sdltest::desktop();
    gdi::Surface px(200, 120, 0x112233);
    s.add_window(kFramed, &px);
    backend::NativeFrame f;
    // Content rectangle within the 200 x 120 surface: a 4-pixel margin at the left, right and
    // bottom, and 20 caption rows on top. Only this part is shown natively.
    f.content = gdi::Rect{4, 20, 196, 116};
    f.resizable = true;
    s.set_frame(kFramed, f);
    s.set_title(kFramed, "Caf\xC3\xA9");
    EXPECT_EQ(s.native_window(kFramed), nullptr);  // nothing until shown
    // Placing at (100, 50) puts the native window at the content's offset: 100 + 4 = 104 and 50 +
    // 20 = 70. Its size is 196 - 4 = 192 by 116 - 20 = 96.
    s.place_window(kFramed, 100, 50, true);
    SDL_Window* w = s.native_window(kFramed);
    ASSERT_NE(w, nullptr);
    int x = 0, y = 0, cw = 0, ch = 0;
    SDL_GetWindowPosition(w, &x, &y);
    SDL_GetWindowSize(w, &cw, &ch);
    EXPECT_EQ(x, 104);
    EXPECT_EQ(y, 70);
    EXPECT_EQ(cw, 192);
    EXPECT_EQ(ch, 96);
    EXPECT_STREQ(SDL_GetWindowTitle(w), "Caf\xC3\xA9");
    Uint32 flags = SDL_GetWindowFlags(w);
    EXPECT_FALSE(flags & SDL_WINDOW_BORDERLESS);
    EXPECT_TRUE(flags & SDL_WINDOW_RESIZABLE);
    EXPECT_TRUE(flags & SDL_WINDOW_SHOWN);

    // A round trip: the layer's pixels come back from the native window.
    for (int yy = 0; yy < px.height(); ++yy)
        for (int xx = 0; xx < px.width(); ++xx)
            px.set_pixel(xx, yy, static_cast<std::uint32_t>((xx * 7) << 16 | (yy * 5) << 8 | 0x40));
    // The pattern above encodes each pixel's coordinates, so any shift or crop of the upload shows
    // up as a mismatch. Damaging the whole surface gives a single upload.
    s.damage(kFramed, px.bounds());
    s.present();
    EXPECT_EQ(s.last_upload_count(), 1);
    gdi::Surface shown = s.native_pixels(kFramed);
    ASSERT_EQ(shown.width(), 192);
    ASSERT_EQ(shown.height(), 96);
    // Native pixel (xx, yy) must equal layer pixel (xx + 4, yy + 20), offset by the content
    // origin.
    int wrong = 0;
    for (int yy = 0; yy < 96; ++yy)
        for (int xx = 0; xx < 192; ++xx)
            if (shown.pixel(xx, yy) != px.pixel(xx + 4, yy + 20)) ++wrong;
    EXPECT_EQ(wrong, 0);

    // Only what was damaged goes up: a change elsewhere stays unseen.
    px.fill(gdi::Rect{10, 30, 20, 40}, 0xFF0000);    // damaged
    px.fill(gdi::Rect{100, 80, 110, 90}, 0x00FF00);  // not damaged
    s.damage(kFramed, gdi::Rect{10, 30, 20, 40});
    s.damage(kFramed, gdi::Rect{0, 0, 200, 10});  // the caption: not shown natively
    s.present();
    // Two rectangles were damaged, yet there is one upload, because the caption damage lies
    // outside the natively shown content.
    EXPECT_EQ(s.last_upload_count(), 1);
    shown = s.native_pixels(kFramed);
    EXPECT_EQ(shown.pixel(10 - 4, 30 - 20), 0xFF0000u);
    // The green fill was never damaged, so the native window still shows the earlier pattern
    // there.
    EXPECT_NE(shown.pixel(100 - 4, 80 - 20), 0x00FF00u);
    s.present();
    EXPECT_EQ(s.last_upload_count(), 0);  // nothing changed since

    // Moving and resizing follow the layer.
    px.resize(300, 150, 0);
    // After the resize the content is 296 - 4 = 292 by 146 - 20 = 126, placed at 10 + 4 = 14 and 5
    // + 20 = 25.
    f.content = gdi::Rect{4, 20, 296, 146};
    s.set_frame(kFramed, f);
    s.place_window(kFramed, 10, 5, true);
    SDL_GetWindowPosition(w, &x, &y);
    SDL_GetWindowSize(w, &cw, &ch);
    EXPECT_EQ(x, 14);
    EXPECT_EQ(y, 25);
    EXPECT_EQ(cw, 292);
    EXPECT_EQ(ch, 126);
    // Hiding keeps the SDL window and flags it hidden; only remove_window drops it.
    s.place_window(kFramed, 10, 5, false);
    EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_HIDDEN);
    s.remove_window(kFramed);
    EXPECT_EQ(s.native_window(kFramed), nullptr);
}

TEST(SdlScreen, PopupIsABorderlessWindowOfItsWholeSurface) {
    backend::SdlScreen& s = sdltest::desktop();
    gdi::Surface px(80, 60, 0xABCDEF);
    // With popup set and no content rectangle, the native window covers the whole surface and sits
    // exactly at the placement, (30, 40).
    s.add_window(kPopup, &px);
    backend::NativeFrame f;
    f.popup = true;
    s.set_frame(kPopup, f);
    s.place_window(kPopup, 30, 40, true);
    SDL_Window* w = s.native_window(kPopup);
    ASSERT_NE(w, nullptr);
    Uint32 flags = SDL_GetWindowFlags(w);
    EXPECT_TRUE(flags & SDL_WINDOW_BORDERLESS);
    EXPECT_TRUE(flags & SDL_WINDOW_POPUP_MENU);
    int x = 0, y = 0;
    SDL_GetWindowPosition(w, &x, &y);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);
    // No damage was reported, yet the first present of the shown window carries the surface's fill
    // out to its far corner (79, 59).
    s.present();
    EXPECT_EQ(s.native_pixels(kPopup).pixel(79, 59), 0xABCDEFu);
    s.remove_window(kPopup);
}

TEST(SdlScreen, DecorationNewsBecomeInputAndEchoesAreDropped) {
    backend::SdlScreen& s = sdltest::desktop();
    gdi::Surface px(200, 120, 0);
    s.add_window(kFramed, &px);
    backend::NativeFrame f;
    f.content = gdi::Rect{4, 20, 196, 116};
    s.set_frame(kFramed, f);
    s.place_window(kFramed, 100, 50, true);
    SDL_Window* w = s.native_window(kFramed);
    ASSERT_NE(w, nullptr);
    pumped();  // whatever the driver said about the new window

    using K = InputEvent::Kind;
    struct Case {
        Uint8 what;
        int a, b;
        std::vector<K> kinds;
    };
    // Moves and sizes report the content. Each one is an echo when it matches the layer's
    // placement; otherwise it becomes input about the whole window: 304 - 4 = 300 and 170 - 20 =
    // 150, and 292 + 4 + 4 = 300 wide by 196 + 20 + 4 = 220 high.
    const Case cases[] = {
        {SDL_WINDOWEVENT_CLOSE, 0, 0, {K::WindowClose}},
        {SDL_WINDOWEVENT_MINIMIZED, 0, 0, {K::WindowMinimize}},
        {SDL_WINDOWEVENT_MAXIMIZED, 0, 0, {K::WindowMaximize}},
        {SDL_WINDOWEVENT_RESTORED, 0, 0, {}},  // the layer has it normal already
        {SDL_WINDOWEVENT_MOVED, 104, 70, {}},  // where the layer put it: an echo
        {SDL_WINDOWEVENT_MOVED, 304, 170, {K::WindowMove}},
        {SDL_WINDOWEVENT_SIZE_CHANGED, 192, 96, {}},
        {SDL_WINDOWEVENT_SIZE_CHANGED, 292, 196, {K::WindowSize}},
        {SDL_WINDOWEVENT_FOCUS_GAINED, 0, 0, {K::WindowActivate}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.what));
        sdltest::push(window_event(w, c.what, c.a, c.b));
        auto got = pumped();
        // An empty kinds list means the news is dropped and nothing is pumped.
        ASSERT_EQ(got.size(), c.kinds.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].kind, c.kinds[i]);
            EXPECT_EQ(got[i].window, kFramed);
            if (got[i].kind == K::WindowMove) {
                EXPECT_EQ(got[i].pt.x, 300);
                EXPECT_EQ(got[i].pt.y, 150);
            }
            if (got[i].kind == K::WindowSize) {
                EXPECT_EQ(got[i].width, 300);
                EXPECT_EQ(got[i].height, 220);
            }
        }
    }
    // Restored news count once the layer has the window minimized.
    s.set_state(kFramed, backend::WindowState::Minimized, false);
    sdltest::push(window_event(w, SDL_WINDOWEVENT_RESTORED));
    auto got = pumped();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].kind, K::WindowRestore);
    s.remove_window(kFramed);
}

class LayerWindows : public ::testing::Test {
protected:
    void SetUp() override {
        sdltest::desktop();
        // Created without WS_VISIBLE and shown afterwards. The messages are dispatched before the
        // native window is looked up.
        hwnd_ = CreateWindow(sdltest::recording_class(), "Caf\xE9 \x80", WS_OVERLAPPEDWINDOW, 50,
                             60, 320, 200, 0, 0, 1, nullptr);
        ASSERT_NE(hwnd_, 0);
        ShowWindow(hwnd_, SW_SHOWNORMAL);
        UpdateWindow(hwnd_);
        sdltest::dispatch_all();
        native_ = sdltest::desktop().native_window(hwnd_);
        ASSERT_NE(native_, nullptr);
        // The log is cleared so each test sees only what its own actions produce.
        sdltest::heard().clear();
    }
    // The close test destroys the window itself, hence the IsWindow check.
    void TearDown() override {
        if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
    }
    // Sends desktop news through the desktop and the program.
    void news(Uint8 what, int a = 0, int b = 0) {
        sdltest::push(window_event(native_, what, a, b));
        sdltest::deliver();
        sdltest::dispatch_all();
    }
    // True when hwnd_ heard msg with exactly this wParam.
    bool heard(UINT msg, WPARAM wp) const {
        for (const auto& h : sdltest::heard())
            if (h.hwnd == hwnd_ && h.msg == msg && h.wp == wp) return true;
        return false;
    }
    HWND hwnd_ = 0;
    SDL_Window* native_ = nullptr;
};

// The native title is the window text converted to UTF-8, and it follows later SetWindowText
// calls.
TEST_F(LayerWindows, TitleIsTheWindowTextInUtf8) {
    EXPECT_STREQ(SDL_GetWindowTitle(native_), "Caf\xC3\xA9 \xE2\x82\xAC");
    SetWindowText(hwnd_, "UNTITLED");
    EXPECT_STREQ(SDL_GetWindowTitle(native_), "UNTITLED");
}

TEST_F(LayerWindows, NativeContentIsTheWindowBelowItsCaption) {
    RECT r;
    GetWindowRect(hwnd_, &r);
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(native_, &x, &y);
    SDL_GetWindowSize(native_, &w, &h);
    // The native window is the window rectangle minus the sizing frame on each side and the
    // caption on top.
    int f = GetSystemMetrics(SM_CXFRAME);
    EXPECT_EQ(x, r.left + f);
    EXPECT_EQ(y, r.top + f + GetSystemMetrics(SM_CYCAPTION));
    EXPECT_EQ(w, r.right - r.left - 2 * f);
    EXPECT_EQ(h, r.bottom - r.top - 2 * f - GetSystemMetrics(SM_CYCAPTION));
    // A click at the native window's corner is a click at the client's corner.
    POINT c{0, 0};
    ClientToScreen(hwnd_, &c);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = SDL_GetWindowID(native_);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.clicks = 1;
    // The click lands 3 and 2 pixels past the client origin, converted to native coordinates by
    // subtracting the native window's position, so the window should hear lParam (3, 2).
    e.button.x = c.x - x + 3;
    e.button.y = c.y - y + 2;
    sdltest::push(e);
    e.type = SDL_MOUSEBUTTONUP;
    sdltest::push(e);
    sdltest::deliver();
    sdltest::dispatch_all();
    EXPECT_TRUE(heard(WM_LBUTTONDOWN, MK_LBUTTON));
    for (const auto& m : sdltest::heard())
        if (m.msg == WM_LBUTTONDOWN) {
            EXPECT_EQ(m.lp, MAKELPARAM(3, 2));
        }
}

TEST_F(LayerWindows, RepaintingAChildUploadsOnlyTheChild) {
    HWND child = CreateWindow(sdltest::recording_class(), "", WS_CHILD | WS_VISIBLE | WS_BORDER, 30,
                              20, 60, 40, hwnd_, static_cast<HMENU>(7), 1, nullptr);
    ASSERT_NE(child, 0);
    sdltest::dispatch_all();
    backend::SdlScreen& s = sdltest::desktop();
    s.present();
    ASSERT_TRUE(s.pending(hwnd_).empty());
    InvalidateRect(child, nullptr, TRUE);
    UpdateWindow(child);
    POINT o{0, 0};
    ClientToScreen(child, &o);
    RECT top;
    GetWindowRect(hwnd_, &top);
    int bx = GetSystemMetrics(SM_CXBORDER);
    // Expected dirty rectangle: the child's whole window, one border width outside its client
    // origin, in the top window's coordinates, 60 by 40 as created.
    gdi::Rect want{o.x - bx - top.left, o.y - bx - top.top, o.x - bx - top.left + 60,
                   o.y - bx - top.top + 40};
    // Only the child's rectangle is pending, not the whole parent.
    ASSERT_EQ(s.pending(hwnd_).size(), 1u);
    EXPECT_EQ(s.pending(hwnd_)[0], want);
    s.present();
    EXPECT_EQ(s.last_upload_count(), 1);
}

TEST_F(LayerWindows, SecondClickTheDesktopCountsIsADoubleClick) {
    SDL_Event e{};
    e.button.windowID = SDL_GetWindowID(native_);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 40;
    e.button.y = 30;
    // The desktop's click count decides: the down with clicks = 2 becomes WM_LBUTTONDBLCLK, which
    // the recording class accepts through CS_DBLCLKS.
    for (Uint8 clicks : {1, 2}) {
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.clicks = clicks;
        sdltest::push(e);
        e.type = SDL_MOUSEBUTTONUP;
        sdltest::push(e);
    }
    sdltest::deliver();
    sdltest::dispatch_all();
    std::vector<UINT> got;
    for (const auto& m : sdltest::heard())
        if (m.msg >= WM_LBUTTONDOWN && m.msg <= WM_LBUTTONDBLCLK) got.push_back(m.msg);
    std::vector<UINT> want = {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP};
    EXPECT_EQ(got, want);
}

TEST_F(LayerWindows, DecorationsBecomeTheWindowsOwnMessages) {
    news(SDL_WINDOWEVENT_MOVED, 400, 300);
    RECT r;
    GetWindowRect(hwnd_, &r);
    int f = GetSystemMetrics(SM_CXFRAME);
    // MOVED reports the content's corner, so the window rectangle starts one frame to the left and
    // one frame plus the caption above: left = 400 - f.
    EXPECT_EQ(r.left, 400 - f);
    EXPECT_EQ(r.top, 300 - f - GetSystemMetrics(SM_CYCAPTION));
    bool moved = false;
    for (const auto& m : sdltest::heard())
        moved |= m.msg == WM_MOVE;
    EXPECT_TRUE(moved);

    news(SDL_WINDOWEVENT_SIZE_CHANGED, 500, 250);
    RECT c;
    GetClientRect(hwnd_, &c);
    // SIZE_CHANGED sets the client area, here 500 wide.
    EXPECT_EQ(c.right, 500);
    EXPECT_TRUE(heard(WM_SIZE, SIZENORMAL));

    news(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_TRUE(heard(WM_SYSCOMMAND, SC_MINIMIZE));
    EXPECT_TRUE(IsIconic(hwnd_));
    news(SDL_WINDOWEVENT_RESTORED);
    EXPECT_TRUE(heard(WM_SYSCOMMAND, SC_RESTORE));
    EXPECT_FALSE(IsIconic(hwnd_));
    news(SDL_WINDOWEVENT_MAXIMIZED);
    EXPECT_TRUE(heard(WM_SYSCOMMAND, SC_MAXIMIZE));
    EXPECT_TRUE(IsZoomed(hwnd_));

    // The close box of a disabled window does nothing; of an enabled one, closes.
    EnableWindow(hwnd_, FALSE);
    news(SDL_WINDOWEVENT_CLOSE);
    EXPECT_TRUE(IsWindow(hwnd_));
    EnableWindow(hwnd_, TRUE);
    news(SDL_WINDOWEVENT_CLOSE);
    EXPECT_TRUE(heard(WM_SYSCOMMAND, SC_CLOSE));
    // The recording procedure passes the close command on to DefWindowProc, and afterwards the
    // window is gone.
    EXPECT_FALSE(IsWindow(hwnd_));
}

TEST_F(LayerWindows, DesktopFocusActivatesTheWindow) {
    HWND other = CreateWindow(sdltest::recording_class(), "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              400, 60, 200, 150, 0, 0, 1, nullptr);
    sdltest::dispatch_all();
    sdltest::desktop().present();  // the layer's own activation is carried out
    ASSERT_EQ(GetActiveWindow(), other);
    // The desktop's news of the window the layer raised itself ends the wait.
    sdltest::push(
        window_event(sdltest::desktop().native_window(other), SDL_WINDOWEVENT_FOCUS_GAINED));
    // The echo for other and this news go through the same deliver call, and the active window
    // ends up as hwnd_.
    news(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(GetActiveWindow(), hwnd_);
    DestroyWindow(other);
}

TEST(ScreenChoice, DesktopOnlyWhenAskedOrADisplayIsThereOutsideTests) {
    struct Case {
        const char* backend;
        const char* test;
        const char* display;
        bool desktop;
    };
    // A KY_SCREEN_BACKEND of sdl or headless decides outright. Without it, a display is needed,
    // and a set KY_TEST refuses the desktop.
    const Case cases[] = {
        {"sdl", "1", nullptr, true},        {"headless", nullptr, ":0", false},
        {nullptr, "1", ":0", false},        {nullptr, nullptr, ":0", true},
        {nullptr, nullptr, nullptr, false},
    };
    auto put = [](const char* name, const char* v) {
        if (v)
            setenv(name, v, 1);
        else
            unsetenv(name);
    };
    // KY_TEST's value is kept so it can be put back after the loop; an empty value is restored as
    // unset.
    std::string keep_test = std::getenv("KY_TEST") ? std::getenv("KY_TEST") : "";
    for (const Case& c : cases) {
        put("KY_SCREEN_BACKEND", c.backend);
        put("KY_TEST", c.test);
        put("DISPLAY", c.display);
        // WAYLAND_DISPLAY is cleared so that only DISPLAY stands for a display in each case.
        unsetenv("WAYLAND_DISPLAY");
        EXPECT_EQ(backend::desktop_screen_wanted(), c.desktop)
            << (c.backend ? c.backend : "-") << (c.test ? " test" : "")
            << (c.display ? " display" : "");
    }
    unsetenv("KY_SCREEN_BACKEND");
    unsetenv("DISPLAY");
    put("KY_TEST", keep_test.empty() ? nullptr : keep_test.c_str());
}

}  // namespace
