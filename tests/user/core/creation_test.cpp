// Creating and destroying windows: the messages and their order, CREATESTRUCT,
// failed creation, and what goes with a destroyed window.
#include <gtest/gtest.h>

#include "platform/user/system_classes.h"
#include "recorder.h"

namespace {

using test::log;
using test::only;

// Fixture for the creation tests, with no state of its own beyond the test::reset calls on each
// side of every test, so no test relies on windows, a hook or log records left by another.
class Creation : public ::testing::Test {
protected:
    void SetUp() override { test::reset(); }
    void TearDown() override { test::reset(); }
};

// Walks the shared recorder log in order and keeps only the message numbers sent to h, so messages
// to other windows, such as a parent's WM_PARENTNOTIFY, never appear in the result.
std::vector<UINT> messages_of(HWND h) {
    std::vector<UINT> out;
    for (const auto& r : log())
        if (r.hwnd == h) out.push_back(r.msg);
    return out;
}

TEST_F(Creation, OverlappedWindowHearsTheOriginalOrder) {
    const char* cls = test::recording_class();
    // Created without WS_VISIBLE, so the expected sequence stops at WM_MOVE with no show, activate
    // or focus messages, and IsWindowVisible is false afterwards.
    HWND h = CreateWindow(cls, "Main", WS_OVERLAPPEDWINDOW, 10, 20, 300, 200, 0, 0, 1, nullptr);
    ASSERT_NE(h, 0);
    // The exact order is checked: the min/max query comes before WM_NCCREATE, the non-client size
    // calculation before WM_CREATE, and the size and move notices last.
    std::vector<UINT> want = {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE,
                              WM_CREATE,        WM_SIZE,     WM_MOVE};
    EXPECT_EQ(messages_of(h), want);
    EXPECT_FALSE(IsWindowVisible(h));
    char text[32];
    // GetWindowText answers with the number of characters copied, 4 for "Main", not counting the
    // terminator.
    EXPECT_EQ(GetWindowText(h, text, sizeof text), 4);
    EXPECT_STREQ(text, "Main");
}

TEST_F(Creation, VisibleWindowIsShownAndActivatedAfterCreate) {
    const char* cls = test::recording_class();
    HWND h = CreateWindow(cls, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, 0, 0, 1,
                          nullptr);
    // Filtering to these six kinds lets the check ignore messages such as WM_NCACTIVATE while
    // still proving that showing, activation and focus all follow WM_CREATE, WM_SIZE and WM_MOVE.
    auto got = only({WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW, WM_ACTIVATE, WM_SETFOCUS});
    std::vector<std::pair<HWND, UINT>> want = {{h, WM_CREATE},   {h, WM_SIZE},
                                               {h, WM_MOVE},     {h, WM_SHOWWINDOW},
                                               {h, WM_ACTIVATE}, {h, WM_SETFOCUS}};
    EXPECT_EQ(got, want);
    EXPECT_TRUE(IsWindowVisible(h));
    EXPECT_EQ(GetActiveWindow(), h);
    EXPECT_EQ(GetFocus(), h);
}

TEST_F(Creation, CreateStructCarriesTheArguments) {
    const char* cls = test::recording_class();
    HWND parent = CreateWindow(cls, "P", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, 0, 0, 1, nullptr);
    int data = 42;
    CREATESTRUCT seen{};
    // The hook copies the whole CREATESTRUCT by value during WM_CREATE, so its fields can still be
    // checked after CreateWindow has returned.
    test::hook() = [&](HWND, UINT msg, WPARAM, LPARAM lp, bool&) -> LRESULT {
        if (msg == WM_CREATE) seen = *reinterpret_cast<CREATESTRUCT*>(lp);
        return 0;
    };
    // For a WS_CHILD window the HMENU argument is the control ID, which is why 512 comes back from
    // GetDlgCtrlID and GetDlgItem below.
    HWND child = CreateWindow(cls, "Kid", WS_CHILD | WS_BORDER, 5, 6, 70, 80, parent,
                              static_cast<HMENU>(512), 1, &data);
    ASSERT_NE(child, 0);
    EXPECT_EQ(seen.lpCreateParams, &data);
    EXPECT_EQ(seen.hInstance, 1);
    EXPECT_EQ(seen.hMenu, 512);
    EXPECT_EQ(seen.hwndParent, parent);
    EXPECT_EQ(seen.x, 5);
    EXPECT_EQ(seen.y, 6);
    EXPECT_EQ(seen.cx, 70);
    EXPECT_EQ(seen.cy, 80);
    EXPECT_EQ(static_cast<DWORD>(seen.style), WS_CHILD | WS_BORDER);
    EXPECT_STREQ(seen.lpszName, "Kid");
    EXPECT_STREQ(seen.lpszClass, cls);
    EXPECT_EQ(GetDlgCtrlID(child), 512);
    EXPECT_EQ(GetDlgItem(parent, 512), child);
    EXPECT_EQ(GetParent(child), parent);
    // The parent heard of its new child after the child's own creation messages.
    auto notify = only({WM_PARENTNOTIFY});
    ASSERT_EQ(notify.size(), 1u);
    EXPECT_EQ(notify[0].first, parent);
    // The parent's notice is the last logged record: its wParam names the event, WM_CREATE, and
    // its lParam packs the child handle in the low word and the ID 512 in the high word.
    EXPECT_EQ(log().back().wp, WM_CREATE);
    EXPECT_EQ(LOWORD(static_cast<DWORD>(log().back().lp)), child);
    EXPECT_EQ(HIWORD(static_cast<DWORD>(log().back().lp)), 512);
}

TEST_F(Creation, ClientAreaLiesInsideTheFrame) {
    const char* cls = test::recording_class();
    HWND h = CreateWindow(cls, "Main", WS_OVERLAPPEDWINDOW, 100, 50, 300, 200, 0, 0, 1, nullptr);
    RECT w, c;
    GetWindowRect(h, &w);
    GetClientRect(h, &c);
    EXPECT_EQ(w.left, 100);
    EXPECT_EQ(w.top, 50);
    // The window rectangle is the given origin plus the given size: 100 + 300 = 400 and 50 + 200 =
    // 250.
    EXPECT_EQ(w.right, 400);
    EXPECT_EQ(w.bottom, 250);
    EXPECT_EQ(c.left, 0);
    // The client area loses one sizing frame on each side and, vertically, the caption as well;
    // with a frame of 4 and a caption of 20, for example, this is 292 by 172.
    EXPECT_EQ(c.right, 300 - 2 * GetSystemMetrics(SM_CXFRAME));
    EXPECT_EQ(c.bottom, 200 - 2 * GetSystemMetrics(SM_CYFRAME) - GetSystemMetrics(SM_CYCAPTION));
    POINT p{0, 0};
    ClientToScreen(h, &p);
    // The client origin on screen is shifted past the left frame and past the top frame plus the
    // caption, and ScreenToClient maps that point back to 0,0.
    EXPECT_EQ(p.x, 100 + GetSystemMetrics(SM_CXFRAME));
    EXPECT_EQ(p.y, 50 + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION));
    ScreenToClient(h, &p);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
}

