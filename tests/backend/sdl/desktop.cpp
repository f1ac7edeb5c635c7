/*
 * Starts the SDL desktop screen once under SDL's dummy drivers and installs it as the program's
 * screen. It moves the screen's pumped input into the user message queue and logs every message a
 * window of the recording class receives. Tests push SDL events, call deliver, then dispatch_all,
 * and read heard().
 */
#include "desktop.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/user/message_queue.h"

namespace sdltest {

backend::SdlScreen& desktop() {
    // Built only on the first call. setenv with overwrite 0 keeps any driver the environment
    // already names, and a failed start aborts because no later test can run without the screen.
    static backend::SdlScreen* installed = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::string error;
        auto s = backend::SdlScreen::start(&error);
        if (!s) {
            ADD_FAILURE() << error;
            std::abort();
        }
        // Taken before the move, so the returned pointer still names the screen that set_screen
        // now owns.
        backend::SdlScreen* raw = s.get();
        backend::set_screen(std::move(s));
        return raw;
    }();
    return *installed;
}

int deliver() {
    std::vector<backend::InputEvent> events;
    int n = desktop().pump(events);
    for (const auto& e : events)
        user::MessageQueue::instance().push_input(e);
    return n;
}

std::vector<Heard>& heard() {
    static std::vector<Heard> log;
    return log;
}

namespace {

LRESULT CALLBACK record(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    heard().push_back({hwnd, msg, wp, lp});
    // System keys stop here: Alt+F4 and the menu keys would act on the window.
    if (msg == WM_SYSKEYDOWN || msg == WM_SYSKEYUP || msg == WM_SYSCHAR) return 0;
    return DefWindowProc(hwnd, msg, wp, lp);
}

}  // namespace

const char* recording_class() {
    static bool registered = [] {
        WNDCLASS wc{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = record;
        wc.hInstance = 1;
        wc.hCursor = LoadCursor(0, IDC_ARROW);
        wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = "SdlRecorder";
        return RegisterClass(&wc) != 0;
    }();
    // Checked on every call, so each test that uses the class reports a failed registration.
    EXPECT_TRUE(registered);
    return "SdlRecorder";
}

int dispatch_all() {
    int n = 0;
    MSG m;
    // Bounded: a test never spins on a queue that refills itself.
    while (n < 10000 && PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
        ++n;
    }
    return n;
}

void push(const SDL_Event& e) {
    SDL_Event copy = e;
    ASSERT_EQ(SDL_PushEvent(&copy), 1) << SDL_GetError();
}

}  // namespace sdltest
