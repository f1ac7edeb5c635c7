// The viewer's main window: menu, button bar and topic area; the requests of
// WinHelp; pop-ups; its size and place in WIN.INI.
#include <cstdio>
#include <string>

#include "default_printer.h"
#include "kyx/help_engine.h"
#include "topic_print.h"
#include "topic_window.h"
#include "viewer.h"
#include "viewer_dialogs.h"
#include "winhelp_ids.h"

namespace winhelp {

namespace {

constexpr UINT kTellUser = WM_USER + 20;  // shows the queued messages after a request's answer
// Height in pixels of the button bar at the top of the client area; buttons sit 3 pixels down and
// are 6 pixels shorter than the bar, and the topic area starts just below it.
constexpr int kBarHeight = 30;
// The WIN.INI section and key where keep_placement writes "left,top,width,height" and WinMain
// reads it back.
constexpr char kSection[] = "KyHelp";
constexpr char kPlacementKey[] = "Window";

// Zero until WinMain registers the request message; HELPWNDPROC checks for zero so that message 0
// is never taken for a request.
UINT g_request_message = 0;
// The topic child created in WM_CREATE; focus is moved back here after most actions, and Copy
// reads from it.
HWND g_topic = 0;
// The one pop-up topic window, or 0; close_popup and kPopupClosed clear it so it does not keep
// naming a destroyed window.
HWND g_popup = 0;

struct Button {
    int id;
    const char* text;
};
// The button bar from left to right. WM_CREATE makes one push button per entry, with id as its
// child id, and place_children lays them out in this order.
constexpr Button kButtons[] = {{IDB_CONTENTS, "&Contents"}, {IDB_SEARCH, "&Search"},
                               {IDB_BACK, "&Back"},         {IDB_HISTORY, "His&tory"},
                               {IDB_PREVIOUS, "&<<"},       {IDB_NEXT, "&>>"}};

// Buttons start at x = 4 with 4-pixel gaps. The browse buttons are 36 wide and the others 72, so
// the bar ends at 4 + 4·76 + 2·40 = 388. The topic area fills the client area below the bar, and
// its height is clamped to 0 when the window is shorter than the bar.
void place_children(HWND frame) {
    RECT r{};
    GetClientRect(frame, &r);
    int x = 4;
    for (const Button& b : kButtons) {
        const int w = (b.id == IDB_PREVIOUS || b.id == IDB_NEXT) ? 36 : 72;
        MoveWindow(GetDlgItem(frame, b.id), x, 3, w, kBarHeight - 6, TRUE);
        x += w + 4;
    }
    MoveWindow(g_topic, 0, kBarHeight, r.right, r.bottom > kBarHeight ? r.bottom - kBarHeight : 0,
               TRUE);
}

// Tolerates a pop-up already destroyed elsewhere: IsWindow guards DestroyWindow, and the handle is
// cleared either way.
void close_popup() {
    if (g_popup && IsWindow(g_popup)) DestroyWindow(g_popup);
    g_popup = 0;
}

// The pop-up is created at a provisional height of 40. It is filled by show_topic, its content
// height is then measured for the chosen width, and only then is it moved and shown.
void show_popup(HWND frame, const std::string& context) {
    Viewer& v = Viewer::get();
    OpenHelpFile* f = v.file();
    if (!f) return;
    const help::Topic* topic = f->file->topic(context);
    if (!topic) {
        // Queued and shown later through kTellUser instead of opening a message box inside this
        // handler.
        v.messages.push_back("The pop-up " + context + " does not exist in this help file.");
        PostMessage(frame, kTellUser, 0, 0);
        return;
    }
    // Only one pop-up at a time: the previous one is destroyed before the new one is created.
    close_popup();
    RECT area{};
    GetWindowRect(g_topic, &area);
    // At most 360 pixels, and 20 less than the topic area; an area 300 wide gives 280.
    const int width = std::min(360, static_cast<int>(area.right - area.left) - 20);
    // Below the hot spot, kept within the topic area where it can be.
    const RECT spot = followed_hotspot();
    g_popup = CreateWindow(kTopicClass, topic->title.c_str(), WS_POPUP | WS_BORDER, spot.left,
                           spot.bottom + 2, width, 40, frame, 0,
                           GetWindowWord(frame, GWW_HINSTANCE), nullptr);
    if (!g_popup) return;
    show_topic(g_popup, f->file, topic, false);
    const int height = topic_height(g_popup, width - 2) + 2;
    int x = spot.left, y = spot.bottom + 2;
    // Shifted left to end at the area's right edge, but never past its left edge. Flipped above
    // the hot spot when it would run past the bottom, e.g. bottom 500, spot bottom 450, height 100
    // gives y = spot.top − 102, but never above the area's top.
    if (x + width > area.right) x = std::max(area.left, area.right - width);
    if (y + height > area.bottom) y = std::max(area.top, spot.top - height - 2);
    MoveWindow(g_popup, x, y, width, height, FALSE);
    ShowWindow(g_popup, SW_SHOW);
    SetFocus(g_popup);
}

// kind 2 opens a pop-up; any other kind jumps in the main area. A hot spot followed from inside
// the pop-up closes that pop-up first, so a pop-up opened from a pop-up replaces it.
void follow(HWND frame, HWND from, WPARAM kind, const char* target) {
    const std::string context = target ? target : "";
    if (from == g_popup) close_popup();
    if (kind == 2) {
        show_popup(frame, context);
    } else {
        Viewer::get().go_context(frame, context);
        // Posted so that anything the jump queued is shown after this message has been handled.
        PostMessage(frame, kTellUser, 0, 0);
        SetFocus(g_topic);
    }
}

// Follows the current topic's browse neighbour by context name. An empty name ends the sequence
// and does nothing, matching the button that refresh_frame disables.
void browse(HWND frame, bool forward) {
    Viewer& v = Viewer::get();
    if (!v.current_topic) return;
    const std::string& next = forward ? v.current_topic->next : v.current_topic->previous;
    if (!next.empty()) v.go_context(frame, next);
}

// lParam's low word is a global atom holding the request text. The text is read into a 300-byte
// buffer and the atom is deleted before the text is parsed, so a refused request still frees it.
// Returns TRUE only when the viewer accepted the request.
LRESULT on_request(HWND frame, WPARAM wParam, LPARAM lParam) {
    const ATOM atom = static_cast<ATOM>(LOWORD(lParam));
    char text[300] = {};
    const UINT n = GlobalGetAtomName(atom, text, sizeof text);
    if (atom) GlobalDeleteAtom(atom);
    if (n == 0) return FALSE;
    auto request = parse_request(text);
    if (!request) return FALSE;
    Viewer& v = Viewer::get();
    const bool accepted = v.handle(frame, static_cast<HWND>(wParam), *request);
    // An accepted request brings the window forward and restores it from an icon, except for
    // HELP_QUIT and HELP_SETINDEX.
    if (accepted && request->command != HELP_QUIT && request->command != HELP_SETINDEX) {
        if (IsIconic(frame)) ShowWindow(frame, SW_RESTORE);
        SetActiveWindow(frame);
        SetFocus(g_topic);
    }
    // The user is told only once the asker has its answer.
    if (!accepted && v.session.empty()) v.end_when_told = true;
    // Posted rather than sent, so message boxes and the Search dialog come after this handler has
    // returned its answer.
    if (!v.messages.empty() || v.search_pending || v.end_when_told)
        PostMessage(frame, kTellUser, 0, 0);
    return accepted ? TRUE : FALSE;
}

// Runs the queued steps in order: each queued message in its own box, then a Search dialog asked
// for by a request, then closing the window if it was marked to end and the session is still
// empty. When nothing is queued it only clears end_when_told.
void tell_user(HWND frame) {
    Viewer& v = Viewer::get();
    while (!v.messages.empty()) {
        // Copied before pop_front, because the pop destroys the front element.
        const std::string text = v.messages.front();
        v.messages.pop_front();
        MessageBox(frame, text.c_str(), "Help", MB_OK | MB_ICONEXCLAMATION);
    }
    if (v.search_pending) {
        // Cleared before the modal dialog starts, so a kTellUser handled while the dialog runs
        // does not open a second one.
        v.search_pending = false;
        run_search_dialog(frame, v.pending_search);
    }
    // A viewer that could open nothing it was asked for has nothing to show.
    if (v.end_when_told && v.session.empty()) {
        DestroyWindow(frame);
        return;
    }
    v.end_when_told = false;
}

// Saves only a restored window's rectangle, so a minimized or maximized window keeps the last
// normal placement saved, written as e.g. "100,80,520,420".
void keep_placement(HWND frame) {
    if (IsIconic(frame) || IsZoomed(frame)) return;
    RECT r{};
    GetWindowRect(frame, &r);
    char text[64];
    std::snprintf(text, sizeof text, "%d,%d,%d,%d", static_cast<int>(r.left),
                  static_cast<int>(r.top), static_cast<int>(r.right - r.left),
                  static_cast<int>(r.bottom - r.top));
    WriteProfileString(kSection, kPlacementKey, text);
}

// Dispatches menu and button commands. After every command except Exit it posts kTellUser to show
// what the command queued and returns focus to the topic area. Exit returns early because the
// frame is destroyed.
void command(HWND frame, WORD id) {
    Viewer& v = Viewer::get();
    switch (id) {
        case IDB_CONTENTS:
            v.go_contents(frame);
            break;
        case IDB_SEARCH:
            run_search_dialog(frame, "");
            break;
        case IDB_BACK:
            v.go_back(frame);
            break;
        case IDB_HISTORY:
            run_history_dialog(frame);
            break;
        case IDB_PREVIOUS:
            browse(frame, false);
            break;
        case IDB_NEXT:
            browse(frame, true);
            break;
        case IDM_OPEN:
            run_open_dialog(frame);
            break;
        case IDM_EXIT:
            DestroyWindow(frame);
            return;
        case IDM_PRINTTOPIC:
            // Any pop-up is closed before printing.
            close_popup();
            if (v.current_topic) print_topic(frame, *v.current_topic);
            break;
        case IDM_COPY:
            copy_topic(g_topic);
            break;
        case IDM_BOOKMARKDEFINE:
            run_bookmark_dialog(frame);
            break;
        case IDM_HELPONHELP:
            open_help_on_help(frame);
            break;
        case IDM_ABOUT:
            MessageBox(frame, "Help\n\nShows the help of the programs of this desktop.",
                       "About Help", MB_OK);
            break;
        default:
            // Bookmark items are ids 31 to 39, passed on as indexes 0 to 8.
            if (id >= IDM_BOOKMARKFIRST && id < IDM_BOOKMARKFIRST + kMaxBookmarks)
                go_bookmark(frame, id - IDM_BOOKMARKFIRST);
            break;
    }
    PostMessage(frame, kTellUser, 0, 0);
    if (IsWindow(g_topic) && GetFocus() != g_topic) SetFocus(g_topic);
}

}  // namespace

// The argument is ignored: the process has a single topic area.
HWND topic_area(HWND) {
    return g_topic;
}

// The caption is "Help - " plus the file's title, or the file name without directory or drive when
// the title is empty: C:\HELP\CALC.HLP gives "Help - CALC.HLP". A name with no separator is used
// whole, because npos + 1 is 0. Search is enabled only when the file has keywords.
void refresh_frame(HWND frame) {
    Viewer& v = Viewer::get();
    OpenHelpFile* f = v.file();
    std::string caption = "Help";
    if (f) {
        const std::string& title = f->file->title();
        caption +=
            " - " + (title.empty() ? f->name.substr(f->name.find_last_of("\\:") + 1) : title);
    }
    SetWindowText(frame, caption.c_str());
    const help::Topic* t = v.current_topic;
    EnableWindow(GetDlgItem(frame, IDB_BACK), !v.back.empty());
    EnableWindow(GetDlgItem(frame, IDB_PREVIOUS), t && !t->previous.empty());
    EnableWindow(GetDlgItem(frame, IDB_NEXT), t && !t->next.empty());
    EnableWindow(GetDlgItem(frame, IDB_SEARCH), f && !f->file->keywords().empty());
    refresh_bookmark_menu(frame);
}

}  // namespace winhelp