TEST_F(Creation, DefaultPlacementForOverlappedWindows) {
    const char* cls = test::recording_class();
    // With CW_USEDEFAULT for all four values the exact placement is not pinned down; the test only
    // requires more than 100 pixels each way and a rectangle that ends within the screen.
    HWND h = CreateWindow(cls, "", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, 0, 0, 1, nullptr);
    RECT r;
    GetWindowRect(h, &r);
    EXPECT_GT(r.right - r.left, 100);
    EXPECT_GT(r.bottom - r.top, 100);
    EXPECT_LE(r.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_LE(r.bottom, GetSystemMetrics(SM_CYSCREEN));
}

TEST_F(Creation, CreateAnsweringMinusOneFailsCleanly) {
    const char* cls = test::recording_class();
    // Only WM_CREATE is marked handled and answered with -1; every other message answers 0.
    test::hook() = [](HWND, UINT msg, WPARAM, LPARAM, bool& handled) -> LRESULT {
        if (msg != WM_CREATE) return 0;
        handled = true;
        return -1;
    };
    HWND h =
        CreateWindow(cls, "x", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, 0, 0, 1, nullptr);
    EXPECT_EQ(h, 0);
    ASSERT_FALSE(log().empty());
    // CreateWindow returned 0, so the handle the window had while it briefly existed is taken from
    // the first record in the log.
    HWND made = log().front().hwnd;
    EXPECT_FALSE(IsWindow(made));
    // WM_SHOWWINDOW and WM_SIZE are in the filter so that their absence is checked: despite
    // WS_VISIBLE the failed window is neither sized nor shown, and it only hears WM_DESTROY and
    // WM_NCDESTROY after WM_CREATE.
    auto tail = only({WM_CREATE, WM_DESTROY, WM_NCDESTROY, WM_SHOWWINDOW, WM_SIZE});
    std::vector<std::pair<HWND, UINT>> want = {
        {made, WM_CREATE}, {made, WM_DESTROY}, {made, WM_NCDESTROY}};
    EXPECT_EQ(tail, want);
    EXPECT_EQ(GetActiveWindow(), 0);
}

TEST_F(Creation, UnknownClassOrParentFails) {
    // An unregistered class name fails, as does a WS_CHILD window with no parent, and one whose
    // parent value 0x7770 names no window.
    EXPECT_EQ(CreateWindow("NoSuchClass", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 1, nullptr), 0);
    const char* cls = test::recording_class();
    EXPECT_EQ(CreateWindow(cls, "", WS_CHILD, 0, 0, 10, 10, 0, 0, 1, nullptr), 0);
    EXPECT_EQ(CreateWindow(cls, "", WS_CHILD, 0, 0, 10, 10, 0x7770, 0, 1, nullptr), 0);
}

TEST_F(Creation, DestroyTellsParentsFirstAndFreesChildrenFirst) {
    const char* cls = test::recording_class();
    HWND top =
        CreateWindow(cls, "T", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 300, 0, 0, 1, nullptr);
    HWND a = CreateWindow(cls, "A", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, top, 1, 1, nullptr);
    HWND a1 = CreateWindow(cls, "A1", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, a, 2, 1, nullptr);
    // A WS_POPUP created with a parent handle becomes owned by that window rather than its child,
    // which GW_OWNER confirms.
    HWND owned = CreateWindow(cls, "O", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, top, 0, 1, nullptr);
    EXPECT_EQ(GetWindow(owned, GW_OWNER), top);
    log().clear();
    ASSERT_TRUE(DestroyWindow(top));
    auto got = only({WM_DESTROY, WM_NCDESTROY});
    // Owned windows are destroyed completely first; then WM_DESTROY goes parent-first (top, a, a1)
    // while WM_NCDESTROY goes child-first (a1, a, top).
    std::vector<std::pair<HWND, UINT>> want = {
        {owned, WM_DESTROY}, {owned, WM_NCDESTROY}, {top, WM_DESTROY}, {a, WM_DESTROY},
        {a1, WM_DESTROY},    {a1, WM_NCDESTROY},    {a, WM_NCDESTROY}, {top, WM_NCDESTROY}};
    EXPECT_EQ(got, want);
    for (HWND h : {top, a, a1, owned})
        EXPECT_FALSE(IsWindow(h));
    // DestroyWindow on a handle that is already gone answers false.
    EXPECT_FALSE(DestroyWindow(top));
}

TEST_F(Creation, DestroyingTheActiveWindowActivatesAnother) {
    const char* cls = test::recording_class();
    HWND first =
        CreateWindow(cls, "1", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 200, 0, 0, 1, nullptr);
    HWND second = CreateWindow(cls, "2", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 200, 200, 0, 0,
                               1, nullptr);
    ASSERT_EQ(GetActiveWindow(), second);
    log().clear();
    DestroyWindow(second);
    EXPECT_EQ(GetActiveWindow(), first);
    EXPECT_EQ(GetFocus(), first);
    auto got = only({WM_ACTIVATE, WM_DESTROY});
    ASSERT_GE(got.size(), 2u);
    // Because second's WM_DESTROY is the last filtered message, every activation message,
    // including first's WM_ACTIVATE, arrives before second hears WM_DESTROY.
    EXPECT_EQ(got.front(), std::make_pair(second, WM_ACTIVATE));
    EXPECT_EQ(got.back(), std::make_pair(second, WM_DESTROY));
}

TEST_F(Creation, ClassesAreFoundAndRefuseDuplicates) {
    test::recording_class("Dup");
    WNDCLASS wc{};
    // Class names match case-insensitively ("Dup", "dup", "DUP"), but GetClassInfo and
    // GetClassName give back the spelling used at registration.
    ASSERT_TRUE(GetClassInfo(1, "dup", &wc));
    EXPECT_STREQ(wc.lpszClassName, "Dup");
    // Registering the same class again for the same instance fails with 0.
    EXPECT_EQ(RegisterClass(&wc), 0);
    HWND h = CreateWindow("DUP", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 1, nullptr);
    ASSERT_NE(h, 0);
    char name[16];
    // GetClassName answers with the copied length, 3 for "Dup".
    EXPECT_EQ(GetClassName(h, name, sizeof name), 3);
    EXPECT_STREQ(name, "Dup");
    EXPECT_FALSE(UnregisterClass("Dup", 1));  // a window of it still exists
    DestroyWindow(h);
    EXPECT_TRUE(UnregisterClass("Dup", 1));
    EXPECT_FALSE(GetClassInfo(1, "Dup", &wc));
}

}  // namespace


