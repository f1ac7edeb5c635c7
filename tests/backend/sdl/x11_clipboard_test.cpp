// Under a real X server (Xvfb, started here on a free display), a window is
// shown with the x11 driver and clipboard text goes out to another program
// and comes back in, changing character set and line ends at the edge; a
// program waiting in its message loop hears the desktop's close request; and,
// with no window manager, the focus goes only where the layer activates.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include "platform/backend/headless_screen.h"
#include "platform/backend/sdl/sdl_screen.h"
#include "platform/backend/sdl/x11_desktop.h"
#include "platform/user/caret.h"
#include "platform/user/clock.h"
#include "windows.h"

extern char** environ;

namespace {

// A child process with its standard input and output on pipes.
struct Child {
    pid_t pid = -1;
    int in = -1;   // its standard input
    int out = -1;  // its standard output

    ~Child() { stop(); }
    void stop() {
        if (in >= 0) close(in);
        in = -1;
        if (pid > 0) {
            // Bounded: wait up to 5 s, then end it.
            for (int i = 0; i < 500; ++i) {
                if (waitpid(pid, nullptr, WNOHANG) == pid) {
                    pid = -1;
                    break;
                }
                usleep(10000);
            }
            if (pid > 0) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
                pid = -1;
            }
        }
        if (out >= 0) close(out);
        out = -1;
    }
};

// Starts `argv` with pipes; `extra_fd` (when >= 0) is handed over as fd 3.
bool spawn(const std::vector<std::string>& args, Child& c, int extra_fd = -1) {
    int to[2], from[2];
    if (pipe2(to, O_CLOEXEC) != 0 || pipe2(from, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, to[0], 0);
    posix_spawn_file_actions_adddup2(&fa, from[1], 1);
    if (extra_fd >= 0) posix_spawn_file_actions_adddup2(&fa, extra_fd, 3);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int rc = posix_spawnp(&c.pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(to[0]);
    close(from[1]);
    c.in = to[1];
    c.out = from[0];
    if (rc != 0) c.pid = -1;
    return rc == 0;
}

// Reads from `fd` until `done` says so, EOF, or `ms` pass; `between` runs
// between reads (the screen serves the X server meanwhile).
template <typename Done, typename Between>
std::string read_until(int fd, int ms, Done done, Between between) {
    std::string got;
    for (int waited = 0; waited < ms && !done(got); waited += 10) {
        between();
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 10) <= 0) continue;
        char buf[256];
        ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) break;
        got.append(buf, static_cast<std::size_t>(n));
    }
    return got;
}

std::string find_xvfb() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    dirs += ":/usr/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        std::string dir = dirs.substr(start, end - start);
        std::string candidate = dir + "/Xvfb";
        if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return "";
}

class X11Desktop : public ::testing::Test {
protected:
    void SetUp() override {
        std::string xvfb = find_xvfb();
        if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
        // Xvfb picks a free display itself and names it on fd 3 when ready.
        int ready[2];
        ASSERT_EQ(pipe2(ready, O_CLOEXEC), 0);
        bool started =
            spawn({xvfb, "-displayfd", "3", "-screen", "0", "800x600x24", "-nolisten", "tcp"},
                  server_, ready[1]);
        close(ready[1]);
        if (!started) {
            close(ready[0]);
            GTEST_SKIP() << "Xvfb could not start";
        }
        std::string number = read_until(
            ready[0], 10000, [](const std::string& s) { return s.find('\n') != std::string::npos; },
            [] {});
        close(ready[0]);
        if (number.empty()) GTEST_SKIP() << "Xvfb did not name its display within 10 s";
        display_ = ":" + number.substr(0, number.find('\n'));
        setenv("DISPLAY", display_.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        std::string error;
        screen_ = backend::SdlScreen::start(&error);
        ASSERT_TRUE(screen_) << error;
    }
    void TearDown() override {
        screen_.reset();
        if (server_.pid > 0) kill(server_.pid, SIGTERM);
        server_.stop();
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        unsetenv("DISPLAY");
    }
    std::string peer() const {
        return std::string(KY_BINARY_DIR) + "/tests/backend/sdl/sdl_clipboard_peer";
    }

    Child server_;
    std::string display_;
    std::unique_ptr<backend::SdlScreen> screen_;
};

TEST_F(X11Desktop, WindowShowsAndClipboardTextGoesOutAndBackIn) {
    gdi::Surface px(160, 100, 0x336699);
    screen_->add_window(1, &px);
    backend::NativeFrame f;
    f.content = gdi::Rect{4, 20, 156, 96};
    screen_->set_frame(1, f);
    screen_->set_title(1, "Query Editor");
    screen_->place_window(1, 20, 30, true);
    screen_->damage(1, px.bounds());
    screen_->present();
    SDL_Window* w = screen_->native_window(1);
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
    EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_SHOWN);
    EXPECT_GE(screen_->input_fd(), 0);  // the program can wait on the X connection
    EXPECT_EQ(screen_->native_pixels(1).pixel(5, 5), 0x336699u);

