// Windows destroyed by what they tell: a parent destroys a control hearing its
// notification, a dialog procedure ends and destroys its dialog inside
// WM_COMMAND, a document window goes while it hears WM_MDIACTIVATE. The
// window's state lives until its own handler returns and goes with it (the
// sanitizer build catches a use after that, or a leak); the window tells
// nothing more once it is destroyed.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "dialog_harness.h"
#include "dialog_ids.h"
#include "platform/user/instance_table.h"

namespace {

// What the parent heard from its control (notification codes), and what it
// does on hearing one.
std::vector<WORD> g_codes;
// `parent_proc` calls this after it has logged the code, so the code that leads to the destruction
// is in `g_codes` too.
std::function<void(HWND control, WORD code)> g_on_notify;

// Reads lp as the control in its low word and the notification code in its high word. A WM_COMMAND
// whose low word is 0 has no control, so it goes to DefWindowProc.
LRESULT CALLBACK parent_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_COMMAND && LOWORD(static_cast<DWORD>(lp)) != 0) {
        const auto control = static_cast<HWND>(LOWORD(static_cast<DWORD>(lp)));
        const WORD code = HIWORD(static_cast<DWORD>(lp));
        g_codes.push_back(code);
        if (g_on_notify) g_on_notify(control, code);
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

// Adds a parent window with a recording procedure on top of the dialog harness. Each test sets
// `g_on_notify` to decide how the parent reacts to a code.
class DestroyedInNotification : public test::DialogHarness {
protected:
    void SetUp() override {
        DialogHarness::SetUp();
        WNDCLASS wc{};
        wc.lpfnWndProc = parent_proc;
        wc.hInstance = instance();
        wc.lpszClassName = "NotifiedParent";
        RegisterClass(&wc);
        parent_ = CreateWindow("NotifiedParent", "Parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                               400, 300, 0, 0, instance(), nullptr);
        g_codes.clear();
    }
    void TearDown() override {
        // The hook is cleared before the parent is destroyed, so codes sent during teardown do not
        // reach a lambda that refers to a finished case.
        g_on_notify = nullptr;
        g_codes.clear();
        // The guard skips DestroyWindow when the parent is already gone.
        if (IsWindow(parent_)) DestroyWindow(parent_);
        UnregisterClass("NotifiedParent", instance());
        DialogHarness::TearDown();
    }
    HWND parent_ = 0;
};

TEST_F(DestroyedInNotification, ControlsDestroyedByTheirParentTellNothingMore) {
    struct Case {
        const char* name;
        const char* cls;
        DWORD style;
        WORD destroy_on;                // the parent destroys the control on this code
        std::function<void(HWND)> act;  // what makes the control tell
        std::vector<WORD> heard;        // every code the parent hears
    };
    // Sends key-down and then key-up for the space bar, as one press.
    const auto press_space = [](HWND c) {
        SendMessage(c, WM_KEYDOWN, VK_SPACE, 0);
        SendMessage(c, WM_KEYUP, VK_SPACE, 0);
    };
    // `heard` shows where the telling stops. For example, typing into an edit that is destroyed on
    // EN_UPDATE never sends EN_CHANGE. A control destroyed on its set-focus code still sends its
    // kill-focus code, because losing the control takes its focus away.
    const Case cases[] = {
        {"edit, typing, on EN_CHANGE",
         "edit",
         WS_BORDER,
         EN_CHANGE,
         [](HWND c) { SendMessage(c, WM_CHAR, 'x', 0); },
         {EN_UPDATE, EN_CHANGE}},
        {"edit, typing, on EN_UPDATE",
         "edit",
         WS_BORDER,
         EN_UPDATE,
         [](HWND c) { SendMessage(c, WM_CHAR, 'x', 0); },
         {EN_UPDATE}},
        {"edit, new text, on EN_UPDATE",
         "edit",
         WS_BORDER,
         EN_UPDATE,
         [](HWND c) { SetWindowText(c, "new"); },
         {EN_UPDATE}},
        {"edit, paste over the limit, on EN_MAXTEXT",
         "edit",
         WS_BORDER,
         EN_MAXTEXT,
         [](HWND c) {
             // With a limit of 2, replacing the selection with six characters runs past the limit.
             SendMessage(c, EM_LIMITTEXT, 2, 0);
             SendMessage(c, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("abcdef"));
         },
         {EN_MAXTEXT}},
        {"edit, scrolled, on EN_VSCROLL",
         "edit",
         WS_BORDER | ES_MULTILINE | WS_VSCROLL,
         EN_VSCROLL,
         [](HWND c) { SendMessage(c, WM_VSCROLL, SB_LINEDOWN, 0); },
         {EN_VSCROLL}},
        {"edit, focused, on EN_SETFOCUS",
         "edit",
         WS_BORDER,
         EN_SETFOCUS,
         [](HWND c) { SetFocus(c); },
         {EN_SETFOCUS, EN_KILLFOCUS}},
        {"edit, clicked, on EN_SETFOCUS",
         "edit",
         WS_BORDER,
         EN_SETFOCUS,
         [](HWND c) { SendMessage(c, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5)); },
         {EN_SETFOCUS, EN_KILLFOCUS}},
        {"list box, arrow key, on LBN_SELCHANGE",
         "listbox",
         LBS_NOTIFY | WS_VSCROLL,
         LBN_SELCHANGE,
         [](HWND c) { SendMessage(c, WM_KEYDOWN, VK_DOWN, 0); },
         {LBN_SELCHANGE}},
        {"list box, click, on LBN_SELCHANGE",
         "listbox",
         LBS_NOTIFY,
         LBN_SELCHANGE,
         [](HWND c) { SendMessage(c, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 20)); },
         {LBN_SETFOCUS, LBN_SELCHANGE, LBN_KILLFOCUS}},
        {"list box, double click, on LBN_DBLCLK",
         "listbox",
         LBS_NOTIFY,
         LBN_DBLCLK,
         [](HWND c) { SendMessage(c, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 2)); },
         {LBN_SETFOCUS, LBN_SELCHANGE, LBN_DBLCLK, LBN_KILLFOCUS}},
        {"list box, focused, on LBN_SETFOCUS",
         "listbox",
         LBS_NOTIFY,
         LBN_SETFOCUS,
         [](HWND c) { SetFocus(c); },
         {LBN_SETFOCUS, LBN_KILLFOCUS}},
        {"push button, space, on BN_CLICKED",
         "button",
         BS_PUSHBUTTON,
         BN_CLICKED,
         press_space,
         {BN_CLICKED}},
        {"check box, space, on BN_CLICKED",
         "button",
         BS_AUTOCHECKBOX,
         BN_CLICKED,
         press_space,
         {BN_CLICKED}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND control = CreateWindow(c.cls, "", WS_CHILD | WS_VISIBLE | c.style, 10, 10, 200, 100,
                                    parent_, static_cast<HMENU>(7), instance(), nullptr);
        ASSERT_NE(control, 0);
        // Only list boxes get items: ten of them, so arrow keys, clicks and scrolling have
        // something to select.
        for (const char* item : {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta",
                                 "theta", "iota", "kappa"}) {
            if (std::string(c.cls) == "listbox")
                SendMessage(control, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        }
        // Twelve lines give a line-down scroll room to move.
        if (std::string(c.cls) == "edit" && (c.style & ES_MULTILINE))
            SetWindowText(control, "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12");
        // Focus starts on the parent, so focusing or clicking the control is a change of focus
        // that sends the set-focus code.
        SetFocus(parent_);
        g_codes.clear();
        g_on_notify = [&c](HWND from, WORD code) {
            if (code == c.destroy_on) DestroyWindow(from);
        };
        c.act(control);
        g_on_notify = nullptr;
        EXPECT_FALSE(IsWindow(control));
        // Once the control is destroyed, its state must also be gone from the instance table.
        EXPECT_EQ(user::find_instance(control), nullptr);
        EXPECT_EQ(g_codes, c.heard);
        // If the control survived, it is destroyed here so the next case starts with a clean
        // parent.
        if (IsWindow(control)) DestroyWindow(control);
    }
}

TEST_F(DestroyedInNotification, DialogsEndedAndDestroyedInsideTheirOwnCommand) {
    // The procedure ends and destroys its dialog on IDOK; a click on the check
    // box destroys the dialog around the box while the box is telling it.
    HWND made = 0;
    // Ends the dialog and destroys it from inside its own WM_COMMAND. This happens on IDOK and
    // also on the command from ID_CASE, so a check-box press destroys the dialog while the box is
    // still telling it.
    auto ending = [&made](HWND h, UINT msg, WPARAM wp, LPARAM) -> BOOL {
        if (msg == WM_INITDIALOG) {
            made = h;
            return TRUE;
        }
        if (msg == WM_COMMAND && (wp == IDOK || wp == ID_CASE)) {
            EndDialog(h, 7);
            DestroyWindow(h);
            return TRUE;
        }
        return FALSE;
    };
    struct Case {
        const char* name;
        std::function<void(HWND)> act;
    };
    const Case modeless[] = {
        {"IDOK sent", [](HWND d) { SendMessage(d, WM_COMMAND, IDOK, 0); }},
        {"check box pressed",
         [](HWND d) {
             HWND box = GetDlgItem(d, ID_CASE);
             SendMessage(box, WM_KEYDOWN, VK_SPACE, 0);
             SendMessage(box, WM_KEYUP, VK_SPACE, 0);
         }},
    };
    for (const Case& c : modeless) {
        SCOPED_TRACE(c.name);
        // proc() puts `ending` in the harness's single slot; each case replaces the lambda before
        // it.
        HWND d = CreateDialog(instance(), "KeysDlg", owner_, proc(ending));
        ASSERT_NE(d, 0);
        c.act(d);
        EXPECT_FALSE(IsWindow(d));
        EXPECT_EQ(user::find_instance(d), nullptr);
    }

    // Modal: DialogBox answers what EndDialog was given although the dialog
    // has gone before its loop looked again.
    made = 0;
    // Posts IDOK during WM_INITDIALOG, so the modal loop delivers it once it starts. Every message
    // is then handed to `ending`, which also records `made`.
    auto modal = [&](HWND h, UINT msg, WPARAM wp, LPARAM lp) -> BOOL {
        if (msg == WM_INITDIALOG) PostMessage(h, WM_COMMAND, IDOK, 0);
        return ending(h, msg, wp, lp);
    };
    // DialogBox returns the 7 passed to EndDialog, even though the dialog was destroyed before the
    // loop checked it again.
    EXPECT_EQ(DialogBox(instance(), "KeysDlg", owner_, proc(modal)), 7);
    EXPECT_NE(made, 0);
    EXPECT_FALSE(IsWindow(made));
    // The owner must be enabled again after the modal dialog, even though the dialog was
    // destroyed.
    EXPECT_TRUE(IsWindowEnabled(owner_));

    // Destroyed while it is being made: CreateDialog answers 0.
    auto at_init = [](HWND h, UINT msg, WPARAM, LPARAM) -> BOOL {
        // Returns TRUE only for WM_INITDIALOG. The dialog is already gone at that point, so
        // CreateDialog is expected to return 0.
        if (msg == WM_INITDIALOG) DestroyWindow(h);
        return msg == WM_INITDIALOG;
    };
    EXPECT_EQ(CreateDialog(instance(), "KeysDlg", owner_, proc(at_init)), 0);
}

// Document windows: `g_on_activate` runs when a child hears WM_MDIACTIVATE.
HWND g_client = 0;
// Called with the child that heard WM_MDIACTIVATE and its wp as the active flag. Each case sets it
// to decide what gets destroyed.
std::function<void(HWND child, BOOL active)> g_on_activate;

LRESULT CALLBACK frame_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    // Every message goes to DefFrameProc with the current `g_client`, which is still 0 while the
    // frame is being created.
    return DefFrameProc(h, g_client, msg, wp, lp);
}

