/*
 * Gives each control test a visible parent window and a robot. The window procedure records
 * WM_COMMAND, WM_VSCROLL and WM_HSCROLL in one shared log, and hands list-box key questions to a
 * callback the test can set. SetUp registers the class, creates the window and the robot, then
 * waits for idle. control() creates a child and clears the log, so only what follows is heard.
 * TearDown destroys every top-level window, drains the queue, and resets the log and both
 * callbacks, so nothing carries into the next test.
 */
#include "control_harness.h"

namespace test {

namespace {

// Function-local statics let the free window procedure and the fixture's accessors share one
// object.
std::vector<Heard>& log() {
    static std::vector<Heard> all;
    return all;
}

std::function<LRESULT(UINT, WPARAM)>& key_answer() {
    static std::function<LRESULT(UINT, WPARAM)> answer;
    return answer;
}

std::function<void(UINT, WPARAM)>& scroll_hook() {
    static std::function<void(UINT, WPARAM)> hook;
    return hook;
}

LRESULT CALLBACK parent_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    // When no callback is set, these messages go on to DefWindowProc.
    if ((msg == WM_VKEYTOITEM || msg == WM_CHARTOITEM) && key_answer())
        return key_answer()(msg, wp);
    if (msg == WM_COMMAND || msg == WM_VSCROLL || msg == WM_HSCROLL) {
        DWORD l = static_cast<DWORD>(lp);
        log().push_back({msg, wp, LOWORD(l), HIWORD(l)});
        // The hook runs after the message is logged, so it already finds that message in heard().
        if (msg != WM_COMMAND && scroll_hook()) scroll_hook()(msg, wp);
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

BOOL destroy_one(HWND h, LPARAM) {
    DestroyWindow(h);
    return TRUE;
}

}  // namespace

void ControlHarness::SetUp() {
    WNDCLASS wc{};
    wc.lpfnWndProc = parent_proc;
    wc.hInstance = 1;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "ControlParent";
    RegisterClass(&wc);
    parent_ = CreateWindow("ControlParent", "Controls", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10,
                           400, 300, 0, 0, 1, nullptr);
    robot_ = std::make_unique<user::Robot>();
    // Waits so that the messages from creating the parent are handled before the log is cleared.
    robot_->wait_idle();
    log().clear();
}

void ControlHarness::TearDown() {
    robot_.reset();
    // Also destroys the top-level windows that tests create themselves, such as the scroll-bar
    // tests' plain windows.
    EnumWindows(destroy_one, 0);
    MSG m;
    // Drops input still queued, such as a robot event left by a failed test, so it cannot reach
    // the next test's windows.
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
    }
    UnregisterClass("ControlParent", 1);
    log().clear();
    key_answer() = nullptr;
    scroll_hook() = nullptr;
}

HWND ControlHarness::control(const char* cls, const char* text, DWORD style, int x, int y, int cx,
                             int cy, int id) {
    HWND h = CreateWindow(cls, text, style | WS_CHILD | WS_VISIBLE, x, y, cx, cy, parent_,
                          static_cast<HMENU>(id), 1, nullptr);
    robot_->wait_idle();
    // Clears what the control's creation sent the parent, so tests start from an empty log.
    log().clear();
    return h;
}

std::function<LRESULT(UINT, WPARAM)>& ControlHarness::key_to_item() {
    return key_answer();
}

std::function<void(UINT, WPARAM)>& ControlHarness::on_scroll() {
    return scroll_hook();
}

std::vector<Heard>& ControlHarness::heard() {
    return log();
}

std::vector<WORD> ControlHarness::notifications(int id) {
    std::vector<WORD> out;
    for (const Heard& h : log())
        if (h.msg == WM_COMMAND && h.wp == id) out.push_back(h.high);
    return out;
}

}  // namespace test
