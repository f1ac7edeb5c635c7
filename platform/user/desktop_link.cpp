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
#include "platform/user/messaging.h"
#include "platform/user/robot_query.h"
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

// A robot request from outside (kyrobot): "text HWND" and "state HWND" are
// answered from the window itself; the rest is for the robot of the window
// manager.
std::string robot_request(std::uint16_t, const std::string& request) {
    std::istringstream in(request);
    std::string verb;
    unsigned hwnd = 0;
    in >> verb >> hwnd;
    if (verb != "text" && verb != "state") return "error: unknown robot request " + verb;
    if (find_window(static_cast<HWND>(hwnd)) == nullptr)
        return "error: no window " + std::to_string(hwnd);
    auto ask = [&](RobotQuery::Kind kind, RobotAnswer& answer) {
        return send(static_cast<HWND>(hwnd), kRobotQuery, kind,
                    reinterpret_cast<LPARAM>(&answer)) != 0;
    };
    RobotAnswer answer;
    if (verb == "text") {
        ask(RobotQuery::Text, answer);
        return answer.text;
    }
    std::string out;
    const std::pair<RobotQuery::Kind, const char*> kinds[] = {{RobotQuery::Enabled, "enabled"},
                                                              {RobotQuery::Visible, "visible"},
                                                              {RobotQuery::Focused, "focused"},
                                                              {RobotQuery::Checked, "checked"}};
    for (const auto& [kind, name] : kinds) {
        RobotAnswer a;
        if (ask(kind, a))
            out += std::string(out.empty() ? "" : " ") + name + "=" + std::to_string(a.value);
    }
    return out;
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
