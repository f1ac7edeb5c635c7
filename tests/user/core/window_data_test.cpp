// Window words and longs at byte offsets, properties, texts and relations.
#include <gtest/gtest.h>

#include <cstdio>

#include "recorder.h"

namespace {

// Runs every test between two resets, so no windows, hook or log entries carry over from one test
// to the next.
class WindowData : public ::testing::Test {
protected:
    void SetUp() override { test::reset(); }
    void TearDown() override { test::reset(); }
};

TEST_F(WindowData, WordsAndLongsLiveAtByteOffsetsOfZeroedExtraBytes) {
    // Gives each window 8 extra bytes, which read as 0 until they are written.
    const char* cls = test::recording_class("Extra8", 0, 8);
    HWND h = CreateWindow(cls, "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 1, nullptr);
    for (int off : {0, 2, 4, 6})
        EXPECT_EQ(GetWindowWord(h, off), 0) << off;
    // SetWindowWord returns the word that was at the offset before, so it returns 0 on a fresh
    // window.
    EXPECT_EQ(SetWindowWord(h, 0, 0x1234), 0);
    EXPECT_EQ(SetWindowWord(h, 2, 0xABCD), 0);
    EXPECT_EQ(SetWindowWord(h, 2, 0x0001), 0xABCD);  // answers the previous word
    // Bytes 0..3 now hold 34 12 01 00, so the long read from offset 0 is 0x00011234.
    EXPECT_EQ(GetWindowLong(h, 0), 0x00011234);      // two words read as one little-endian long
    // Offset 1 reads bytes 1 and 2, which hold 0x12 and 0x01, giving 0x0112.
    EXPECT_EQ(GetWindowWord(h, 1), 0x0112);          // odd offsets are byte offsets
    // The long is stored little-endian at bytes 4..7, so the word at 4 is 0x7788 and the word at 6
    // is 0x5566.
    SetWindowLong(h, 4, 0x55667788);
    EXPECT_EQ(GetWindowWord(h, 4), 0x7788);
    EXPECT_EQ(GetWindowWord(h, 6), 0x5566);
    // Outside the extra bytes: nothing read, nothing written.
    struct Case {
        int offset;
    };
    // The whole word must fit inside the 8 bytes: a word at offset 7 would need byte 8, so it
    // reads 0 and writes nothing, just like offsets 8 and 100.
    for (Case c : {Case{7}, Case{8}, Case{100}}) {
        EXPECT_EQ(GetWindowWord(h, c.offset), 0) << c.offset;
        EXPECT_EQ(SetWindowWord(h, c.offset, 9), 0) << c.offset;
    }
    // A long at offset 6 would span bytes 6..9, which runs past byte 7, so it reads 0.
    EXPECT_EQ(GetWindowLong(h, 6), 0);
}

TEST_F(WindowData, NegativeIndexesReachTheWindowsOwnFields) {
    const char* cls = test::recording_class();
    HWND top = CreateWindow(cls, "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, 0, 0, 1, nullptr);
    HWND kid = CreateWindow(cls, "", WS_CHILD | WS_BORDER, 0, 0, 10, 10, top, 77, 1, nullptr);
    // The id of a child window is the value passed in CreateWindow's menu argument, here 77.
    EXPECT_EQ(GetWindowWord(kid, GWW_ID), 77);
    EXPECT_EQ(GetWindowWord(kid, GWW_HWNDPARENT), top);
    EXPECT_EQ(GetWindowWord(kid, GWW_HINSTANCE), 1);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(kid, GWL_STYLE)), WS_CHILD | WS_BORDER);
    // Subclassing through GWL_WNDPROC and CallWindowProc.
    static LONG old_proc = 0;
    static int calls = 0;
    old_proc = GetWindowLong(kid, GWL_WNDPROC);
    ASSERT_NE(old_proc, 0);
    // The lambda captures nothing, so it can convert to WNDPROC; that is why `calls` and
    // `old_proc` are statics. It counts WM_USER + 7 and passes every message on to the old
    // procedure.
    auto sub = [](HWND hw, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_USER + 7) ++calls;
        // `old_proc` is a LONG token, so it is widened through intptr_t before it is cast back to
        // a procedure.
        return CallWindowProc(reinterpret_cast<WNDPROC>(static_cast<std::intptr_t>(old_proc)), hw,
                              m, w, l);
    };
    WNDPROC subp = sub;
    LONG token = 0;
    {
        // The token for a procedure comes from GetWindowLong of a window using it; make one.
        const char* other = "SubHolder";
        WNDCLASS wc{};
        wc.lpfnWndProc = subp;
        wc.hInstance = 1;
        wc.lpszClassName = other;
        RegisterClass(&wc);
        // This window exists only so GetWindowLong can return the token for `subp`; it is
        // destroyed as soon as the token is read.
        HWND holder = CreateWindow(other, "", WS_OVERLAPPED, 0, 0, 1, 1, 0, 0, 1, nullptr);
        token = GetWindowLong(holder, GWL_WNDPROC);
        DestroyWindow(holder);
    }
    // SetWindowLong returns the value it replaced, which is the recording procedure's token.
    EXPECT_EQ(SetWindowLong(kid, GWL_WNDPROC, token), old_proc);
    test::log().clear();
    SendMessage(kid, WM_USER + 7, 0, 0);
    EXPECT_EQ(calls, 1);
    // One log entry shows the message went through the subclass and reached the recording
    // procedure exactly once.
    ASSERT_EQ(test::log().size(), 1u);  // the old procedure still ran
}

