/*
 * Gives each menu test one window whose procedure records menu and keyboard messages into the
 * running fixture, plus helpers that queue key and mouse input and read back what was heard. The
 * constructor makes the fixture's task current, points the procedure at the fixture, registers the
 * window class, loads accelerators and installs a stall hook; the destructor undoes these in
 * reverse order. Input helpers only queue events: nothing is delivered until pump() drains the
 * queue, and a menu loop started by a dispatched message reads that same queue.
 */
#include "menu_test_window.h"

#include "platform/backend/input_event.h"
#include "platform/user/frame.h"
#include "platform/user/menus/menu_bar.h"
#include "platform/user/message_queue.h"
#include "platform/user/robot_query.h"
#include "platform/user/window_table.h"

namespace menutest {

namespace {

// A function-local static holding the running fixture, because proc is a plain function with no
// fixture argument; while it is null, proc passes every message straight to DefWindowProc.
MenuWindowTest*& current() {
    static MenuWindowTest* t = nullptr;
    return t;
}

}  // namespace

LRESULT MenuWindowTest::proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    MenuWindowTest* t = current();
    if (t) {
        switch (msg) {
            case WM_INITMENU:
            case WM_INITMENUPOPUP:
            case WM_COMMAND:
            case WM_SYSCOMMAND:
                // Only these four messages go into log_, which heard(), order() and commands()
                // read.
                t->log_.push_back({msg, wp, lp});
                break;
            default:
                break;
        }
        // keys_ gets every keyboard message, menu or not, so a test can see whether a key leaked
        // to the window.
        if (msg >= WM_KEYFIRST && msg <= WM_KEYLAST) t->keys_.push_back({msg, wp, lp});
        // Hooks run after the recording, so a hook already finds its own message in the log.
        if (msg == WM_INITMENU && t->on_init_menu) t->on_init_menu(wp);
        if (msg == WM_MENUSELECT && t->on_menu_select) t->on_menu_select(wp, lp);
        if (msg >= WM_USER && t->on_user_message) t->on_user_message(msg);
        // WM_MENUCHAR is answered by the hook when one is set; otherwise it falls through to
        // DefWindowProc.
        if (msg == WM_MENUCHAR && t->on_menu_char) return t->on_menu_char(wp, lp);
        if (msg == WM_COMMAND) return 0;
        // The low four bits of a system command are masked off before comparing with SC_CLOSE, and
        // SC_CLOSE is answered here, so choosing Close never reaches DefWindowProc.
        if (msg == WM_SYSCOMMAND && (wp & 0xFFF0) == SC_CLOSE) return 0;
    }
    return DefWindowProc(hwnd, msg, wp, lp);
}

MenuWindowTest::MenuWindowTest() : task_(kernel::ProgramLayout{"MENUTEST", 64, 0x1000, 0x1000}) {
    // The task that was current is saved so the destructor can put it back.
    previous_ = kernel::set_current_task(&task_);
    current() = this;
    // The class is registered once per process; if RegisterClass fails, the next fixture tries
    // again.
    static bool registered = false;
    if (!registered) {
        WNDCLASS wc{};
        wc.lpfnWndProc = proc;
        wc.hInstance = task_.instance();
        wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = "MenuTestWindow";
        registered = RegisterClass(&wc) != 0;
    }
    // pump() uses this table to turn accelerator keys into commands.
    accel_ = LoadAccelerators(task_.instance(), "TestKeys");
    // A loop that would wait forever is a failed test: Escape ends the menu.
    user::MessageQueue::instance().set_stall_hook([] {
        ADD_FAILURE() << "the menu waited for input that never came";
        for (int i = 0; i < 4; ++i) {
            user::MessageQueue::instance().push_input(
                {backend::InputEvent::Kind::KeyDown, VK_ESCAPE});
            user::MessageQueue::instance().push_input(
                {backend::InputEvent::Kind::KeyUp, VK_ESCAPE});
        }
    });
}

MenuWindowTest::~MenuWindowTest() {
    // A test may have destroyed the window itself, so IsWindow is checked first; the pump then
    // handles the destruction messages while proc still points at this fixture.
    if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
    pump();
    user::MessageQueue::instance().set_stall_hook(nullptr);
    current() = nullptr;
    kernel::set_current_task(previous_);
}

