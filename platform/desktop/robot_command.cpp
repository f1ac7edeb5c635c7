/*
 * Turns the robot tool's words into actions on a desktop through a Client. The helpers window,
 * message and value resolve textual arguments into handles, message numbers and parameter values,
 * some of them by asking the desktop (find_window, register_message, add_atom). run checks the
 * word count and the connection, then dispatches on the command name. Some commands the client
 * answers directly, exec goes through ProgramStarter, and the rest become text requests to the
 * robot of the program owning the window. The polling commands ask every 10 ms for at most 1000
 * tries.
 */
#include "platform/desktop/robot_command.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iomanip>
#include <ostream>
#include <thread>

#include "platform/desktop/client.h"
#include "platform/desktop/program_starter.h"

namespace desktop {

namespace {

// A decimal, 0x hexadecimal or 0 octal number of at most 32 bits, or nullopt.
std::optional<std::uint32_t> number(const std::string& text) {
    // strtoull would read an empty string as 0, so it is refused first.
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    // Base 0 chooses the radix from the prefix: "0x10" is 16, "010" is 8, "10" is 10.
    unsigned long long v = std::strtoull(text.c_str(), &end, 0);
    // Trailing characters ("12a") are refused. A leading minus is refused explicitly because
    // strtoull accepts it and wraps the value.
    if (*end != '\0' || text[0] == '-' || v > 0xFFFFFFFFull) return std::nullopt;
    return static_cast<std::uint32_t>(v);
}

// words[from...] joined by blanks.
std::string join(const std::vector<std::string>& words, std::size_t from) {
    // From {"a","b","c"} and from 1 this gives "b c"; a start past the end gives "".
    std::string out;
    for (std::size_t i = from; i < words.size(); ++i)
        out += (i > from ? " " : "") + words[i];
    return out;
}

}  // namespace

// "@Edit/My file" asks for class "Edit" and title "My file", "@/Title" asks for any class, and
// "@Edit" asks for any title; any other text must be a number that fits in 16 bits.
std::optional<std::uint16_t> RobotCommand::window(const std::string& text, Client& client) {
    if (!text.empty() && text[0] == '@') {
        std::string wanted = text.substr(1);
        auto slash = wanted.find('/');
        std::optional<std::string> cls = wanted.substr(0, slash), title;
        if (slash != std::string::npos) title = wanted.substr(slash + 1);
        // An empty class is passed as nullopt, the same as "-" for the find command.
        if (cls->empty()) cls.reset();
        std::uint16_t hwnd = client.find_window(cls, title);
        if (hwnd == 0) return std::nullopt;
        return hwnd;
    }
    auto n = number(text);
    if (!n || *n > 0xFFFF) return std::nullopt;
    return static_cast<std::uint16_t>(*n);
}

std::optional<std::uint16_t> RobotCommand::message(const std::string& text, Client& client) {
    struct Known {
        const char* name;
        std::uint16_t number;
    };
    static const Known known[] = {{"WM_CLOSE", 0x0010},
                                  {"WM_QUIT", 0x0012},
                                  {"WM_COMMAND", 0x0111},
                                  {"WM_TIMER", 0x0113},
                                  {"WM_USER", 0x0400}};
    // Numbers are tried first, then the table, and then any other text is registered as a message
    // name, so a misspelt WM_ name gets a fresh registered number rather than an error.
    if (auto n = number(text)) {
        if (*n > 0xFFFF) return std::nullopt;
        return static_cast<std::uint16_t>(*n);
    }
    for (const auto& k : known) {
        if (text == k.name) return k.number;
    }
    std::uint16_t registered = client.register_message(text);
    // 0 from register_message means it failed.
    if (registered == 0) return std::nullopt;
    return registered;
}

std::optional<std::uint32_t> RobotCommand::value(const std::string& text, Client& client) {
    // Two words: the high word after the last comma (an atom's text may
    // hold commas of its own).
    auto comma = text.rfind(',');
    if (comma != std::string::npos) {
        std::string high_text = text.substr(comma + 1);
        if (high_text.rfind("atom:", 0) != 0) {
            auto low = value(text.substr(0, comma), client);
            auto high = value(high_text, client);
            if (low && high && *low <= 0xFFFF && *high <= 0xFFFF) return *low | (*high << 16);
        }
    }
    if (text.rfind("atom:", 0) == 0) {
        // The text after "atom:" (five characters) becomes the atom; 0 from add_atom is a failure.
        std::uint16_t atom = client.add_atom(text.substr(5));
        if (atom == 0) return std::nullopt;
        return atom;
    }
    // A window parameter resolves to its handle, and an absent window gives nullopt.
    if (!text.empty() && text[0] == '@') return window(text, client);
    return number(text);
}

int RobotCommand::run(const std::vector<std::string>& args, Client& client, std::ostream& out,
                      std::ostream& err) {
    if (args.empty()) {
        err << "kyrobot: no command (list, find, text, register, post, send, robot, ...)\n";
        return 2;
    }
    // Every command needs the desktop, so a missing connection fails before dispatch.
    if (!client.connected()) {
        err << "kyrobot: no desktop: " << client.error() << "\n";
        return 1;
    }
    const std::string& command = args[0];
    // `count` includes the command word itself.
    auto need = [&](std::size_t count, const char* usage) {
        if (args.size() >= count) return true;
        err << "kyrobot: usage: " << usage << "\n";
        return false;
    };
    auto target = [&](const std::string& text) {
        auto hwnd = window(text, client);
        if (!hwnd) err << "kyrobot: no window " << text << "\n";
        return hwnd;
    };

    if (command == "list") {
        for (const auto& w : client.list_windows()) {
            // One line per window, for example 0x002a 1234 Edit "Notes". std::hex and the fill
            // character persist on the stream, so both are reset after the handle.
            out << "0x" << std::hex << std::setw(4) << std::setfill('0') << w.hwnd << std::dec
                << std::setfill(' ') << " " << w.pid << " " << w.class_name << " \"" << w.title
                << "\"\n";
        }
        return 0;
    }
    if (command == "find") {
        if (!need(2, "find CLASS [TITLE]")) return 2;
        std::optional<std::string> cls, title;
        if (args[1] != "-") cls = args[1];
        // The title is every remaining word joined, so "find Edit My file" asks for the title "My
        // file".
        if (args.size() > 2 && args[2] != "-") title = join(args, 2);
        std::uint16_t hwnd = client.find_window(cls, title);
        if (hwnd == 0) return 1;
        out << hwnd << "\n";
        return 0;
    }
    if (command == "wait") {
        if (!need(2, "wait CLASS [TITLE]")) return 2;
        std::optional<std::string> cls, title;
        if (args[1] != "-") cls = args[1];
        if (args.size() > 2 && args[2] != "-") title = join(args, 2);
        // 1000 tries at 10 ms gives about ten seconds, plus the time of each lookup.
        for (int tries = 0; tries < 1000; ++tries) {
            if (std::uint16_t hwnd = client.find_window(cls, title)) {
                out << hwnd << "\n";
                return 0;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        err << "kyrobot: no such window came\n";
        return 1;
    }
    if (command == "gone") {
        if (!need(2, "gone WINDOW")) return 2;
        auto hwnd = window(args[1], client);
        // A WINDOW that does not resolve at all counts as gone, and the command answers 0.
        for (int tries = 0; hwnd && tries < 1000 && client.window_info(*hwnd); ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (hwnd && client.window_info(*hwnd)) {
            err << "kyrobot: the window is still there\n";
            return 1;
        }
        return 0;
    }
    if (command == "exec") {
        if (!need(2, "exec COMMAND-LINE [SHOW]")) return 2;
        int show = 1;
        // A SHOW that is not a number falls back to 1.
        if (args.size() > 2) show = static_cast<int>(number(args[2]).value_or(1));
        // The started program gets /dev/null for its standard streams, so
        // that it does not hold the tool's output open after the tool ends.
        out.flush();
        err.flush();
        int saved[3];
        int null_fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        for (int fd = 0; fd < 3; ++fd) {
            // Each stream is saved on a close-on-exec descriptor of at least 3 before being
            // replaced. If /dev/null cannot be opened, the streams stay as they are.
            saved[fd] = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
            if (null_fd >= 0) ::dup2(null_fd, fd);
        }
        // ProgramStarter closes only descriptors from 3 up, so the child gets the /dev/null
        // streams.
        unsigned result = ProgramStarter::start(args[1], show);
        for (int fd = 0; fd < 3; ++fd) {
            if (saved[fd] >= 0) {
                ::dup2(saved[fd], fd);
                ::close(saved[fd]);
            }
        }
        if (null_fd >= 0) ::close(null_fd);
        out << result << "\n";
        // Above 32 is success, as with WinExec.
        return result > 32 ? 0 : 1;
    }
    if (command == "register") {
        if (!need(2, "register NAME")) return 2;
        std::uint16_t n = client.register_message(args[1]);
        if (n == 0) return 1;
        out << n << "\n";
        return 0;
    }
    if (command == "post" || command == "send") {
        if (!need(3, "post|send WINDOW MESSAGE [WPARAM [LPARAM]]")) return 2;
        auto hwnd = target(args[1]);
        if (!hwnd) return 1;
        auto msg = message(args[2], client);
        // Both parameters default to 0. wParam is limited to 16 bits, so "post 42 WM_COMMAND 1,2"
        // (wParam 0x20001) is refused, while lParam may use all 32.
        std::optional<std::uint32_t> wp = 0, lp = 0;
        if (args.size() > 3) wp = value(args[3], client);
        if (args.size() > 4) lp = value(args[4], client);
        if (!msg || !wp || !lp || *wp > 0xFFFF) {
            err << "kyrobot: bad message or parameter\n";
            return 2;
        }
        if (command == "post")
            return client.post(*hwnd, *msg, static_cast<std::uint16_t>(*wp), *lp) ? 0 : 1;
        // send prints the receiver's result. post answers only through the exit status.
        out << client.send(*hwnd, *msg, static_cast<std::uint16_t>(*wp), *lp) << "\n";
        return 0;
    }
    if (command == "text") {
        if (!need(2, "text WINDOW")) return 2;
        auto hwnd = target(args[1]);
        if (!hwnd) return 1;
        auto info = client.window_info(*hwnd);
        if (!info) {
            err << "kyrobot: no window " << args[1] << "\n";
            return 1;
        }
        // A title the window published in the directory is printed without asking its program.
        // Otherwise the program's robot is asked for "text <handle>".
        if (info->published) {
            out << info->title << "\n";
            return 0;
        }
        auto reply = client.robot(*hwnd, "text " + std::to_string(*hwnd));
        if (!reply) return 1;
        out << *reply << "\n";
        return 0;
    }
    static const char* const forwarded[] = {
        "robot", "type",     "key",     "click",      "dblclick", "idle",     "state",
        "rect",  "children", "control", "screenshot", "scroll",   "placement"};
    for (const char* name : forwarded) {
        if (command != name) continue;
        if (!need(2, "COMMAND WINDOW ARGS...")) return 2;
        auto hwnd = target(args[1]);
        if (!hwnd) return 1;
        // For "robot" the handle only selects the program, and the request is the rest of the
        // words. For the other commands the handle is put back in decimal, so "click @Edit 10 20"
        // sends "click 42 10 20" when @Edit resolves to 42.
        std::string request = command == "robot" ? join(args, 2)
                                                 : command + " " + std::to_string(*hwnd) +
                                                       (args.size() > 2 ? " " + join(args, 2) : "");
        auto reply = client.robot(*hwnd, request);
        // Waiting for idle: ask again until the program has nothing left to do.
        for (int tries = 0; command == "idle" && reply && *reply == "busy" && tries < 1000;
             ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            reply = client.robot(*hwnd, request);
        }
        if (!reply) {
            err << "kyrobot: the program of window " << args[1] << " does not answer\n";
            return 1;
        }
        if (!reply->empty()) out << *reply << "\n";
        // An empty reply prints nothing. A reply beginning "error" makes the status 1.
        return reply->rfind("error", 0) == 0 ? 1 : 0;
    }
    // An unknown command is a bad command line, like a missing argument.
    err << "kyrobot: unknown command " << command << "\n";
    return 2;
}

}  // namespace desktop