namespace {

// Sends every message on to DefWindowProc.
LRESULT system_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    return DefWindowProc(h, m, w, l);
}

TEST_F(Creation, SystemClassesServeEveryInstance) {
    WNDCLASS wc{};
    wc.lpfnWndProc = system_proc;
    wc.cbWndExtra = 4;
    wc.lpszClassName = "probe-control";
    // wc is zero-initialized, so no hInstance is set; the class is then found for instances 1 and
    // 7 alike, and under a different capitalization.
    ATOM atom = user::register_system_class(wc);
    ASSERT_NE(atom, 0);
    for (HINSTANCE inst : {HINSTANCE(1), HINSTANCE(7)}) {
        HWND h = CreateWindow("Probe-Control", "", WS_POPUP, 0, 0, 5, 5, 0, 0, inst, nullptr);
        ASSERT_NE(h, 0) << inst;
        // GCW_ATOM returns the atom given at registration, and GCW_CBWNDEXTRA returns the 4 extra
        // bytes that were asked for.
        EXPECT_EQ(GetClassWord(h, GCW_ATOM), atom);
        EXPECT_EQ(GetClassWord(h, GCW_CBWNDEXTRA), 4);
        DestroyWindow(h);
    }
    EXPECT_EQ(user::register_system_class(wc), atom);  // registering again replaces
    // A program may register its own class of that name for its instance.
    wc.hInstance = 3;
    // With hInstance 3 the program's own class of the same name registers without being refused by
    // the system class.
    EXPECT_NE(RegisterClass(&wc), 0);
}

}  // namespace