using namespace winhelp;

LRESULT CALLBACK HELPWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The request message is checked before the switch because its number is known only at run
    // time.
    if (msg == g_request_message && g_request_message != 0) return on_request(hwnd, wParam, lParam);
    switch (msg) {
        case WM_CREATE: {
            HINSTANCE inst = GetWindowWord(hwnd, GWW_HINSTANCE);
            for (const Button& b : kButtons) {
                // Children start at 10×10 at the origin; place_children gives them their real
                // places, and refresh_frame their enabled states.
                CreateWindow("button", b.text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 10, 10,
                             hwnd, static_cast<HMENU>(b.id), inst, nullptr);
            }
            g_topic =
                CreateWindow(kTopicClass, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP, 0, 0,
                             10, 10, hwnd, static_cast<HMENU>(IDW_TOPIC), inst, nullptr);
            place_children(hwnd);
            refresh_frame(hwnd);
            return 0;
        }
        case WM_SIZE:
            place_children(hwnd);
            return 0;
        case WM_SETFOCUS:
        case WM_ACTIVATE:
            // Focus reaching the frame goes on to the topic area unless a pop-up is open.
            // WM_ACTIVATE then goes on to DefWindowProc after the switch, while WM_SETFOCUS stops
            // here.
            if (msg == WM_SETFOCUS || LOWORD(wParam) != WA_INACTIVE) {
                if (g_topic && !(g_popup && IsWindow(g_popup))) SetFocus(g_topic);
            }
            if (msg == WM_ACTIVATE) break;
            return 0;
        case kFollowHotSpot:
            follow(hwnd, GetFocus(), wParam, reinterpret_cast<const char*>(lParam));
            return 0;
        case kPopupClosed:
            // Clears a stale pop-up handle and returns focus to the topic area only while the
            // frame is the active window.
            if (g_popup && !IsWindow(g_popup)) g_popup = 0;
            if (!g_popup && GetActiveWindow() == hwnd) SetFocus(g_topic);
            return 0;
        case kTellUser:
            tell_user(hwnd);
            return 0;
        case WM_INITMENU:
            // Looked at each time: the default printer may have changed meanwhile.
            EnableMenuItem(reinterpret_cast<HMENU>(wParam), IDM_PRINTTOPIC,
                           MF_BYCOMMAND | (Viewer::get().current_topic && default_printer_ready()
                                               ? MF_ENABLED
                                               : MF_GRAYED));
            // The always-on-top item is grayed every time the menu opens.
            EnableMenuItem(reinterpret_cast<HMENU>(wParam), IDM_ALWAYSONTOP,
                           MF_BYCOMMAND | MF_GRAYED);
            return 0;
        case WM_COMMAND:
            command(hwnd, LOWORD(wParam));
            return 0;
        case WM_KEYDOWN:
            // Keys pressed while the frame itself has focus are handed to the topic area.
            if (g_topic) return SendMessage(g_topic, msg, wParam, lParam);
            return 0;
        case WM_DESTROY:
            close_popup();
            // The placement is saved while the window still exists, before the quit message ends
            // the loop.
            keep_placement(hwnd);
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR lpszCmdLine, int nCmdShow) {
    // One viewer serves the desktop: a second one (two programs asking at
    // the same moment) leaves the requests to the first.
    if (FindWindow(HELP_VIEWER_CLASS, nullptr)) return 0;
    // Registered before the window is created, since HELPWNDPROC compares every message against
    // it.
    g_request_message = RegisterWindowMessage(HELP_REQUEST_MESSAGE);
    WNDCLASS wc{};
    wc.lpfnWndProc = HELPWNDPROC;
    wc.hInstance = hInstance;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    // Class brushes take a system color index plus one.
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = HELP_VIEWER_CLASS;
    if (!RegisterClass(&wc) || !register_topic_class(hInstance)) return 1;

    // Defaults to 520×420 at a place the system chooses. A saved placement is used only if all
    // four numbers parse and it is at least 120 wide and 100 high.
    int x = CW_USEDEFAULT, y = CW_USEDEFAULT, w = 520, h = 420;
    char placement[64] = {};
    GetProfileString(kSection, kPlacementKey, "", placement, sizeof placement);
    int px, py, pw, ph;
    if (std::sscanf(placement, "%d,%d,%d,%d", &px, &py, &pw, &ph) == 4 && pw >= 120 && ph >= 100) {
        x = px;
        y = py;
        w = pw;
        h = ph;
    }
    HWND frame = CreateWindow(HELP_VIEWER_CLASS, "Help", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, x,
                              y, w, h, 0, LoadMenu(hInstance, "HelpMenu"), hInstance, nullptr);
    if (!frame) return 1;
    ShowWindow(frame, nCmdShow);
    UpdateWindow(frame);
    // "winhelp FILE" started by a person opens that file.
    std::string error;
    if (lpszCmdLine && *lpszCmdLine && !Viewer::get().open_by_user(frame, lpszCmdLine, error))
        MessageBox(frame, error.c_str(), "Help", MB_OK | MB_ICONEXCLAMATION);

    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        // Ctrl+Insert copies the topic wherever the focus is; it is caught before dispatch, so no
        // control ever receives it.
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_INSERT && GetKeyState(VK_CONTROL) < 0) {
            copy_topic(g_topic);
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return static_cast<int>(msg.wParam);
}
