/*
 * Answers text requests of the form "VERB WINDOW [ARGUMENTS]": it parses out a decimal handle,
 * checks that the window exists, then acts by verb through Robot lookups, queued input or direct
 * window questions. Each answer is a string: empty after an action, the data for a question, or a
 * message starting with "error: ". Input verbs only queue events; they do not wait for the program
 * to handle them.
 */
#include "platform/user/robot/robot_requests.h"

#include <charconv>
#include <optional>

#include "platform/user/message_queue.h"
#include "platform/user/robot_query.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "platform/user/window_table.h"

namespace user {

namespace {

// "VERB H[ REST]" taken apart; nothing when H is not a decimal handle.
struct Parsed {
    std::string_view verb;
    HWND hwnd = 0;
    std::string_view rest;
};

// Needs a blank after the verb, then a decimal handle of at most 0xFFFF followed by nothing or one
// blank: "click 42 10 20" gives verb "click", handle 42 and rest "10 20", while "text 42x" and a
// bare "text" are refused.
std::optional<Parsed> parse(std::string_view request) {
    Parsed p;
    auto blank = request.find(' ');
    p.verb = request.substr(0, blank);
    if (blank == std::string_view::npos) return std::nullopt;
    std::string_view after = request.substr(blank + 1);
    unsigned number = 0;
    auto [end, ec] = std::from_chars(after.data(), after.data() + after.size(), number);
    // from_chars for an unsigned number takes no sign or leading blank, so "-1" and " 42" are
    // refused.
    if (ec != std::errc() || end == after.data() || number > 0xFFFF) return std::nullopt;
    p.hwnd = static_cast<HWND>(number);
    after.remove_prefix(static_cast<std::size_t>(end - after.data()));
    if (!after.empty() && after.front() != ' ') return std::nullopt;
    if (!after.empty()) after.remove_prefix(1);
    p.rest = after;
    return p;
}

// The text as the robot types it: a line break ("\r\n", "\n" or "\r") becomes
// one "\r" (Enter); nothing when the text holds a control character that no
// key types (only Tab and line breaks are typed).
std::optional<std::string> typeable(std::string_view text, std::string& error) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c == '\r' || c == '\n') {
            // "\r\n" counts as one break, so "a\r\nb" and "a\nb" both become "a\rb".
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += '\r';
        } else if (c == '\t' || (c >= 0x20 && c != 0x7F)) {
            out += static_cast<char>(c);
        } else {
            static const char hex[] = "0123456789ABCDEF";
            // A byte 0x1B at index 3 gives "cannot type the control character 0x1B at 3".
            error = std::string("cannot type the control character 0x") + hex[c >> 4] +
                    hex[c & 15] + " at " + std::to_string(i);
            return std::nullopt;
        }
    }
    return out;
}

// Always lists enabled, visible and focused as 0 or 1, then checked and selection only when the
// window answers them, then one "item" line per listed item; the grayed, disabled and checked
// flags appear only for items that have a state entry.
std::string state(Robot& robot, HWND hwnd) {
    std::string out = "enabled=" + std::to_string(robot.enabled(hwnd)) +
                      " visible=" + std::to_string(robot.visible(hwnd)) +
                      " focused=" + std::to_string(robot.focused(hwnd));
    if (auto checked = robot.checked(hwnd)) out += " checked=" + std::to_string(*checked);
    if (auto sel = robot.selection(hwnd)) {
        out += " selection=" + std::to_string(sel->first) + "," + std::to_string(sel->second);
    }
    if (auto list = robot.query(hwnd, RobotQuery::Items)) {
        for (std::size_t i = 0; i < list->items.size(); ++i) {
            out += "\nitem ";
            if (i < list->states.size()) {
                long flags = list->states[i];
                out += "grayed=" + std::to_string((flags & MF_GRAYED) != 0) +
                       " disabled=" + std::to_string((flags & MF_DISABLED) != 0) +
                       " checked=" + std::to_string((flags & MF_CHECKED) != 0) + " ";
            }
            out += list->items[i];
        }
    }
    return out;
}