TEST_F(WindowData, PropertiesAreKeptByNameIgnoringCase) {
    const char* cls = test::recording_class();
    HWND h = CreateWindow(cls, "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 1, nullptr);
    int payload = 5;
    LPARAM big = reinterpret_cast<LPARAM>(&payload);  // a pointer fits
    EXPECT_TRUE(SetProp(h, "DialogOpenProperty", big));
    // An integer atom is a key of its own; it does not clash with any string name.
    EXPECT_TRUE(SetProp(h, MAKEINTATOM(0xC123), 99));
    // The lookup is expected to find the property even though the name is written in a different
    // case.
    EXPECT_EQ(GetProp(h, "dialogopenproperty"), big);
    EXPECT_EQ(GetProp(h, MAKEINTATOM(0xC123)), 99);
    EXPECT_EQ(GetProp(h, "Other"), 0);
    // Setting a name that already exists replaces its value. RemoveProp returns the last value
    // set, and returns 0 once the property is gone.
    EXPECT_TRUE(SetProp(h, "DialogOpenProperty", 3));
    EXPECT_EQ(RemoveProp(h, "DialogOpenProperty"), 3);
    EXPECT_EQ(GetProp(h, "DialogOpenProperty"), 0);
    EXPECT_EQ(RemoveProp(h, "DialogOpenProperty"), 0);
    // Setting a property fails on a handle that is not a window.
    EXPECT_FALSE(SetProp(0x7770, "x", 1));
}

TEST_F(WindowData, TextsGoThroughMessages) {
    const char* cls = test::recording_class();
    HWND h = CreateWindow(cls, "Start", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, 0, 0, 1, nullptr);
    test::log().clear();
    SetWindowText(h, "C:\\QUERIES\\REPORT.SQL");
    // The text stored is 21 characters long: "C:", a backslash, "QUERIES", a backslash, then
    // "REPORT.SQL".
    EXPECT_EQ(GetWindowTextLength(h), 21);
    char buf[8];
    // An 8-byte buffer holds 7 characters plus the terminator, and the returned count leaves the
    // terminator out.
    EXPECT_EQ(GetWindowText(h, buf, sizeof buf), 7);  // cut to the buffer, terminated
    EXPECT_STREQ(buf, "C:\\QUER");
    // Each text call is expected to reach the window as exactly one message, in the order the
    // calls were made.
    auto got = test::only({WM_SETTEXT, WM_GETTEXT, WM_GETTEXTLENGTH});
    std::vector<std::pair<HWND, UINT>> want = {
        {h, WM_SETTEXT}, {h, WM_GETTEXTLENGTH}, {h, WM_GETTEXT}};
    EXPECT_EQ(got, want);
    // A window that keeps its own text answers for itself.
    test::hook() = [](HWND, UINT msg, WPARAM wp, LPARAM lp, bool& handled) -> LRESULT {
        // Only WM_GETTEXT is taken over; for every other message `handled` stays false. The copy
        // is bounded by `wp`, which is the caller's buffer size.
        if (msg != WM_GETTEXT) return 0;
        handled = true;
        std::snprintf(reinterpret_cast<char*>(lp), wp, "%s", "mine");
        return 4;
    };
    char mine[16];
    EXPECT_EQ(GetWindowText(h, mine, sizeof mine), 4);
    EXPECT_STREQ(mine, "mine");
}

TEST_F(WindowData, RelationsAndZOrder) {
    const char* cls = test::recording_class();
    HWND top = CreateWindow(cls, "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 300, 0, 0, 1, nullptr);
    HWND a = CreateWindow(cls, "", WS_CHILD, 0, 0, 10, 10, top, 1, 1, nullptr);
    HWND b = CreateWindow(cls, "", WS_CHILD, 0, 0, 10, 10, top, 2, 1, nullptr);
    HWND c = CreateWindow(cls, "", WS_CHILD, 0, 0, 10, 10, b, 3, 1, nullptr);
    // A new window goes on top of its siblings.
    EXPECT_EQ(GetWindow(top, GW_CHILD), b);
    struct Case {
        HWND from;
        UINT rel;
        HWND want;
    };
    // Sibling order runs from top to bottom. `b` was created after `a`, so `b` is first, the next
    // window after `b` is `a`, and `a` has no next window. `c` is a child window, so it has no
    // owner.
    for (Case k : {Case{b, GW_HWNDNEXT, a}, Case{a, GW_HWNDPREV, b}, Case{a, GW_HWNDFIRST, b},
                   Case{b, GW_HWNDLAST, a}, Case{a, GW_HWNDNEXT, 0}, Case{b, GW_CHILD, c},
                   Case{c, GW_OWNER, 0}}) {
        EXPECT_EQ(GetWindow(k.from, k.rel), k.want) << k.from << " " << k.rel;
    }
    EXPECT_TRUE(IsChild(top, c));
    EXPECT_TRUE(IsChild(b, c));
    // IsChild looks up through every ancestor, so `top` counts as a parent of `c`. `a` is only a
    // sibling of `c`'s parent, and the relation never goes the other way.
    EXPECT_FALSE(IsChild(a, c));
    EXPECT_FALSE(IsChild(c, top));
    BringWindowToTop(a);
    EXPECT_EQ(GetWindow(top, GW_CHILD), a);
    // HWND_BOTTOM moves `a` below `b`, so `b` becomes the first child again.
    SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(GetWindow(top, GW_CHILD), b);
    EXPECT_TRUE(IsWindow(c));
    EXPECT_FALSE(IsWindow(0));
    EXPECT_FALSE(IsWindow(0x7770));
    // A null title matches on class alone, and `top` is the only top-level window this test
    // creates.
    EXPECT_EQ(FindWindow(cls, nullptr), top);
}

TEST_F(WindowData, ShowWindowCommandsSetTheState) {
    const char* cls = test::recording_class();
    HWND other =
        CreateWindow(cls, "o", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, 0, 0, 1, nullptr);
    HWND h = CreateWindow(cls, "w", WS_OVERLAPPEDWINDOW, 10, 10, 200, 150, 0, 0, 1, nullptr);
    struct Case {
        int cmd;
        bool visible, iconic, zoomed, active;
    };
    // Each row is read against the state the row before it left. Examples: SW_HIDE leaves the
    // window iconic; SW_SHOWNA shows it, still minimised and not active; SW_SHOW on a minimised
    // window activates it but leaves it iconic.
    const Case cases[] = {
        {SW_SHOWNOACTIVATE, true, false, false, false},
        {SW_SHOWMAXIMIZED, true, false, true, true},
        {SW_RESTORE, true, false, false, true},
        {SW_SHOWMINNOACTIVE, true, true, false, false},
        {SW_SHOWNORMAL, true, false, false, true},
        {SW_SHOWMINIMIZED, true, true, false, true},
        {SW_HIDE, false, true, false, false},
        {SW_SHOWNA, true, true, false, false},
        {SW_SHOWNORMAL, true, false, false, true},
        {SW_MINIMIZE, true, true, false, false},
        {SW_SHOW, true, true, false, true},
    };
    for (const Case& c : cases) {
        // Activating `other` first means the `active` column only shows whether the command itself
        // activated `h`.
        SetActiveWindow(other);
        ShowWindow(h, c.cmd);
        EXPECT_EQ(IsWindowVisible(h) != 0, c.visible) << c.cmd;
        EXPECT_EQ(IsIconic(h) != 0, c.iconic) << c.cmd;
        EXPECT_EQ(IsZoomed(h) != 0, c.zoomed) << c.cmd;
        EXPECT_EQ(GetActiveWindow() == h, c.active) << c.cmd;
    }
    // Restoring brings back the normal rectangle: left 10, and right 10 + 200 = 210.
    ShowWindow(h, SW_RESTORE);
    RECT r;
    GetWindowRect(h, &r);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.right, 210);
    ShowWindow(h, SW_SHOWMAXIMIZED);
    GetWindowRect(h, &r);
    // A maximised window overhangs the screen by one frame width on each side.
    int f = GetSystemMetrics(SM_CXFRAME);
    EXPECT_EQ(r.left, -f);
    EXPECT_EQ(r.right, GetSystemMetrics(SM_CXSCREEN) + f);
}

TEST_F(WindowData, MoveWindowSendsSizeAndMoveWithClientValues) {
    const char* cls = test::recording_class();
    HWND top = CreateWindow(cls, "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 300, 0, 0, 1, nullptr);
    HWND kid = CreateWindow(cls, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, top, 1, 1, nullptr);
    test::log().clear();
    MoveWindow(kid, 10, 20, 110, 60, TRUE);
    // Each of the two messages is expected exactly once.
    ASSERT_EQ(test::only({WM_SIZE, WM_MOVE}).size(), 2u);
    for (const auto& r : test::log()) {
        if (r.msg == WM_SIZE) {
            // The window has no border, so its client size equals the size given to MoveWindow.
            // The width goes in the low word and the height in the high word.
            EXPECT_EQ(r.lp, MAKELPARAM(110, 60));
        }
        if (r.msg == WM_MOVE) {
            EXPECT_EQ(r.lp, MAKELPARAM(10, 20));
        }
    }
    test::log().clear();
    // Moving the window to the rectangle it already has sends neither message.
    MoveWindow(kid, 10, 20, 110, 60, TRUE);
    EXPECT_TRUE(test::only({WM_SIZE, WM_MOVE}).empty());
}

}  // namespace

namespace {

TEST_F(WindowData, OwnedWindowsHideWhileTheirOwnerIsAnIcon) {
    const char* cls = test::recording_class();
    HWND owner =
        CreateWindow(cls, "o", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, 0, 0, 1, nullptr);
    HWND popup = CreateWindow(cls, "p", WS_POPUP | WS_CAPTION | WS_VISIBLE, 20, 20, 100, 80, owner,
                              0, 1, nullptr);
    HWND hidden = CreateWindow(cls, "h", WS_POPUP, 20, 20, 100, 80, owner, 0, 1, nullptr);
    test::log().clear();
    // Minimising the owner hides its visible owned popup, and restoring the owner shows it again.
    // The WM_SHOWWINDOW lp collected below records the reason each time.
    ShowWindow(owner, SW_MINIMIZE);
    EXPECT_FALSE(IsWindowVisible(popup));
    ShowWindow(owner, SW_RESTORE);
    EXPECT_TRUE(IsWindowVisible(popup));
    // Owned popups that were never shown stay hidden when the owner is restored.
    EXPECT_FALSE(IsWindowVisible(hidden));  // was never shown: stays hidden
    std::vector<LPARAM> reasons;
    for (const auto& r : test::log())
        if (r.hwnd == popup && r.msg == WM_SHOWWINDOW) reasons.push_back(r.lp);
    EXPECT_EQ(reasons, (std::vector<LPARAM>{SW_PARENTCLOSING, SW_PARENTOPENING}));
}

}  // namespace
