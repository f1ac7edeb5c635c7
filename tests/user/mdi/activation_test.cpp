// A document window becomes the active one whichever way a person reaches
// it: a click into its edit control or on its caption, or the focus moving
// into it. The window menu's check, the captions and the focus follow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mdi_fixture.h"

namespace {

using namespace mditest;

// A document window holding one edit control that fills it, as an editor's is.
LRESULT CALLBACK editor_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // The edit control takes id 512; WM_SIZE and WM_SETFOCUS use that id to find it again with
    // GetDlgItem, and the tests use it to aim clicks and check the focus.
    switch (msg) {
        case WM_CREATE: {
            // The edit control is made with no size, so it gets its size only from the WM_SIZE
            // case below.
            HWND edit = CreateWindow("edit", "", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 0, 0, 0, 0,
                                     hwnd, 512, 0, nullptr);
            // The focus goes to the edit control as soon as the child exists, so a new editor
            // already has its edit control focused.
            SetFocus(edit);
            return 0;
        }
        case WM_SIZE: {
            RECT r;
            GetClientRect(hwnd, &r);
            MoveWindow(GetDlgItem(hwnd, 512), 0, 0, r.right, r.bottom, TRUE);
            // This case breaks rather than returns, so child_proc, and through it DefMDIChildProc,
            // also handles the size change.
            break;
        }
        case WM_SETFOCUS:
            // Focus given to the child passes on to its edit control, and returning 0 keeps
            // DefMDIChildProc from handling the message.
            SetFocus(GetDlgItem(hwnd, 512));
            return 0;
        default:
            break;
    }
    return child_proc(hwnd, msg, wp, lp);
}

class Activation : public Mdi {
protected:
    Activation() {
        WNDCLASS wc{};
        wc.lpfnWndProc = editor_proc;
        wc.hInstance = task_.instance();
        wc.lpszClassName = "MdiTestEditor";
        RegisterClass(&wc);
    }
    // This destructor runs before Mdi's, so the editors are destroyed through the client while the
    // client still exists; made_ also holds children a test already destroyed, and IsWindow skips
    // those.
    ~Activation() override {
        for (HWND h : made_)
            if (IsWindow(h)) SendMessage(g_client, WM_MDIDESTROY, h, 0);
        UnregisterClass("MdiTestEditor", task_.instance());
    }
    HWND editor(const char* title) {
        MDICREATESTRUCT mcs{"MdiTestEditor",
                            title,
                            task_.instance(),
                            CW_USEDEFAULT,
                            CW_USEDEFAULT,
                            CW_USEDEFAULT,
                            CW_USEDEFAULT,
                            0,
                            0};
        HWND h = static_cast<HWND>(
            SendMessage(g_client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
        // Every handle is kept so that the destructor can remove children a failing test left
        // behind.
        made_.push_back(h);
        return h;
    }
    static void click(POINT at) {
        auto& q = user::MessageQueue::instance();
        backend::InputEvent e;
        e.pt = at;
        // Move, press and release are queued in that order at one point, as a real click arrives;
        // nothing happens until the caller pumps.
        for (auto kind :
             {backend::InputEvent::Kind::MouseMove, backend::InputEvent::Kind::ButtonDown,
              backend::InputEvent::Kind::ButtonUp}) {
            e.kind = kind;
            q.push_input(e);
        }
    }
    std::vector<HWND> made_;
};

TEST_F(Activation, AClickAnywhereInAnInactiveDocumentWindowActivatesIt) {
    struct Case {
        const char* where;
        POINT (*point)(HWND child);
    };
    // Each case gives a screen point inside child a: the centre of its edit control, or the middle
    // of its caption row; with a 4-pixel frame and a 20-pixel caption, that row is 4 + 10 = 14
    // pixels below the window's top.
    const Case cases[] = {
        {"into its edit control",
         [](HWND child) {
             RECT r;
             GetWindowRect(GetDlgItem(child, 512), &r);
             return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
         }},
        {"on its caption",
         [](HWND child) {
             RECT r;
             GetWindowRect(child, &r);
             return POINT{(r.left + r.right) / 2, r.top + GetSystemMetrics(SM_CYFRAME) +
                                                      GetSystemMetrics(SM_CYCAPTION) / 2};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        HWND a = editor("A");
        HWND b = editor("B");
        // Tiling puts A and B side by side, so the point computed for A lies on A and not under B.
        SendMessage(g_client, WM_MDITILE, 0, 0);
        // The frame is made active and the queue drained, so that b, created last, is the active
        // child before the click.
        SetActiveWindow(frame_);
        pump();
        ASSERT_EQ(GetActiveWindow(), frame_);
        ASSERT_EQ(active(), b);
        // The list is cleared so that only the notices the click causes are counted.
        heard_.clear();

        click(c.point(a));
        pump();
        EXPECT_EQ(active(), a);
        EXPECT_EQ(entries(), (std::vector<std::string>{"&1 A *", "&2 B"}));
        // The focus ends in A's edit control because editor_proc passes the child's focus on.
        EXPECT_EQ(GetFocus(), GetDlgItem(a, 512));
        ASSERT_EQ(heard_.size(), 2u) << "one deactivation, one activation";
        EXPECT_EQ(heard_[0].child, b);
        EXPECT_FALSE(heard_[0].active);
        EXPECT_EQ(heard_[1].child, a);
        EXPECT_TRUE(heard_[1].active);

        // A click in the window that is already active changes nothing.
        heard_.clear();
        click(c.point(a));
        pump();
        EXPECT_EQ(active(), a);
        EXPECT_TRUE(heard_.empty());
        // Both children are destroyed so that the next case starts with none, and its new A and B
        // get the entries &1 and &2 again.
        SendMessage(g_client, WM_MDIDESTROY, a, 0);
        SendMessage(g_client, WM_MDIDESTROY, b, 0);
    }
}

TEST_F(Activation, TheFocusMovingIntoAnInactiveDocumentWindowActivatesIt) {
    HWND a = editor("A");
    HWND b = editor("B");
    ASSERT_EQ(active(), b);
    // No pump follows, so the activation must happen within SetFocus itself.
    SetFocus(GetDlgItem(a, 512));
    EXPECT_EQ(active(), a);
    EXPECT_EQ(GetFocus(), GetDlgItem(a, 512));
    EXPECT_EQ(entries(), (std::vector<std::string>{"&1 A *", "&2 B"}));
}

}  // namespace
