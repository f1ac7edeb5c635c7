// Joins this program's window manager to the shared desktop of programs
// (platform/desktop): desktop-unique window handles, the directory of
// top-level windows, messages to and from other programs, and the robot's
// requests from outside.
#include <cstring>
#include <sstream>
#include <string>

#include "platform/desktop/client.h"
#include "platform/desktop/pointer_messages.h"
#include "platform/user/desktop_seam.h"
#include "platform/user/message_queue.h"
#include "platform/user/messaging.h"
#include "platform/user/robot/robot.h"
#include "platform/user/window_table.h"

namespace user {

namespace {

desktop::Client& desk() {
    return desktop::Client::get();
}

// Watches the desktop's descriptor from the message loop's wait. A test
// process on a desktop of its own watches only once it has reached for
// another program, so that a test that waits for nothing is still told so.
void watch_desktop() {
    static bool watching = false;
    if (watching || !desk().connected()) return;
    watching = true;
    add_wait_source(desk().event_fd(), [] { desk().drain(); });
}

// Handles for when the desktop has gone: numbers from the top, which the
// desktop never reaches in practice.
HWND fallback_handle() {
    static HWND next = 0xFFF0;
    next = static_cast<HWND>(next <= 0xC000 ? 0xFFF0 : next - 2);
    return next;
}

std::uint32_t low32(LPARAM lp) {
    return static_cast<std::uint32_t>(lp);
}

LPARAM widen(std::uint32_t lp) {
    return static_cast<LPARAM>(lp);
}

// WM_GETTEXT and WM_GETTEXTLENGTH for another program's window, answered
// from the desktop's directory.
bool remote_text(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
    auto info = desk().window_info(hwnd);
    std::string title = info ? info->title : std::string();
    if (msg == WM_GETTEXTLENGTH) {
        *result = static_cast<LRESULT>(title.size());
        return info.has_value();
    }
    auto* buffer = reinterpret_cast<char*>(lp);
    if (!buffer || wp == 0) return info.has_value();
    std::size_t n = std::min<std::size_t>(title.size(), wp - 1u);
    std::memcpy(buffer, title.data(), n);
    buffer[n] = '\0';
    *result = static_cast<LRESULT>(n);
    return info.has_value();
}

// A robot request from outside (kyrobot), carried out by the program's own
// robot: "text H", "state H", "type H TEXT", "key H COMBO", "click H [X Y]",
// "dblclick H [X Y]", "idle H" (answers "idle" or "busy") and
// "screenshot H PATH". Input goes into the queue as a person makes it; the
// program handles it once the request has been answered.
std::string robot_request(std::uint16_t, const std::string& request) {
    static Robot* robot = new Robot();  // kept for the program's life
    std::istringstream in(request);
    std::string verb;
    unsigned number = 0;
    in >> verb >> number;
    auto hwnd = static_cast<HWND>(number);
    std::string rest;
    std::getline(in >> std::ws, rest);
    if (find_window(hwnd) == nullptr) return "error: no window " + std::to_string(number);
    if (verb == "text") return robot->text(hwnd);
    if (verb == "state") {
        std::string out = "enabled=" + std::to_string(robot->enabled(hwnd)) +
                          " visible=" + std::to_string(robot->visible(hwnd)) +
                          " focused=" + std::to_string(robot->focused(hwnd));
        if (auto checked = robot->checked(hwnd)) out += " checked=" + std::to_string(*checked);
        if (auto sel = robot->selection(hwnd)) {
            out += " selection=" + std::to_string(sel->first) + "," + std::to_string(sel->second);
        }
        if (auto items = robot->items(hwnd)) {
            for (const auto& item : *items)
                out += "\nitem " + item;
        }
        return out;
    }
    if (verb == "type") {
        robot->type(rest);
        return "";
    }
    if (verb == "key") return robot->press(rest) ? "" : "error: unknown key " + rest;
    if (verb == "click" || verb == "dblclick") {
        std::optional<POINT> at;
        int x = 0, y = 0;
        std::istringstream coords(rest);
        if (coords >> x >> y) at = POINT{x, y};
        if (verb == "click") {
            robot->click(hwnd, at);
        } else {
            robot->double_click(hwnd, at);
        }
        return "";
    }
    if (verb == "idle") return MessageQueue::instance().idle() ? "idle" : "busy";
    if (verb == "screenshot") {
        std::string error = robot->save_screenshot(hwnd, rest);
        return error.empty() ? "" : "error: " + error;
    }
    return "error: unknown robot request " + verb;
}

}  // namespace

DesktopSeam desktop_link_seam() {
    DesktopSeam seam;
    if (!desk().connected()) return seam;
    if (!desk().options().private_test_desktop) watch_desktop();

    desk().set_post_handler([](std::uint16_t hwnd, std::uint16_t msg, std::uint16_t wp,
                               std::uint32_t lp) { post_local(hwnd, msg, wp, widen(lp)); });
    desk().set_send_handler(
        [](std::uint16_t hwnd, std::uint16_t msg, std::uint16_t wp, std::uint32_t lp) {
            return static_cast<std::uint32_t>(send(hwnd, msg, wp, widen(lp)));
        });
    desk().set_robot_handler(robot_request);

    seam.allocate_handle = [] {
        HWND h = desk().allocate_window();
        return h != 0 || desk().connected() ? h : fallback_handle();
    };
    seam.release_handle = [](HWND hwnd) { desk().release_window(hwnd); };
    seam.publish = [](HWND hwnd, const std::string& class_name, const std::string& title) {
        desk().publish_window(hwnd, class_name, title);
    };
    seam.post_remote = [](HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
        watch_desktop();
        if (desktop::carries_pointer(msg)) return false;
        return desk().post(hwnd, msg, wp, low32(lp));
    };
    seam.send_remote = [](HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
        watch_desktop();
        *result = 0;
        if (hwnd == HWND_BROADCAST) return false;
        if (msg == WM_GETTEXT || msg == WM_GETTEXTLENGTH)
            return remote_text(hwnd, msg, wp, lp, result);
        if (desktop::carries_pointer(msg)) return false;
        *result = static_cast<LRESULT>(desk().send(hwnd, msg, wp, low32(lp)));
        return true;
    };
    seam.find_remote = [](LPCSTR class_name, LPCSTR title) -> HWND {
        watch_desktop();
        if (class_name && IS_INTRESOURCE(class_name))
            return 0;  // class atoms are the program's own
        std::optional<std::string> by_class, by_title;
        if (class_name) by_class = class_name;
        if (title) by_title = title;
        return desk().find_window(by_class, by_title);
    };
    seam.is_remote = [](HWND hwnd) {
        watch_desktop();
        return desk().window_info(hwnd).has_value();
    };
    return seam;
}

}  // namespace user
