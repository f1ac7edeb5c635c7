// A private desktop for whole-system runs: its own folders (Windows directory,
// HOME, TMPDIR, runtime folder), headless screens, the DBA on PATH, and the
// real programs started as separate processes and driven from outside with
// kyrobot, as a person would.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/robot_script_process.h"

class DesktopSession {
public:
    // What a finished program left: its exit status (-1 when it could not be
    // started or did not end in time) and its standard output.
    struct Result {
        int status = -1;
        std::string out;
        long micros = -1;  // a robot command's own time, when run by a script
    };

    // Takes the build folder holding ky/ky, dba/app/dba and
    // tools/kyrobot/kyrobot. Makes the private folders; ok() says whether it
    // could.
    explicit DesktopSession(std::string build_dir);
    // Kills KY and every DBA and help viewer of this desktop still running, then removes the
    // folders.
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // Shows the programs started from now on on that X display (":N") through
    // the desktop screen instead of no screen.
    void show_on_display(const std::string& display) { display_ = display; }
    // An environment entry ("NAME=VALUE") for the programs started from now on.
    void add_environment(const std::string& entry) { extra_environment_.push_back(entry); }
    // KY starts in that folder (the test's own by default).
    void set_ky_folder(const std::string& folder) { ky_folder_ = folder; }

    bool ok() const { return !root_.empty(); }
    const std::string& root() const { return root_; }
    const std::string& windir() const { return windir_; }
    std::string program(const std::string& relative) const { return build_ + "/" + relative; }

    // Runs a program of the build (relative path) with the session's
    // environment and waits for it, at most `seconds`; stdin_text is its input.
    Result run(const std::string& relative, const std::vector<std::string>& args,
               const std::string& stdin_text = "", int seconds = 10) const;
    // Runs "kyrobot --desktop NAME ARGS...", bounded to a few seconds.
    Result robot(const std::vector<std::string>& args) const;
    // From now on robot() hands its commands to one "kyrobot script" process
    // (status 0 done, 1 failed) instead of a process per command.
    void use_robot_script() { scripted_ = true; }

    // Starts KY (without waiting); answers false when it could not be started.
    bool start_ky();
    pid_t ky_pid() const { return ky_; }
    // True while KY's process has not ended.
    bool ky_running();
    // The published windows of that class, each as its handle and its
    // process (none when the desktop cannot be asked).
    std::vector<std::pair<std::string, long>> windows_of(const std::string& window_class) const;
    // The processes of the published windows of that class.
    std::vector<pid_t> pids_of(const std::string& window_class) const;
    // True once a window of that class is on the desktop (`limit` at most).
    bool showing(const std::string& window_class,
                 std::chrono::milliseconds limit = std::chrono::seconds(8)) const;
    // The texts of the first message box once one shows (one per line), then
    // dismisses it with Enter; "(no message)" when none shows.
    std::string dismiss_message_box() const;

    // Asks `done` every `step` until it answers true or `limit` has passed;
    // answers its last answer.
    static bool wait_until(const std::function<bool()>& done,
                           std::chrono::milliseconds limit = std::chrono::seconds(5),
                           std::chrono::milliseconds step = std::chrono::milliseconds(50));

    // The environment the programs of this session get ("NAME=VALUE" entries).
    std::vector<std::string> environment() const;

private:
    std::string build_;
    std::string root_;
    std::string windir_;
    std::string desktop_;
    std::string display_;
    std::string ky_folder_;
    std::vector<std::string> extra_environment_;
    pid_t ky_ = -1;
    bool scripted_ = false;
    mutable std::unique_ptr<RobotScriptProcess> script_;
};

// One descendant as "kyrobot children" reports it: handle, class, text.
struct Child {
    std::string handle, cls, text;
};

// The lines of "kyrobot children", each "HANDLE CLASS "TEXT"".
std::vector<Child> parse_children(const std::string& out);
