/*
 * Runs programs inside a private session folder under /tmp. The constructor claims a "KYS" folder
 * holding windows, home, tmp and run; environment() builds every child's environment from the
 * caller's with the session variables replaced, and run() starts a program under timeout with
 * piped input and output. robot() drives kyrobot, either one process per call or a long-lived
 * script process, and the window queries parse its "list" output. An empty root_ marks a failed
 * construction: start_ky refuses then and the destructor does nothing beyond dropping the script
 * process.
 */
#include "support/desktop_session.h"

#include "dba_exchange.h"
#include "kyx/help_engine.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

// Spawns argv with env; the child's stdin and stdout go to the given
// descriptors (-1: /dev/null), stderr stays the caller's. Answers the pid or -1.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, int in,
            int out, const std::string& folder = "") {
    std::vector<char*> a, e;
    for (const auto& s : argv)
        a.push_back(const_cast<char*>(s.c_str()));
    a.push_back(nullptr);
    for (const auto& s : env)
        e.push_back(const_cast<char*>(s.c_str()));
    e.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (in >= 0) {
        posix_spawn_file_actions_adddup2(&actions, in, 0);
    } else {
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    }
    if (out >= 0) {
        posix_spawn_file_actions_adddup2(&actions, out, 1);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    // The child changes to `folder` before exec; an empty folder keeps the caller's.
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = -1;
    // posix_spawnp lets a[0] be a bare name such as "timeout", looked up on PATH.
    int rc = posix_spawnp(&pid, a[0], &actions, nullptr, a.data(), e.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

bool make_private(const std::string& path) {
    // mkdir fails when the name exists, so success claims an unused name.
    return ::mkdir(path.c_str(), 0700) == 0;
}

}  // namespace

DesktopSession::DesktopSession(std::string build_dir) : build_(std::move(build_dir)) {
    // A name that is a DOS name as it stands ("KYS" and five hexadecimal
    // digits in capitals), as the private temporary folder of a user's own
    // session is: its programs resolve it without listing all of /tmp.
    std::string pattern;
    std::random_device random;
    for (int tries = 0; tries < 100 && pattern.empty(); ++tries) {
        char name[32];
        // 20 random bits give five hex digits: 0x3A7F2 gives "/tmp/KYS3A7F2".
        std::snprintf(name, sizeof name, "/tmp/KYS%05X", random() & 0xFFFFF);
        if (make_private(name)) pattern = name;
    }
    // When all 100 names were taken, root_ stays empty.
    if (pattern.empty()) return;
    windir_ = pattern + "/windows";
    for (const char* sub : {"/windows", "/home", "/tmp", "/run"}) {
        if (!make_private(pattern + sub)) {
            // Any subfolder failing removes the whole folder, leaving root_ empty.
            std::filesystem::remove_all(pattern);
            return;
        }
    }
    root_ = pattern;
    // The last five characters are the hex digits: pid 4242 and "/tmp/KYS3A7F2" give
    // "sys-4242-3A7F2".
    desktop_ = "sys-" + std::to_string(::getpid()) + "-" + root_.substr(root_.size() - 5);
}

DesktopSession::~DesktopSession() {
    script_.reset();
    if (root_.empty()) return;
    for (const char* cls : {DBA_CLASS, HELP_VIEWER_CLASS}) {
        // pids_of asks kyrobot for windows, so this runs while ky still lives and is killed only
        // afterwards.
        for (pid_t pid : pids_of(cls)) {
            if (pid > 0 && pid != ky_) ::kill(pid, SIGKILL);
        }
    }
    if (ky_ > 0) {
        ::kill(ky_, SIGKILL);
        ::waitpid(ky_, nullptr, 0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

std::vector<std::string> DesktopSession::environment() const {
    static const char* const replaced[] = {
        "KY_DESKTOP=",        "KY_WINDIR=",      "HOME=",    "TMPDIR=",  "XDG_RUNTIME_DIR=",
        "KY_SCREEN_BACKEND=", "PATH=",           "KY_TEST=", "DISPLAY=", "WAYLAND_DISPLAY=",
        "SDL_VIDEODRIVER=",   "SDL_AUDIODRIVER="};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        bool keep = true;
        for (const char* prefix : replaced)
            keep = keep && std::strncmp(*e, prefix, std::strlen(prefix)) != 0;
        if (keep) env.emplace_back(*e);
    }
    const char* path = std::getenv("PATH");
    // The build's dba and winhelp folders come first, so programs found there win over system
    // ones; an unset PATH falls back to /usr/bin:/bin.
    env.push_back("PATH=" + build_ + "/dba/app:" + build_ +
                  "/winhelp:" + (path ? path : "/usr/bin:/bin"));
    env.push_back("KY_DESKTOP=" + desktop_);
    env.push_back("KY_WINDIR=" + windir_);
    env.push_back("HOME=" + root_ + "/home");
    env.push_back("TMPDIR=" + root_ + "/tmp");
    env.push_back("XDG_RUNTIME_DIR=" + root_ + "/run");
    // With no display the programs use the headless backend; otherwise SDL draws on X11 at
    // display_.
    if (display_.empty()) {
        env.push_back("KY_SCREEN_BACKEND=headless");
    } else {
        env.push_back("KY_SCREEN_BACKEND=sdl");
        env.push_back("SDL_VIDEODRIVER=x11");
        env.push_back("SDL_AUDIODRIVER=dummy");  // no sound card: keep the beeps quiet
        env.push_back("DISPLAY=" + display_);
    }
    env.insert(env.end(), extra_environment_.begin(), extra_environment_.end());
    return env;
}

DesktopSession::Result DesktopSession::run(const std::string& relative,
                                           const std::vector<std::string>& args,
                                           const std::string& stdin_text, int seconds) const {
    // On pipe failure the Result is returned as constructed.
    Result result;
    // timeout(1) bounds the wait; -k kills a program that ignores SIGTERM.
    std::vector<std::string> argv = {"timeout", "-k", "1", std::to_string(seconds),
                                     program(relative)};
    argv.insert(argv.end(), args.begin(), args.end());
    int in[2], out[2];
    // O_CLOEXEC keeps the parent's ends out of the child, so the child sees end of input once
    // in[1] is closed here.
    if (::pipe2(in, O_CLOEXEC) != 0) return result;
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        return result;
    }
    pid_t pid = spawn(argv, environment(), in[0], out[1]);
    ::close(in[0]);
    ::close(out[1]);
    if (pid > 0 && !stdin_text.empty()) {
        ::signal(SIGPIPE, SIG_IGN);
        [[maybe_unused]] auto n = ::write(in[1], stdin_text.data(), stdin_text.size());
    }
    ::close(in[1]);
    char buffer[4096];
    ssize_t n;
    // Output is read to the end before waitpid, so a child filling the pipe never stalls.
    while ((n = ::read(out[0], buffer, sizeof buffer)) > 0)
        result.out.append(buffer, n);
    ::close(out[0]);
    if (pid <= 0) return result;
    int status = 0;
    if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        int code = WEXITSTATUS(status);
        // A child ended by a signal leaves status as constructed.
        result.status = code == 124 ? -1 : code;  // 124: timeout(1) stopped it
    }
    return result;
}

DesktopSession::Result DesktopSession::robot(const std::vector<std::string>& args) const {
    if (scripted_) {
        // A script process is started again when there is none or it has ended; each command gets
        // 15 s.
        if (!script_ || !script_->running())
            script_ = std::make_unique<RobotScriptProcess>(program("tools/kyrobot/kyrobot"),
                                                           environment());
        auto answer = script_->run(args, 15);
        return Result{answer.status, answer.out, answer.micros};
    }
    std::vector<std::string> all = {"--desktop", desktop_};
    all.insert(all.end(), args.begin(), args.end());
    // Without a script each call starts a fresh kyrobot on this desktop, bounded at 10 s.
    return run("tools/kyrobot/kyrobot", all, "", 10);
}

bool DesktopSession::start_ky() {
    // Refuses when the session folder was not made or ky is already started.
    if (root_.empty() || ky_ > 0) return false;
    ky_ = spawn({program("ky/ky")}, environment(), -1, -1, ky_folder_);
    return ky_ > 0;
}

bool DesktopSession::ky_running() {
    if (ky_ <= 0) return false;
    int status = 0;
    // A ky that has exited is reaped and forgotten, so start_ky can start it again.
    if (::waitpid(ky_, &status, WNOHANG) == ky_) {
        ky_ = -1;
        return false;
    }
    return true;
}

std::vector<std::pair<std::string, long>> DesktopSession::windows_of(
    const std::string& window_class) const {
    std::vector<std::pair<std::string, long>> found;
    auto listed = robot({"list"});
    // A failing "list" answers no windows.
    if (listed.status != 0) return found;
    std::istringstream lines(listed.out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string handle, cls;
        long pid = 0;
        // Each line is read as handle, process id and class; lines that do not parse, or name
        // another class, are skipped.
        if (fields >> handle >> pid >> cls && cls == window_class) found.emplace_back(handle, pid);
    }
    return found;
}

std::vector<pid_t> DesktopSession::pids_of(const std::string& window_class) const {
    std::vector<pid_t> pids;
    for (const auto& [handle, pid] : windows_of(window_class))
        pids.push_back(pid);
    return pids;
}

bool DesktopSession::showing(const std::string& window_class,
                             std::chrono::milliseconds limit) const {
    // Polls "find" until kyrobot exits with 0 or `limit` passes.
    return wait_until([&] { return robot({"find", window_class}).status == 0; }, limit);
}

std::string DesktopSession::dismiss_message_box() const {
    std::vector<std::pair<std::string, long>> boxes;
    // "#32770" is the window class of dialog boxes; none appearing within the default limit
    // answers "(no message)".
    if (!wait_until([&] {
            boxes = windows_of("#32770");
            return !boxes.empty();
        }))
        return "(no message)";
    std::string said;
    // The texts of the first box's children are collected one per line before Enter closes it.
    for (const Child& c : parse_children(robot({"children", boxes[0].first}).out))
        said += c.text + "\n";
    robot({"key", boxes[0].first, "Enter"});
    // The wait's result is not used; the text is answered either way.
    wait_until([&] { return windows_of("#32770").empty(); });
    return said;
}

bool DesktopSession::wait_until(const std::function<bool()>& done, std::chrono::milliseconds limit,
                                std::chrono::milliseconds step) {
    auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // done() is checked before the deadline, so a zero limit still checks once, and once more
        // after the last sleep.
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(step);
    }
}

std::vector<Child> parse_children(const std::string& out) {
    std::vector<Child> children;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        Child c;
        // Lines with fewer than two fields are skipped.
        if (!(fields >> c.handle >> c.cls)) continue;
        std::string rest;
        std::getline(fields >> std::ws, rest);
        // Surrounding quotes are stripped only when both are present: a line ending in "Disk full"
        // in quotes gives the text Disk full; a lone quote stays as it is.
        if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"')
            rest = rest.substr(1, rest.size() - 2);
        c.text = rest;
        children.push_back(c);
    }
    return children;
}
