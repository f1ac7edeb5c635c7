// The MDI client as a program sees it: children made and destroyed, who hears
// the activation first, the window menu, the merged title of a maximized
// child, the keys Ctrl+F4 and Ctrl+F6, and the arrangements.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/input_event.h"
#include "platform/kernel/task.h"
#include "platform/user/message_queue.h"
#include "win/user.h"

namespace {

struct Heard {
    HWND child;
    BOOL active;
};

std::vector<Heard>* g_heard = nullptr;
HWND g_client = 0;

LRESULT frame_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return DefFrameProc(hwnd, g_client, msg, wp, lp);
}

LRESULT child_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_MDIACTIVATE && g_heard) g_heard->push_back({hwnd, static_cast<BOOL>(wp)});
    return DefMDIChildProc(hwnd, msg, wp, lp);
}

class Mdi : public ::testing::Test {
protected:
    Mdi() : task_(kernel::ProgramLayout{"MDITEST", 64, 0x1000, 0x1000}) {
        previous_ = kernel::set_current_task(&task_);
        g_heard = &heard_;
        WNDCLASS wc{};
        wc.hInstance = task_.instance();
        wc.lpfnWndProc = frame_proc;
        wc.lpszClassName = "MdiTestFrame";
        RegisterClass(&wc);
        wc.lpfnWndProc = child_proc;
        wc.lpszClassName = "MdiTestChild";
        RegisterClass(&wc);
        menu_ = CreateMenu();
        window_menu_ = CreatePopupMenu();
        AppendMenu(window_menu_, MF_STRING, 81, "&Tile");
        AppendMenu(menu_, MF_POPUP, window_menu_, "&Window");
        frame_ = CreateWindow("MdiTestFrame", "Query Editor", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480,
                              0, menu_, task_.instance(), nullptr);
        CLIENTCREATESTRUCT ccs{window_menu_, 208};
        g_client = CreateWindow("mdiclient", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0,
                                0, 0, frame_, 1, task_.instance(), &ccs);
        RECT r;
        GetClientRect(frame_, &r);
        SendMessage(frame_, WM_SIZE, SIZENORMAL, MAKELPARAM(r.right, r.bottom));
        ShowWindow(frame_, SW_SHOWNORMAL);
        pump();
    }
    ~Mdi() override {
        DestroyWindow(frame_);
        pump();
        UnregisterClass("MdiTestChild", task_.instance());
        UnregisterClass("MdiTestFrame", task_.instance());
        g_heard = nullptr;
        g_client = 0;
        kernel::set_current_task(previous_);
    }

