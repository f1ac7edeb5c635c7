/*
 * Carries out the robot by pushing backend input events into the MessageQueue singleton and by
 * asking windows about themselves with kRobotQuery. Finding walks WindowTable's top-level list,
 * then each window's children depth-first. Scripted steps wait in steps_ and run one per call of
 * the idle hook the constructor installs; once steps_ is empty, the hook that was there before
 * takes over. wait_until blocks on the queue with steps_ set aside.
 */
#include "platform/user/robot/robot.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <map>

#include "platform/backend/headless_screen.h"
#include "platform/backend/screen.h"
#include "platform/gdi/png_file.h"
#include "platform/user/keyboard_layout.h"
#include "platform/user/message_queue.h"
#include "platform/user/window_class.h"
#include "platform/user/window_table.h"

namespace user {

namespace {

using Kind = backend::InputEvent::Kind;

// Drops each single '&' and turns '&&' into one '&': "Save &As" becomes "Save As" and "A&&B"
// becomes "A&B"; a trailing lone '&' is dropped.
std::string without_mnemonics(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&') {
            if (i + 1 < s.size() && s[i + 1] == '&') out += '&', ++i;
            continue;
        }
        out += s[i];
    }
    return out;
}

bool matches(HWND h, const Robot::Match& m) {
    Window* w = find_window(h);
    if (!w) return false;
    // An empty class or text in the Match skips that test; a window with no class never matches a
    // non-empty class name.
    if (!m.class_name.empty() && !(w->cls && same_name(w->cls->name(), m.class_name))) return false;
    if (!m.text.empty()) {
        char buf[1024];
        GetWindowText(h, buf, sizeof buf);
        if (without_mnemonics(buf) != without_mnemonics(m.text)) return false;
    }
    return true;
}

void collect(HWND h, const Robot::Match& m, std::vector<HWND>& out) {
    if (matches(h, m)) out.push_back(h);
    Window* w = find_window(h);
    if (!w) return;
    // Loops over a copy of the children, so changes to w->children during the recursion leave the
    // loop intact.
    std::vector<HWND> kids = w->children;
    for (HWND c : kids)
        collect(c, m, out);
}

// Upper-cases the name, then tries the table, then a single letter or digit as its own key code
// ("a" becomes 'A', 0x41), then F1 to F16 by number, so "f3" gives VK_F1 + 2.
std::optional<UINT> key_named(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    static const std::map<std::string, UINT> names = {
        {"ENTER", VK_RETURN}, {"RETURN", VK_RETURN}, {"ESC", VK_ESCAPE},      {"ESCAPE", VK_ESCAPE},
        {"TAB", VK_TAB},      {"SPACE", VK_SPACE},   {"BACKSPACE", VK_BACK},  {"BACK", VK_BACK},
        {"DEL", VK_DELETE},   {"DELETE", VK_DELETE}, {"INS", VK_INSERT},      {"INSERT", VK_INSERT},
        {"HOME", VK_HOME},    {"END", VK_END},       {"PGUP", VK_PRIOR},      {"PAGEUP", VK_PRIOR},
        {"PGDN", VK_NEXT},    {"PAGEDOWN", VK_NEXT}, {"UP", VK_UP},           {"DOWN", VK_DOWN},
        {"LEFT", VK_LEFT},    {"RIGHT", VK_RIGHT},   {"MINUS", VK_OEM_MINUS}, {"-", VK_OEM_MINUS},
        {"=", VK_OEM_PLUS},   {"PLUS", VK_OEM_PLUS}, {"F10", VK_F10},
    };
    auto it = names.find(name);
    if (it != names.end()) return it->second;
    if (name.size() == 1 &&
        ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9')))
        return static_cast<UINT>(name[0]);
    if (name.size() >= 2 && name[0] == 'F') {
        int n = std::atoi(name.c_str() + 1);
        if (n >= 1 && n <= 16) return static_cast<UINT>(VK_F1 + n - 1);
    }
    return std::nullopt;
}

}  // namespace

// Keeps the idle hook already installed, then installs one that runs one queued step per call and
// answers true; with no steps left it asks the kept hook, or answers false when there was none.
Robot::Robot() {
    previous_hook_ = MessageQueue::instance().idle_hook();
    MessageQueue::instance().set_idle_hook([this]() {
        if (steps_.empty()) return previous_hook_ ? previous_hook_() : false;
        // The step leaves the deque before it runs, so a step that queues more steps or enters a
        // nested loop that calls this hook again finds the deque consistent.
        auto step = std::move(steps_.front());
        steps_.pop_front();
        step();
        return true;
    });
}

// The hook put back may be the enclosing robot's, which is why robots must end in nested order.
Robot::~Robot() {
    MessageQueue::instance().set_idle_hook(previous_hook_);
}

HWND Robot::find(const Match& match) const {
    std::vector<HWND> all = find_all(match);
    return all.empty() ? 0 : all.front();
}