    // Cursors follow the layer's shapes.
    SDL_Cursor* arrow = SDL_GetCursor();
    screen_->set_cursor(backend::PointerShape::Wait, true);
    SDL_Cursor* wait = SDL_GetCursor();
    EXPECT_NE(wait, arrow);
    screen_->set_cursor(backend::PointerShape::IBeam, true);
    EXPECT_NE(SDL_GetCursor(), wait);
    screen_->set_cursor(backend::PointerShape::Wait, true);
    EXPECT_EQ(SDL_GetCursor(), wait);  // made once, used again

    std::vector<backend::InputEvent> ignored;
    auto serve = [&] { screen_->pump(ignored); };

    // Out: program text (ANSI, CR LF) pastes into another program as UTF-8 with LF.
    ASSERT_TRUE(
        screen_->system_clipboard_set("Caf\xE9 \x80"
                                      "5\r\nsecond line"));
    {
        Child get;
        ASSERT_TRUE(spawn({peer(), "get"}, get));
        close(get.in);
        get.in = -1;
        std::string text = read_until(
            get.out, 10000, [](const std::string&) { return false; }, serve);
        EXPECT_EQ(text,
                  "Caf\xC3\xA9 \xE2\x82\xAC"
                  "5\nsecond line");
    }

    // In: another program's UTF-8 text arrives in the ANSI set with CR LF.
    Child set;
    ASSERT_TRUE(spawn({peer(), "set", "na\xC3\xAFve\nx \xE2\x82\xAC"}, set));
    std::string ready = read_until(
        set.out, 10000, [](const std::string& s) { return s.find('\n') != std::string::npos; },
        serve);
    ASSERT_EQ(ready, "ready\n");
    auto text = screen_->system_clipboard_get();
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, "na\xEFve\r\nx \x80");
    set.stop();
    screen_->remove_window(1);
}

}  // namespace

namespace {

LRESULT CALLBACK closing_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_TIMER) {  // the guard: the desktop's news never came
        DestroyWindow(hwnd);
        return 0;
    }
    if (msg == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProc(hwnd, msg, wp, lp);
}