// "window L T R B client L T R B": both rectangles on the screen.
std::string rectangles(HWND hwnd) {
    RECT w, c;
    GetWindowRect(hwnd, &w);
    GetClientRect(hwnd, &c);
    // The client origin goes to screen coordinates and the client size is added: a 100x50 client
    // at screen (10, 30) gives "client 10 30 110 80".
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    auto four = [](long l, long t, long r, long b) {
        return std::to_string(l) + " " + std::to_string(t) + " " + std::to_string(r) + " " +
               std::to_string(b);
    };
    return "window " + four(w.left, w.top, w.right, w.bottom) + " client " +
           four(origin.x, origin.y, origin.x + c.right, origin.y + c.bottom);
}

// "vert POS MIN MAX horz POS MIN MAX": the window's own scroll bars.
std::string scroll_bars(HWND hwnd) {
    std::string out;
    // Vertical comes first; the blank before "horz" joins the two parts.
    for (int bar : {SB_VERT, SB_HORZ}) {
        int low = 0, high = 0;
        GetScrollRange(hwnd, bar, &low, &high);
        out += std::string(bar == SB_VERT ? "vert " : " horz ") +
               std::to_string(GetScrollPos(hwnd, bar)) + " " + std::to_string(low) + " " +
               std::to_string(high);
    }
    return out;
}

}  // namespace

std::string answer_robot_request(Robot& robot, std::string_view request) {
    auto parsed = parse(request);
    if (!parsed) return "error: bad robot request (VERB WINDOW [ARGUMENTS])";
    const auto [verb, hwnd, rest] = *parsed;
    // The handle is checked before the verb, so even an unknown verb on a missing window reports
    // the window.
    if (find_window(hwnd) == nullptr) return "error: no window " + std::to_string(hwnd);
    if (verb == "text") return robot.text(hwnd);
    if (verb == "children") {
        std::string out;
        // Every descendant, depth-first, one line each: handle, class name or "?", and the quoted
        // text.
        for (HWND child : robot.find_all(Robot::Match{"", "", hwnd})) {
            Window* w = find_window(child);
            if (!w) continue;
            out += (out.empty() ? "" : "\n") + std::to_string(child) + " " +
                   (w->cls ? w->cls->name() : std::string("?")) + " \"" + robot.text(child) + "\"";
        }
        return out;
    }
    if (verb == "control") {
        // The whole rest, blanks included, is the control's text.
        HWND control = robot.find_control(hwnd, rest);
        return control ? std::to_string(control) : "error: no control " + std::string(rest);
    }
    if (verb == "state") return state(robot, hwnd);
    if (verb == "type") {
        std::string error;
        auto text = typeable(rest, error);
        if (!text) return "error: " + error;
        // Only queued; the program sees it when it next dispatches.
        robot.type(*text);
        return "";
    }
    if (verb == "key") {
        return robot.press(rest) ? "" : "error: unknown key " + std::string(rest);
    }
    if (verb == "click" || verb == "dblclick") {
        std::optional<POINT> at;
        // Without coordinates the click lands at the client centre; otherwise exactly "X Y" in
        // client coordinates, such as "5 7", and "5" or "5 7 9" are refused.
        if (!rest.empty()) {
            int x = 0, y = 0;
            const char* end = rest.data() + rest.size();
            auto [mid, ex] = std::from_chars(rest.data(), end, x);
            if (ex == std::errc() && mid != end && *mid == ' ') {
                auto [last, ey] = std::from_chars(mid + 1, end, y);
                if (ey == std::errc() && last == end) at = POINT{x, y};
            }
            if (!at) return "error: bad point " + std::string(rest) + " (X Y)";
        }
        if (verb == "click") {
            robot.click(hwnd, at);
        } else {
            robot.double_click(hwnd, at);
        }
        return "";
    }
    if (verb == "rect") return rectangles(hwnd);
    if (verb == "scroll") return scroll_bars(hwnd);
    if (verb == "placement") {
        // Minimized is tested before maximized.
        return std::string(IsIconic(hwnd)   ? "minimized"
                           : IsZoomed(hwnd) ? "maximized"
                                            : "normal") +
               " active=" + std::to_string(GetActiveWindow()) +
               " focus=" + std::to_string(GetFocus());
    }
    // Reports the queue's state without dispatching anything.
    if (verb == "idle") return MessageQueue::instance().idle() ? "idle" : "busy";
    if (verb == "screenshot") {
        // The whole rest is taken as the PNG path.
        std::string error = robot.save_screenshot(hwnd, std::string(rest));
        return error.empty() ? "" : "error: " + error;
    }
    return "error: unknown robot request " + std::string(verb);
}

}  // namespace user