    HWND create(const char* title, LONG style = 0) {
        MDICREATESTRUCT mcs{"MdiTestChild", title,         task_.instance(),
                            CW_USEDEFAULT,  CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT,  style,         0};
        return static_cast<HWND>(
            SendMessage(g_client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
    }
    static HWND active() { return LOWORD(SendMessage(g_client, WM_MDIGETACTIVE, 0, 0)); }
    std::string frame_title() const {
        char t[200];
        GetWindowText(frame_, t, sizeof t);
        return t;
    }
    // The window menu's child entries: text and whether it is checked.
    std::vector<std::string> entries() const {
        std::vector<std::string> out;
        for (UINT id = 208; id < 220; ++id) {
            char t[100];
            if (GetMenuString(window_menu_, id, t, sizeof t, MF_BYCOMMAND) <= 0) break;
            bool checked = GetMenuState(window_menu_, id, MF_BYCOMMAND) & MF_CHECKED;
            out.push_back(std::string(t) + (checked ? " *" : ""));
        }
        return out;
    }
    void pump() {
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            if (active() && TranslateMDISysAccel(g_client, &msg)) continue;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    void chord(std::vector<UINT> modifiers, UINT vk) {
        auto& q = user::MessageQueue::instance();
        for (UINT m : modifiers)
            q.push_input({backend::InputEvent::Kind::KeyDown, m});
        q.push_input({backend::InputEvent::Kind::KeyDown, vk});
        q.push_input({backend::InputEvent::Kind::KeyUp, vk});
        for (UINT m : modifiers)
            q.push_input({backend::InputEvent::Kind::KeyUp, m});
        pump();
    }

    kernel::Task task_;
    kernel::Task* previous_ = nullptr;
    std::vector<Heard> heard_;
    HMENU menu_ = 0;
    HMENU window_menu_ = 0;
    HWND frame_ = 0;
};

TEST_F(Mdi, TheChildLosingActivationHearsItFirstAlsoWhenItIsDestroyed) {
    HWND a = create("A");
    HWND b = create("B");
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    EXPECT_EQ(active(), b);
    ASSERT_EQ(heard_.size(), 3u);
    EXPECT_EQ(heard_[0].child, a);
    EXPECT_TRUE(heard_[0].active);
    EXPECT_EQ(heard_[1].child, a);
    EXPECT_FALSE(heard_[1].active);
    EXPECT_EQ(heard_[2].child, b);
    EXPECT_TRUE(heard_[2].active);
    EXPECT_EQ(GetWindowWord(b, GWW_ID), 209);

    heard_.clear();
    SendMessage(g_client, WM_MDIDESTROY, b, 0);
    EXPECT_FALSE(IsWindow(b));
    ASSERT_EQ(heard_.size(), 2u);
    EXPECT_EQ(heard_[0].child, b);
    EXPECT_FALSE(heard_[0].active);
    EXPECT_EQ(heard_[1].child, a);
    EXPECT_TRUE(heard_[1].active);
    EXPECT_EQ(active(), a);

    heard_.clear();
    SendMessage(a, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(a));
    ASSERT_EQ(heard_.size(), 1u);
    EXPECT_FALSE(heard_[0].active);
    EXPECT_EQ(active(), 0);
}

TEST_F(Mdi, TheWindowMenuListsTheChildrenWithACheckAtTheActiveOne) {
    HWND a = create("C:\\A.SQL");
    create("C:\\B.SQL");
    EXPECT_EQ(entries(), (std::vector<std::string>{"&1 C:\\A.SQL", "&2 C:\\B.SQL *"}));
    EXPECT_EQ(GetMenuItemCount(window_menu_), 4);  // Tile, separator, two children

    SendMessage(frame_, WM_COMMAND, 208, 0);
    EXPECT_EQ(active(), a);
    EXPECT_EQ(entries(), (std::vector<std::string>{"&1 C:\\A.SQL *", "&2 C:\\B.SQL"}));

    SendMessage(g_client, WM_MDIDESTROY, a, 0);
    EXPECT_EQ(entries(), (std::vector<std::string>{"&1 C:\\B.SQL *"}));
    SendMessage(g_client, WM_MDIDESTROY, active(), 0);
    EXPECT_EQ(GetMenuItemCount(window_menu_), 1);
}

TEST_F(Mdi, AMaximizedChildMergesItsTitleIntoTheFramesAndHandsItsStateOn) {
    HWND a = create("C:\\QUERY.SQL", WS_MAXIMIZE);
    EXPECT_TRUE(IsZoomed(a));
    EXPECT_EQ(frame_title(), "Query Editor - [C:\\QUERY.SQL]");
    EXPECT_EQ(HIWORD(SendMessage(g_client, WM_MDIGETACTIVE, 0, 0)), 1);
    RECT client;
    GetClientRect(a, &client);
    RECT area;
    GetClientRect(g_client, &area);
    EXPECT_EQ(client.right, area.right);
    EXPECT_EQ(client.bottom, area.bottom);

    HWND b = create("UNTITLED");
    EXPECT_TRUE(IsZoomed(b));
    EXPECT_FALSE(IsZoomed(a));
    EXPECT_EQ(frame_title(), "Query Editor - [UNTITLED]");

    SendMessage(g_client, WM_MDIRESTORE, b, 0);
    EXPECT_FALSE(IsZoomed(b));
    EXPECT_EQ(frame_title(), "Query Editor");
    SendMessage(g_client, WM_MDIMAXIMIZE, b, 0);
    EXPECT_EQ(frame_title(), "Query Editor - [UNTITLED]");
    SendMessage(g_client, WM_MDIDESTROY, b, 0);
    SendMessage(g_client, WM_MDIDESTROY, a, 0);
    EXPECT_EQ(frame_title(), "Query Editor");
}

TEST_F(Mdi, CtrlF6GoesToTheNextChildAndCtrlF4ClosesTheActiveOne) {
    HWND a = create("A");
    HWND b = create("B");
    HWND c = create("C");
    chord({VK_CONTROL}, VK_F6);
    EXPECT_EQ(active(), b);
    chord({VK_CONTROL}, VK_F6);
    EXPECT_EQ(active(), a);
    chord({VK_CONTROL, VK_SHIFT}, VK_F6);
    EXPECT_EQ(active(), b);
    chord({VK_CONTROL}, VK_F4);
    EXPECT_FALSE(IsWindow(b));
    EXPECT_TRUE(IsWindow(a));
    EXPECT_TRUE(IsWindow(c));
}

TEST_F(Mdi, TileCascadeAndIconsAtTheBottom) {
    HWND a = create("A");
    HWND b = create("B");
    SendMessage(g_client, WM_MDITILE, 0, 0);
    RECT ra, rb, area;
    GetWindowRect(a, &ra);
    GetWindowRect(b, &rb);
    GetClientRect(g_client, &area);
    EXPECT_TRUE(ra.right <= rb.left || rb.right <= ra.left) << "tiles side by side";
    EXPECT_EQ((ra.right - ra.left) + (rb.right - rb.left), area.right);

    SendMessage(g_client, WM_MDICASCADE, 0, 0);
    GetWindowRect(a, &ra);
    GetWindowRect(b, &rb);
    EXPECT_GT(rb.top, ra.top) << "the active child is the one furthest in";
    EXPECT_GT(rb.left, ra.left);

    ShowWindow(a, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(a));
    POINT p{0, 0};
    ClientToScreen(g_client, &p);
    GetWindowRect(a, &ra);
    EXPECT_GT(ra.top - p.y, area.bottom / 2) << "the icon lies at the bottom";
    SendMessage(g_client, WM_MDIICONARRANGE, 0, 0);
    EXPECT_TRUE(IsIconic(a));
}

TEST_F(Mdi, AnIconHasATitleWindowItOwnsThatGoesWithIt) {
    HWND a = create("C:\\A.SQL");
    create("C:\\B.SQL");
    ShowWindow(a, SW_MINIMIZE);
    std::vector<HWND> owned;
    for (HWND h = GetWindow(g_client, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        if (GetWindow(h, GW_OWNER) != 0) owned.push_back(h);
    ASSERT_EQ(owned.size(), 1u);
    const HWND title = owned[0];
    EXPECT_EQ(GetWindow(title, GW_OWNER), a);
    RECT icon, under;
    GetWindowRect(a, &icon);
    GetWindowRect(title, &under);
    EXPECT_GE(under.top, icon.bottom) << "the title lies under the icon";

    ShowWindow(a, SW_RESTORE);
    EXPECT_FALSE(IsWindow(title)) << "an open child has no icon title";
    ShowWindow(a, SW_MINIMIZE);
    SendMessage(g_client, WM_MDIDESTROY, a, 0);
    for (HWND h = GetWindow(g_client, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        EXPECT_EQ(GetWindow(h, GW_OWNER), 0) << "the title went with its child";
}

}  // namespace