// Loads "TestMenu" as the bar unless with_menu is false. Creation, showing and painting are pumped
// and the log is cleared, so a test starts with an empty record.
HWND MenuWindowTest::make_window(DWORD style, bool with_menu) {
    HMENU menu = with_menu ? LoadMenu(task_.instance(), "TestMenu") : 0;
    hwnd_ = CreateWindow("MenuTestWindow", "Menus", style, 40, 30, 360, 200, 0, menu,
                         task_.instance(), nullptr);
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    UpdateWindow(hwnd_);
    pump();
    log_.clear();
    return hwnd_;
}

// Drains the queue until it is empty; a message the accelerator table handles is not translated or
// dispatched again. A menu loop entered during DispatchMessage runs to its end before pump()
// carries on.
void MenuWindowTest::pump() {
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        if (hwnd_ && accel_ && TranslateAccelerator(hwnd_, accel_, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

void MenuWindowTest::key_down(UINT vk) {
    user::MessageQueue::instance().push_input({backend::InputEvent::Kind::KeyDown, vk});
}

void MenuWindowTest::key_up(UINT vk) {
    user::MessageQueue::instance().push_input({backend::InputEvent::Kind::KeyUp, vk});
}

void MenuWindowTest::tap(UINT vk) {
    key_down(vk);
    key_up(vk);
}

// The order is modifier down, key down, key up, modifier up, so the key arrives with the modifier
// held.
void MenuWindowTest::chord(UINT modifier, UINT vk) {
    key_down(modifier);
    tap(vk);
    key_up(modifier);
}

void MenuWindowTest::move_to(POINT screen) {
    backend::InputEvent e;
    e.kind = backend::InputEvent::Kind::MouseMove;
    e.pt = screen;
    user::MessageQueue::instance().push_input(e);
}

// The pointer is moved first so the button goes down at that point.
void MenuWindowTest::press(POINT screen) {
    move_to(screen);
    backend::InputEvent e;
    e.pt = screen;
    e.kind = backend::InputEvent::Kind::ButtonDown;
    user::MessageQueue::instance().push_input(e);
}

void MenuWindowTest::release(POINT screen) {
    backend::InputEvent e;
    e.pt = screen;
    e.kind = backend::InputEvent::Kind::ButtonUp;
    user::MessageQueue::instance().push_input(e);
}

void MenuWindowTest::click(POINT screen) {
    press(screen);
    release(screen);
}

std::vector<Heard> MenuWindowTest::heard(UINT msg) const {
    std::vector<Heard> out;
    for (const Heard& h : log_)
        if (h.msg == msg) out.push_back(h);
    return out;
}

std::vector<UINT> MenuWindowTest::order() const {
    std::vector<UINT> out;
    for (const Heard& h : log_)
        out.push_back(h.msg);
    return out;
}

// The command ids are kept in the order the WM_COMMAND messages came.
std::vector<WPARAM> MenuWindowTest::commands() const {
    std::vector<WPARAM> out;
    for (const Heard& h : heard(WM_COMMAND))
        out.push_back(h.wp);
    return out;
}

// Scans the top-level windows for the MenuPopup class; a hidden popup is not counted.
std::vector<HWND> MenuWindowTest::popups() const {
    std::vector<HWND> out;
    for (HWND h : user::WindowTable::instance().top_level()) {
        char name[32] = {};
        GetClassName(h, name, sizeof name);
        if (std::string(name) == "MenuPopup" && IsWindowVisible(h)) out.push_back(h);
    }
    return out;
}

std::vector<std::string> MenuWindowTest::items_of(HWND popup, long* selected,
                                                  std::vector<long>* states) const {
    user::RobotAnswer a;
    // The popup fills the answer with its item texts, the value returned through selected, and one
    // state per item; a null out-pointer is left unwritten.
    SendMessage(popup, user::kRobotQuery, user::RobotQuery::Items, reinterpret_cast<LPARAM>(&a));
    if (selected) *selected = a.value;
    if (states) *states = a.states;
    return a.items;
}

POINT MenuWindowTest::bar_item_centre(int index) const {
    user::Window* w = user::find_window(hwnd_);
    // The item rectangles are relative to the window, so the window's origin is added to give a
    // screen point; at() throws for an index past the last item.
    std::vector<RECT> r = user::bar_item_rects(*w);
    POINT o = user::window_origin(*w);
    const RECT& it = r.at(static_cast<std::size_t>(index));
    return {o.x + (it.left + it.right) / 2, o.y + (it.top + it.bottom) / 2};
}

}  // namespace menutest