// With match.within set, only its descendants are searched (never the window itself), and an
// unknown handle gives an empty list.
std::vector<HWND> Robot::find_all(const Match& match) const {
    std::vector<HWND> out;
    if (match.within) {
        Window* w = user::find_window(match.within);
        if (!w) return out;
        std::vector<HWND> kids = w->children;
        for (HWND c : kids)
            collect(c, match, out);
        return out;
    }
    std::vector<HWND> tops = WindowTable::instance().top_level();
    for (HWND h : tops)
        collect(h, match, out);
    return out;
}

// Unlike find, only top-level windows are tested, never their children.
HWND Robot::find_window(std::string_view class_name, std::string_view title) const {
    for (HWND h : WindowTable::instance().top_level())
        if (matches(h, Match{std::string(class_name), std::string(title), 0})) return h;
    return 0;
}

HWND Robot::find_control(HWND parent, std::string_view text) const {
    return find(Match{"", std::string(text), parent});
}

std::optional<RobotAnswer> Robot::query(HWND hwnd, RobotQuery::Kind kind) const {
    RobotAnswer a;
    // The window fills `a` through the LPARAM pointer during the send; a 0 result is taken as no
    // answer.
    if (!SendMessage(hwnd, kRobotQuery, kind, reinterpret_cast<LPARAM>(&a))) return std::nullopt;
    return a;
}

std::string Robot::text(HWND hwnd) const {
    auto a = query(hwnd, RobotQuery::Text);
    return a ? a->text : std::string();
}

bool Robot::enabled(HWND hwnd) const {
    auto a = query(hwnd, RobotQuery::Enabled);
    return a && a->value != 0;
}

bool Robot::visible(HWND hwnd) const {
    auto a = query(hwnd, RobotQuery::Visible);
    return a && a->value != 0;
}

bool Robot::focused(HWND hwnd) const {
    auto a = query(hwnd, RobotQuery::Focused);
    return a && a->value != 0;
}

std::optional<int> Robot::checked(HWND hwnd) const {
    auto a = query(hwnd, RobotQuery::Checked);
    if (!a) return std::nullopt;
    return static_cast<int>(a->value);
}

std::optional<std::pair<long, long>> Robot::selection(HWND hwnd) const {
    auto a = query(hwnd, RobotQuery::Selection);
    if (!a) return std::nullopt;
    return std::make_pair(a->value, a->value2);
}

std::optional<std::vector<std::string>> Robot::items(HWND hwnd) const {
    auto a = query(hwnd, RobotQuery::Items);
    if (!a) return std::nullopt;
    return a->items;
}

void Robot::push_key(bool down, UINT vk) {
    backend::InputEvent e;
    e.kind = down ? Kind::KeyDown : Kind::KeyUp;
    e.vk = vk;
    MessageQueue::instance().push_input(e);
}

void Robot::push_mouse(int kind, POINT pt, int button) {
    backend::InputEvent e;
    // Kind 0 is a move, 1 a press, and any other value a release.
    e.kind = kind == 0 ? Kind::MouseMove : kind == 1 ? Kind::ButtonDown : Kind::ButtonUp;
    e.pt = pt;
    e.button = button;
    MessageQueue::instance().push_input(e);
}

void Robot::key_down(UINT vk) {
    push_key(true, vk);
}

void Robot::key_up(UINT vk) {
    push_key(false, vk);
}

// Modifiers go down in the order Ctrl, Alt, Shift and come up in reverse: Ctrl+Shift+A queues Ctrl
// down, Shift down, A down, A up, Shift up, Ctrl up.
void Robot::press(UINT vk, Mods mods) {
    if (mods.ctrl) key_down(VK_CONTROL);
    if (mods.alt) key_down(VK_MENU);
    if (mods.shift) key_down(VK_SHIFT);
    key_down(vk);
    key_up(vk);
    if (mods.shift) key_up(VK_SHIFT);
    if (mods.alt) key_up(VK_MENU);
    if (mods.ctrl) key_up(VK_CONTROL);
}

