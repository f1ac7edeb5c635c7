// Joins this program's window manager to the shared desktop of programs
// (platform/desktop): desktop-unique window handles, the directory of
// top-level windows, messages to and from other programs, and the robot's
// requests from outside.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/client.h"
#include "platform/desktop/clipboard_file.h"
#include "platform/desktop/pointer_messages.h"
#include "platform/desktop/runtime_folder.h"
#include "platform/kernel/module/module_registry.h"
#include "platform/kernel/task.h"
#include "platform/user/clipboard/clipboard_link.h"
#include "platform/user/desktop_seam.h"
#include "platform/user/message_queue.h"
#include "platform/user/messaging.h"
#include "platform/user/proc_tokens.h"
#include "platform/user/robot/robot.h"
#include "platform/user/robot/robot_requests.h"
#include "platform/user/window_class.h"
#include "platform/user/window_table.h"

namespace user {

namespace {

// The program's connection to its desktop.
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
    add_wait_source(
        desk().event_fd(), [] { desk().drain(); }, [] { return desk().linger(); });
}

// Handles for when the desktop has gone: numbers from the top, which the
// desktop never reaches in practice.
HWND fallback_handle() {
    static HWND next = 0xFFF0;
    next = static_cast<HWND>(next <= 0xC000 ? 0xFFF0 : next - 2);
    return next;
}

// The part of an lParam that crosses to another program.
std::uint32_t low32(LPARAM lp) {
    return static_cast<std::uint32_t>(lp);
}

// An lParam from another program (zero-extended, as MAKELPARAM makes it).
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

// A robot request from outside (kyrobot), carried out by the program's own robot.
std::string robot_request(std::uint16_t, const std::string& request) {
    static Robot* robot = new Robot();  // kept for the program's life
    return answer_robot_request(*robot, request);
}

// The clipboard of the desktop: a file in the desktop's private folder that
// every program of the desktop writes when it changes its clipboard and reads
// when it opens or queries it. Empty hooks when the folder is unusable.
ClipboardSeam desktop_clipboard() {
    ClipboardSeam seam;
    std::string error;
    auto folder = desktop::RuntimeFolder::prepare(desk().options().desktop_name,
                                                  desk().options().runtime_base, error);
    if (!folder) return seam;
    auto file = std::make_shared<desktop::ClipboardFile>(*folder);
    seam.publish = [file](const ClipboardContents& contents) {
        desktop::ClipboardFile::Contents plain(contents.begin(), contents.end());
        file->write(plain);
    };
    seam.fetch = [file]() -> std::optional<ClipboardContents> {
        auto plain = file->read_if_newer();
        if (!plain) return std::nullopt;
        return ClipboardContents(plain->begin(), plain->end());
    };
    return seam;
}

constexpr char kFieldSeparator = '\x1f';

std::vector<std::string> split_fields(const std::string& text) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        auto end = text.find(kFieldSeparator, start);
        fields.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return fields;
        start = end + 1;
    }
}

}  // namespace

// A class is described to the desktop by its plain fields and its procedure's
// exported name: style, class and window extra bytes, icon, cursor,
// background, menu name, procedure.
void share_class(const WindowClass& cls) {
    if (cls.system() || !desk().connected()) return;
    const WNDCLASS& wc = cls.info();
    const kernel::Module* module = kernel::module_of_instance(wc.hInstance);
    if (!module) return;
    std::string proc = module->export_name(reinterpret_cast<FARPROC>(resolve_proc(wc.lpfnWndProc)));
    if (proc.empty()) return;  // only an exported procedure can serve another process
    std::string description;
    for (unsigned value : {unsigned{wc.style}, unsigned(wc.cbClsExtra), unsigned(wc.cbWndExtra),
                           unsigned{wc.hIcon}, unsigned{wc.hCursor}, unsigned{wc.hbrBackground}}) {
        description += std::to_string(value) + kFieldSeparator;
    }
    description += cls.menu_name() + kFieldSeparator + proc;
    desk().register_class(module->name(), cls.name(), description);
}

WindowClass* adopt_shared_class(const std::string& name, HINSTANCE instance) {
    if (name.empty() || name[0] == '#' || !desk().connected()) return nullptr;
    const kernel::Module* module = kernel::module_of_instance(instance);
    if (!module) return nullptr;
    auto description = desk().find_class(module->name(), name);
    if (!description) return nullptr;
    std::vector<std::string> f = split_fields(*description);
    if (f.size() != 8) return nullptr;
    auto proc = reinterpret_cast<WNDPROC>(module->find_export(f[7]));
    if (!proc) return nullptr;
    auto number = [](const std::string& text) {
        return static_cast<unsigned>(std::strtoul(text.c_str(), nullptr, 10));
    };
    if (instance == 0 && kernel::current_task()) instance = kernel::current_task()->instance();
    WNDCLASS wc{};
    wc.style = static_cast<UINT>(number(f[0]));
    wc.lpfnWndProc = proc;
    wc.cbClsExtra = static_cast<int>(number(f[1]));
    wc.cbWndExtra = static_cast<int>(number(f[2]));
    wc.hInstance = instance;
    wc.hIcon = static_cast<HICON>(number(f[3]));
    wc.hCursor = static_cast<HCURSOR>(number(f[4]));
    wc.hbrBackground = static_cast<HBRUSH>(number(f[5]));
    const std::string& menu = f[6];
    if (menu.size() > 1 && menu[0] == '#') {
        wc.lpszMenuName = MAKEINTRESOURCE(number(menu.substr(1)));
    } else if (!menu.empty()) {
        wc.lpszMenuName = menu.c_str();
    }
    wc.lpszClassName = name.c_str();
    return WindowTable::instance().add_class(wc, false);
}

DesktopSeam desktop_link_seam() {
    DesktopSeam seam;
    if (!desk().connected()) {
        join_clipboards({});
        return seam;
    }
    join_clipboards(desktop_clipboard());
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
    seam.post_from_thread = [](HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
        if (desktop::carries_pointer(msg) || hwnd == HWND_BROADCAST) return false;
        return desk().post(hwnd, msg, wp, low32(lp));
    };
    // Reading the directory waits for nothing: the desktop is not watched for it.
    seam.list_remote = [] {
        std::vector<HWND> windows;
        for (const auto& info : desk().list_windows()) {
            if (!find_window(info.hwnd)) windows.push_back(info.hwnd);
        }
        return windows;
    };
    seam.remote_class = [](HWND hwnd) {
        auto info = desk().window_info(hwnd);
        return info ? info->class_name : std::string();
    };
    return seam;
}

}  // namespace user
