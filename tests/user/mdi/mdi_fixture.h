// The fixture of the MDI tests: a frame with a Window menu and an MDI client,
// a child class that records the activations it hears, and keys made as a
// person would through the program's message loop.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend/input_event.h"
#include "platform/kernel/task.h"
#include "platform/user/message_queue.h"
#include "win/user.h"

namespace mditest {

// One WM_MDIACTIVATE that a child received: which child, and its wParam, which is non-zero when
// that child is the one gaining activation.
struct Heard {
    HWND child;
    BOOL active;
};

// The free window procedures reach the running fixture's records through these globals; the Mdi
// constructor sets them and its destructor resets them, so one test's state does not carry into
// the next.
inline std::vector<Heard>* g_heard = nullptr;
inline HWND g_client = 0;
// Called with the window that hears WM_MENUSELECT while a menu is open.
inline std::function<void(HWND)> g_on_menu_select;

inline void heard_menu_select(HWND hwnd, UINT msg, LPARAM lp) {
    // A WM_MENUSELECT whose flags word is 0xFFFF is skipped, because under the Win16 convention it
    // announces that the menu closed, not that an item was selected.
    if (msg == WM_MENUSELECT && g_on_menu_select && LOWORD(static_cast<DWORD>(lp)) != 0xFFFF)
        g_on_menu_select(hwnd);
}

inline LRESULT frame_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    heard_menu_select(hwnd, msg, lp);
    // Every message goes on to DefFrameProc together with the client handle, which lets it route
    // window-menu commands and size the client.
    return DefFrameProc(hwnd, g_client, msg, wp, lp);
}

inline LRESULT child_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    heard_menu_select(hwnd, msg, lp);
    if (msg == WM_MDIACTIVATE && g_heard) g_heard->push_back({hwnd, static_cast<BOOL>(wp)});
    return DefMDIChildProc(hwnd, msg, wp, lp);
}

class Mdi : public ::testing::Test {
protected:
    // The task is made current before any class or window is registered, since they belong to
    // task_.instance(); the destructor restores the previous task last.
    Mdi() : task_(kernel::ProgramLayout{"MDITEST", 64, 0x1000, 0x1000}) {
        previous_ = kernel::set_current_task(&task_);
        g_heard = &heard_;
        WNDCLASS wc{};
        wc.hInstance = task_.instance();
        wc.lpfnWndProc = frame_proc;
        wc.lpszClassName = "MdiTestFrame";
        RegisterClass(&wc);
        wc.lpfnWndProc = child_proc;
        // Only the child class gets a background brush; the frame's fields stay in wc, and only
        // the procedure and the name change before the second registration.
        wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = "MdiTestChild";
        RegisterClass(&wc);
        menu_ = CreateMenu();
        window_menu_ = CreatePopupMenu();
        AppendMenu(window_menu_, MF_STRING, 81, "&Tile");
        AppendMenu(menu_, MF_POPUP, window_menu_, "&Window");
        frame_ = CreateWindow("MdiTestFrame", "Query Editor", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480,
                              0, menu_, task_.instance(), nullptr);
        // The client adds the child entries to window_menu_ and numbers the children's ids from
        // 208, the range that entries() reads.
        CLIENTCREATESTRUCT ccs{window_menu_, 208};
        g_client = CreateWindow("mdiclient", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0,
                                0, 0, frame_, 1, task_.instance(), &ccs);
        RECT r;
        GetClientRect(frame_, &r);
        // The client was created after the frame's own first WM_SIZE, with zero size; sending one
        // now lets DefFrameProc stretch it over the frame's client area.
        SendMessage(frame_, WM_SIZE, SIZENORMAL, MAKELPARAM(r.right, r.bottom));
        ShowWindow(frame_, SW_SHOWNORMAL);
        pump();
    }
    ~Mdi() override {
        // Destroying the frame takes the client and every child with it, and the pump drains what
        // that posted before the classes are unregistered.
        DestroyWindow(frame_);
        pump();
        UnregisterClass("MdiTestChild", task_.instance());
        UnregisterClass("MdiTestFrame", task_.instance());
        g_heard = nullptr;
        g_client = 0;
        g_on_menu_select = nullptr;
        kernel::set_current_task(previous_);
    }

    HWND create(const char* title, LONG style = 0) {
        MDICREATESTRUCT mcs{"MdiTestChild", title,         task_.instance(),
                            CW_USEDEFAULT,  CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT,  style,         0};
        return static_cast<HWND>(
            SendMessage(g_client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
    }
    // The low word of the WM_MDIGETACTIVE answer is the active child, or 0 when there is none; the
    // high word, dropped here, is 1 when that child is maximized.
    static HWND active() { return LOWORD(SendMessage(g_client, WM_MDIGETACTIVE, 0, 0)); }
    std::string frame_title() const {
        char t[200];
        GetWindowText(frame_, t, sizeof t);
        return t;
    }
    // The window menu's child entries: text and whether it is checked.
    std::vector<std::string> entries() const {
        std::vector<std::string> out;
        // This reads ids 208 to 219 in order and stops at the first missing one; with two children
        // it reads 208 and 209 and stops at 210.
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
            // MDI keys such as Ctrl+F4 and Ctrl+F6 are taken before TranslateMessage and
            // DispatchMessage see them, and only while a child is active to act on.
            if (active() && TranslateMDISysAccel(g_client, &msg)) continue;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    // Queues a key with modifiers held around it (pumped by the caller).
    static void queue_chord(std::vector<UINT> modifiers, UINT vk) {
        auto& q = user::MessageQueue::instance();
        // Modifiers go down in the given order before the key and come up in the same order after
        // it.
        for (UINT m : modifiers)
            q.push_input({backend::InputEvent::Kind::KeyDown, m});
        q.push_input({backend::InputEvent::Kind::KeyDown, vk});
        q.push_input({backend::InputEvent::Kind::KeyUp, vk});
        for (UINT m : modifiers)
            q.push_input({backend::InputEvent::Kind::KeyUp, m});
    }
    void chord(std::vector<UINT> modifiers, UINT vk) {
        // This version pumps right after queuing, so the keys have taken effect by the time it
        // returns.
        queue_chord(std::move(modifiers), vk);
        pump();
    }

    kernel::Task task_;
    kernel::Task* previous_ = nullptr;
    std::vector<Heard> heard_;
    HMENU menu_ = 0;
    HMENU window_menu_ = 0;
    HWND frame_ = 0;
};

}  // namespace mditest