TEST_F(X11Desktop, ProgramWaitingForInputHearsTheDesktopsCloseRequest) {
    backend::SdlScreen* raw = screen_.get();
    backend::set_screen(std::move(screen_));
    WNDCLASS wc{};
    wc.lpfnWndProc = closing_proc;
    wc.hInstance = 1;
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "X11Closing";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND hwnd = CreateWindow("X11Closing", "Close me", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40,
                             240, 160, 0, 0, 1, nullptr);
    ASSERT_NE(hwnd, 0);
    SDL_Window* native = raw->native_window(hwnd);
    ASSERT_NE(native, nullptr);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_EQ(SDL_GetWindowWMInfo(native, &info), SDL_TRUE);

    // Another client asks the window to close, as a desktop's close box does.
    Display* other = XOpenDisplay(display_.c_str());
    ASSERT_NE(other, nullptr);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = info.info.x11.window;
    e.xclient.message_type = XInternAtom(other, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(other, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(other, info.info.x11.window, False, NoEventMask, &e);
    XFlush(other);

    SetTimer(hwnd, 1, 10000, nullptr);  // bounded: gives up after 10 s
    bool heard_close = false;
    MSG m;
    while (GetMessage(&m, 0, 0, 0)) {
        if (m.message == WM_SYSCOMMAND && (m.wParam & 0xFFF0) == SC_CLOSE) heard_close = true;
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    XCloseDisplay(other);
    EXPECT_TRUE(heard_close);
    EXPECT_FALSE(IsWindow(hwnd));
    // The desktop screen goes before its server does.
    backend::set_screen(std::make_unique<backend::HeadlessScreen>(640, 480));
}

}  // namespace

namespace {

// Where the press that the capture window heard was, on the screen.
DWORD g_pressed_at = 0;

LRESULT CALLBACK capture_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_LBUTTONDOWN) {
        g_pressed_at = GetMessagePos();
        PostQuitMessage(1);
    }
    if (msg == WM_TIMER) PostQuitMessage(0);
    return DefWindowProc(hwnd, msg, wp, lp);
}

TEST_F(X11Desktop, APressOutsideTheProgramReachesTheWindowWithTheCapture) {
    backend::SdlScreen* raw = screen_.get();
    backend::set_screen(std::move(screen_));
    WNDCLASS wc{};
    wc.lpfnWndProc = capture_proc;
    wc.hInstance = 1;
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "X11Capture";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND hwnd = CreateWindow("X11Capture", "Capture", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 240,
                             160, 0, 0, 1, nullptr);
    ASSERT_NE(hwnd, 0);
    SDL_Window* native = raw->native_window(hwnd);
    ASSERT_NE(native, nullptr);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_EQ(SDL_GetWindowWMInfo(native, &info), SDL_TRUE);
    Display* other = XOpenDisplay(display_.c_str());
    ASSERT_NE(other, nullptr);
    // Shown on the screen first (bounded: 5 s).
    for (int i = 0; i < 500; ++i) {
        std::vector<backend::InputEvent> ignored;
        raw->present();
        raw->pump(ignored);
        XWindowAttributes a{};
        if (XGetWindowAttributes(other, info.info.x11.window, &a) && a.map_state == IsViewable)
            break;
        usleep(10000);
    }
    auto pointer_free = [&] {
        bool free =
            XGrabPointer(other, DefaultRootWindow(other), False, ButtonPressMask, GrabModeAsync,
                         GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
        XUngrabPointer(other, CurrentTime);
        XSync(other, False);
        return free;
    };

    SetCapture(hwnd);
    const bool free_while_captured = pointer_free();
    // A press far from the window, where only the desktop is.
    XTestFakeMotionEvent(other, -1, 700, 500, CurrentTime);
    XTestFakeButtonEvent(other, 1, True, CurrentTime);
    XTestFakeButtonEvent(other, 1, False, CurrentTime);
    XFlush(other);
    SetTimer(hwnd, 1, 5000, nullptr);  // bounded
    MSG m;
    while (GetMessage(&m, 0, 0, 0)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    const int pressed = static_cast<int>(m.wParam);
    const DWORD at = g_pressed_at;
    ReleaseCapture();
    const bool free_after = pointer_free();
    XCloseDisplay(other);
    DestroyWindow(hwnd);

    EXPECT_FALSE(free_while_captured) << "the program holds the pointer";
    EXPECT_EQ(pressed, 1) << "the window with the capture heard the press";
    EXPECT_EQ(LOWORD(at), 700);
    EXPECT_EQ(HIWORD(at), 500);
    EXPECT_TRUE(free_after);
    backend::set_screen(std::make_unique<backend::HeadlessScreen>(640, 480));
}

TEST_F(X11Desktop, ProgramClipboardMeetsTheSystemClipboard) {
    backend::SdlScreen* raw = screen_.get();
    backend::set_screen(std::move(screen_));
    std::vector<backend::InputEvent> ignored;
    auto serve = [&] { raw->pump(ignored); };

    // Out: CF_TEXT that a program puts on its clipboard reaches other applications.
    const char copied[] = "Caf\xE9\r\nx";
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, sizeof copied);
    std::memcpy(GlobalLock(h), copied, sizeof copied);
    GlobalUnlock(h);
    ASSERT_TRUE(OpenClipboard(0));
    EmptyClipboard();
    SetClipboardData(CF_TEXT, h);
    CloseClipboard();
    {
        Child get;
        ASSERT_TRUE(spawn({peer(), "get"}, get));
        close(get.in);
        get.in = -1;
        std::string text = read_until(
            get.out, 10000, [](const std::string&) { return false; }, serve);
        EXPECT_EQ(text, "Caf\xC3\xA9\nx");
    }

    // In: text another application copied since is what the program pastes.
    Child set;
    ASSERT_TRUE(spawn({peer(), "set", "from outside\nline"}, set));
    std::string ready = read_until(
        set.out, 10000, [](const std::string& s) { return s.find('\n') != std::string::npos; },
        serve);
    ASSERT_EQ(ready, "ready\n");
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    ASSERT_TRUE(OpenClipboard(0));
    HANDLE t = GetClipboardData(CF_TEXT);
    ASSERT_NE(t, 0);
    EXPECT_STREQ(GlobalLock(t), "from outside\r\nline");
    GlobalUnlock(t);
    CloseClipboard();
    set.stop();
    backend::set_screen(std::make_unique<backend::HeadlessScreen>(640, 480));
}

}  // namespace

namespace {

TEST_F(X11Desktop, CaretBlinksWhereAPersonWatches) {
    backend::set_screen(std::move(screen_));
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = 1;
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "X11Caret";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND frame = CreateWindow("X11Caret", "Caret", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 240,
                              160, 0, 0, 1, nullptr);
    ASSERT_NE(frame, 0);
    UpdateWindow(frame);
    CreateCaret(frame, 0, 2, 16);
    SetCaretPos(10, 10);
    HDC dc = GetDC(frame);
    const COLORREF background = GetPixel(dc, 10, 10);
    ShowCaret(frame);
    const COLORREF on = GetPixel(dc, 10, 10);
    EXPECT_EQ(on, background ^ 0xFFFFFFu);

    // Each blink time turns it off and on again, restoring the pixels.
    const DWORD start = user::now_ms();
    const long next = user::blink_caret(start);
    EXPECT_GT(next, 0);
    EXPECT_LE(next, static_cast<long>(GetCaretBlinkTime()));
    DWORD later = start + GetCaretBlinkTime();
    EXPECT_EQ(user::blink_caret(later), static_cast<long>(GetCaretBlinkTime()));
    EXPECT_EQ(GetPixel(dc, 10, 10), background);
    later += GetCaretBlinkTime();
    user::blink_caret(later);
    EXPECT_EQ(GetPixel(dc, 10, 10), on);
    // Hidden, it does not blink.
    HideCaret(frame);
    EXPECT_EQ(GetPixel(dc, 10, 10), background);
    EXPECT_EQ(user::blink_caret(later + GetCaretBlinkTime()), -1);
    ReleaseDC(frame, dc);
    DestroyCaret();
    DestroyWindow(frame);
    backend::set_screen(std::make_unique<backend::HeadlessScreen>(640, 480));
}

}  // namespace

// No window manager runs here: the layer frames its windows itself and the
// screen gives the X input focus only to the window the layer activates.
TEST_F(X11Desktop, WithoutAWindowManagerTheFocusGoesOnlyWhereTheLayerActivates) {
    ASSERT_TRUE(screen_->mode().own_frames);
    ASSERT_TRUE(screen_->mode().manage_focus);
    auto focused = [&](backend::WindowId id) {
        return backend::x11::has_focus(screen_->native_window(id));
    };
    gdi::Surface frame(300, 200, 0x808080);
    screen_->add_window(1, &frame);
    backend::NativeFrame f;
    f.content = gdi::Rect{4, 20, 296, 196};
    screen_->set_frame(1, f);
    screen_->set_state(1, backend::WindowState::Normal, true);
    screen_->place_window(1, 10, 10, true);
    screen_->present();
    ASSERT_NE(screen_->native_window(1), nullptr);
    EXPECT_TRUE(focused(1));
    // The whole window shows, caption and borders too, without decorations.
    int w = 0, h = 0;
    SDL_GetWindowSize(screen_->native_window(1), &w, &h);
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 200);
    EXPECT_TRUE(SDL_GetWindowFlags(screen_->native_window(1)) & SDL_WINDOW_BORDERLESS);

    // An icon shown without activation (another program's helper, say) and
    // a menu leave the focus alone.
    gdi::Surface icon(32, 54, 0x008080);
    screen_->add_window(2, &icon);
    screen_->set_state(2, backend::WindowState::Minimized, false);
    screen_->place_window(2, 20, 500, true);
    gdi::Surface menu(100, 80, 0xFFFFFF);
    screen_->add_window(3, &menu);
    backend::NativeFrame popup;
    popup.popup = true;
    screen_->set_frame(3, popup);
    screen_->place_window(3, 30, 40, true);
    screen_->present();
    EXPECT_TRUE(focused(1));
    screen_->remove_window(3);
    screen_->present();
    EXPECT_TRUE(focused(1));

    // The layer activates the icon: it takes the focus; going away, the
    // layer's next active window gets it back.
    screen_->set_state(2, backend::WindowState::Minimized, true);
    screen_->present();
    EXPECT_TRUE(focused(2));
    screen_->remove_window(2);
    screen_->set_state(1, backend::WindowState::Normal, true);
    screen_->present();
    EXPECT_TRUE(focused(1));
    screen_->remove_window(1);
}