// Modifiers are split off at each '+' searched from index 1, so a leading '+' stays in the key
// name: "Ctrl+Shift+F4" takes CTRL, then SHIFT, leaving "F4". An unknown modifier or key answers
// false before anything is queued.
bool Robot::press(std::string_view combo) {
    Mods mods;
    std::string rest(combo);
    for (;;) {
        std::size_t plus = rest.find('+', 1);
        if (plus == std::string::npos) break;
        std::string mod = rest.substr(0, plus);
        std::transform(mod.begin(), mod.end(), mod.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        if (mod == "CTRL" || mod == "CONTROL")
            mods.ctrl = true;
        else if (mod == "SHIFT")
            mods.shift = true;
        else if (mod == "ALT")
            mods.alt = true;
        else
            return false;
        rest = rest.substr(plus + 1);
    }
    auto vk = key_named(rest);
    if (!vk) return false;
    press(*vk, mods);
    return true;
}

void Robot::type(std::string_view text) {
    for (char c : text) {
        // A character with a key on the layout becomes a key press, with Shift when needed; any
        // other is pushed as a bare Char event with no key down or up.
        auto stroke = key_for_char(static_cast<BYTE>(c));
        if (!stroke) {
            backend::InputEvent e;
            e.kind = Kind::Char;
            e.ch = static_cast<BYTE>(c);
            MessageQueue::instance().push_input(e);
            continue;
        }
        press(stroke->vk, Mods{stroke->shift, false, false});
    }
}

void Robot::move_to(POINT screen) {
    push_mouse(0, screen, 0);
}

void Robot::button_down(POINT screen, int button) {
    push_mouse(1, screen, button);
}

void Robot::button_up(POINT screen, int button) {
    push_mouse(2, screen, button);
}

void Robot::wheel(POINT screen, int delta) {
    backend::InputEvent e;
    e.kind = Kind::Wheel;
    e.pt = screen;
    e.wheel = delta;
    MessageQueue::instance().push_input(e);
}

void Robot::click(POINT screen, int button) {
    // Moves to the point first, then presses and releases there.
    push_mouse(0, screen, button);
    push_mouse(1, screen, button);
    push_mouse(2, screen, button);
}

namespace {
// With no client point the client centre is used: a 200x100 client area gives (100, 50) before
// conversion to screen coordinates.
POINT screen_point(HWND hwnd, std::optional<POINT> client) {
    RECT r;
    GetClientRect(hwnd, &r);
    POINT p = client ? *client : POINT{r.right / 2, r.bottom / 2};
    ClientToScreen(hwnd, &p);
    return p;
}
}  // namespace

void Robot::click(HWND hwnd, std::optional<POINT> client, int button) {
    click(screen_point(hwnd, client), button);
}

// A full click followed by a second press and release at the same point, always with the left
// button.
void Robot::double_click(POINT screen) {
    click(screen);
    push_mouse(1, screen, 0);
    push_mouse(2, screen, 0);
}

void Robot::double_click(HWND hwnd, std::optional<POINT> client) {
    double_click(screen_point(hwnd, client));
}

// Peeks before removing, so a timer met again stops the loop without being dispatched twice.
// WM_QUIT is posted again with its exit code (the low 16 bits of wParam, sign-extended) so the
// program's own loop still sees it.
void Robot::wait_idle() {
    MSG m;
    // A timer met a second time means only timers are left: the program is idle.
    std::vector<std::pair<HWND, WPARAM>> timers_seen;
    while (PeekMessage(&m, 0, 0, 0, PM_NOREMOVE)) {
        if (m.message == WM_TIMER) {
            auto key = std::make_pair(m.hwnd, m.wParam);
            if (std::find(timers_seen.begin(), timers_seen.end(), key) != timers_seen.end()) return;
            timers_seen.push_back(key);
        }
        // When the peeked message cannot be removed, the wait ends.
        if (!PeekMessage(&m, 0, 0, 0, PM_REMOVE)) return;
        if (m.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(static_cast<std::int16_t>(m.wParam)));
            return;
        }
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
}

// Each round dispatches what is ready, then asks `done` before the deadline, so a `done` that
// turns true right at the deadline still answers true. Only an idle queue makes it block.
bool Robot::wait_until(const std::function<bool()>& done, int max_ms) {
    using clock = std::chrono::steady_clock;
    auto deadline = clock::now() + std::chrono::milliseconds(max_ms);
    for (;;) {
        wait_idle();
        if (done()) return true;
        if (clock::now() >= deadline) return false;
        MessageQueue& q = MessageQueue::instance();
        if (q.idle()) {
            // Something must come from a timer or a wait source; don't run script steps here.
            auto hook_steps = std::move(steps_);
            steps_.clear();
            bool stalled = false;
            // The stall hook marks that the wait ended with nothing able to wake it; `done` then
            // gets a last check.
            q.set_stall_hook([&stalled] { stalled = true; });
            q.wait();
            q.set_stall_hook(nullptr);
            steps_ = std::move(hook_steps);
            if (stalled) return done();  // nothing can ever arrive
        }
    }
}

Robot& Robot::then(std::function<void()> step) {
    steps_.push_back(std::move(step));
    return *this;
}

gdi::Surface Robot::screenshot(HWND hwnd) const {
    RECT r;
    GetWindowRect(hwnd, &r);
    // Captures the window's screen rectangle, frame included.
    return backend::screen().capture({r.left, r.top, r.right, r.bottom});
}

gdi::Surface Robot::screenshot() const {
    backend::Screen& s = backend::screen();
    return s.capture({0, 0, s.width(), s.height()});
}

std::string Robot::save_screenshot(HWND hwnd, const std::string& path) const {
    // A null handle means the whole screen.
    return gdi::write_png(hwnd ? screenshot(hwnd) : screenshot(), path);
}

std::vector<UINT> Robot::beeps() const {
    // Only the headless screen records beeps; with any other screen the list is empty.
    auto* headless = dynamic_cast<backend::HeadlessScreen*>(&backend::screen());
    return headless ? headless->beeps() : std::vector<UINT>{};
}

}  // namespace user