LRESULT CALLBACK child_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    // The hook runs before DefMDIChildProc, so the child can be destroyed while it is handling its
    // own activation.
    if (msg == WM_MDIACTIVATE && g_on_activate) g_on_activate(h, static_cast<BOOL>(wp));
    return DefMDIChildProc(h, msg, wp, lp);
}

TEST_F(DestroyedInNotification, DocumentWindowsDestroyedWhileHearingTheirActivation) {
    WNDCLASS wc{};
    wc.hInstance = instance();
    wc.lpfnWndProc = frame_proc;
    wc.lpszClassName = "GoneFrame";
    RegisterClass(&wc);
    wc.lpfnWndProc = child_proc;
    wc.lpszClassName = "GoneChild";
    RegisterClass(&wc);

    struct Case {
        const char* name;
        // Given the frame, the first and second child; runs on WM_MDIACTIVATE.
        std::function<void(HWND frame, HWND a, HWND b, HWND heard, BOOL active)> react;
        bool frame_stays;
    };
    const Case cases[] = {
        {"the child losing activation destroys itself",
         [](HWND, HWND a, HWND, HWND heard, BOOL active) {
             if (heard == a && !active) SendMessage(g_client, WM_MDIDESTROY, a, 0);
         },
         true},
        {"the child gaining activation destroys itself",
         [](HWND, HWND a, HWND, HWND heard, BOOL active) {
             if (heard == a && active) SendMessage(g_client, WM_MDIDESTROY, a, 0);
         },
         true},
        {"the frame goes with the client while a child hears its activation",
         [](HWND frame, HWND a, HWND, HWND heard, BOOL active) {
             if (heard == a && active) DestroyWindow(frame);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND menu = CreateMenu();
        HWND window_menu = CreatePopupMenu();
        AppendMenu(menu, MF_POPUP, window_menu, "&Window");
        HWND frame = CreateWindow("GoneFrame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500,
                                  400, 0, menu, instance(), nullptr);
        // The client lists its children in `window_menu`, and child ids start at 300.
        CLIENTCREATESTRUCT ccs{window_menu, 300};
        g_client = CreateWindow("mdiclient", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0,
                                480, 360, frame, 1, instance(), &ccs);
        // The same structure is used for both children; only the title changes before the second
        // WM_MDICREATE.
        MDICREATESTRUCT mcs{
            "GoneChild",   "A", instance(), CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
            CW_USEDEFAULT, 0,   0};
        HWND a = static_cast<HWND>(
            SendMessage(g_client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
        mcs.szTitle = "B";
        HWND b = static_cast<HWND>(
            SendMessage(g_client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
        ASSERT_NE(a, 0);
        ASSERT_NE(b, 0);
        g_on_activate = [&](HWND heard, BOOL active) { c.react(frame, a, b, heard, active); };
        // Activating `a` takes activation from `b`, and the later activation of `b` takes it from
        // `a`. So case one destroys `a` at the second send, while cases two and three act at this
        // first send.
        SendMessage(g_client, WM_MDIACTIVATE, a, 0);
        // Skipped when the third case has already taken the frame, and so the client and `b`, down
        // with it.
        if (IsWindow(b) && IsWindow(g_client)) SendMessage(g_client, WM_MDIACTIVATE, b, 0);
        g_on_activate = nullptr;
        EXPECT_FALSE(IsWindow(a));
        EXPECT_EQ(IsWindow(frame) != FALSE, c.frame_stays);
        if (c.frame_stays) {
            // The client lists and activates only what is left.
            const auto active = static_cast<DWORD>(SendMessage(g_client, WM_MDIGETACTIVE, 0, 0));
            EXPECT_EQ(static_cast<HWND>(LOWORD(active)), b);
            EXPECT_EQ(GetMenuItemCount(window_menu), 2);  // the separator and B
            DestroyWindow(frame);
        } else {
            // The client's state is expected to be gone along with the frame that owned it.
            EXPECT_EQ(user::find_instance(g_client), nullptr);
        }
        // Reset so the next case's frame does not pass a destroyed client to DefFrameProc.
        g_client = 0;
    }
    UnregisterClass("GoneChild", instance());
    UnregisterClass("GoneFrame", instance());
}

}  // namespace
