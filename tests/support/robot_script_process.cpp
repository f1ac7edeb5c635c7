/*
 * Spawns the tool in script mode with pipes for its standard input and output, writes one quoted
 * line per command, and reads output until a line starting "ok " or "failed " closes that command.
 * pid_, in_ and out_ are set only after a spawn that worked. stop() kills and reaps the child and
 * clears pid_, after which run answers -1 at once and the destructor does nothing. pending_ keeps
 * output read past one answer for the next run.
 */
#include "support/robot_script_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

RobotScriptProcess::RobotScriptProcess(const std::string& robot,
                                       const std::vector<std::string>& env) {
    int in[2], out[2];
    // Close-on-exec keeps these ends out of the child except where dup2 places them on descriptors
    // 0 and 1.
    if (::pipe2(in, O_CLOEXEC) != 0) return;
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        return;
    }
    std::vector<char*> argv = {const_cast<char*>(robot.c_str()), const_cast<char*>("script"),
                               nullptr};
    std::vector<char*> envp;
    for (const auto& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    pid_t pid = -1;
    // argv[0] is used as a path with no PATH search, and the child's environment is exactly env.
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    if (rc != 0) {
        ::close(in[1]);
        ::close(out[0]);
        return;
    }
    ::signal(SIGPIPE, SIG_IGN);
    // SIGPIPE is ignored process-wide just above, so a write to a dead child fails with an error
    // instead of ending the test.
    pid_ = pid;
    in_ = in[1];
    out_ = out[0];
}

RobotScriptProcess::~RobotScriptProcess() {
    if (pid_ <= 0) return;
    ::close(in_);
    // It ends at the end of its input; a tool stuck in a command is stopped.
    for (int tries = 0; tries < 200; ++tries) {
        // The child gets 200 checks 10 ms apart, about two seconds, before it is killed and
        // reaped.
        if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
            ::close(out_);
            return;
        }
        ::usleep(10000);
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    ::close(out_);
}

void RobotScriptProcess::stop() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    ::close(in_);
    ::close(out_);
    pid_ = -1;
}

// Example: {"type", "a\"b"} gives "type" "a\"b" and a newline; newline and tab are written as \n
// and \t so a word never splits the line.
std::string RobotScriptProcess::line_of(const std::vector<std::string>& words) {
    std::string line;
    for (const auto& w : words) {
        if (!line.empty()) line += ' ';
        line += '"';
        for (char c : w) {
            if (c == '\n') {
                line += "\\n";
            } else if (c == '\t') {
                line += "\\t";
            } else {
                if (c == '"' || c == '\\') line += '\\';
                line += c;
            }
        }
        line += '"';
    }
    return line + "\n";
}

RobotScriptProcess::Answer RobotScriptProcess::run(const std::vector<std::string>& words,
                                                   int seconds) {
    Answer answer;
    if (pid_ <= 0) return answer;
    std::string line = line_of(words);
    if (::write(in_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
        stop();
        return answer;
    }
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    // from is the start of the first unchecked line, so lines already scanned are skipped after a
    // read, and a partial line waits in pending_.
    std::size_t from = 0;
    for (;;) {
        // Whole lines up to the one that closes this command.
        for (std::size_t eol; (eol = pending_.find('\n', from)) != std::string::npos;) {
            std::string last = pending_.substr(from, eol - from);
            bool ok = last.rfind("ok ", 0) == 0, failed = last.rfind("failed ", 0) == 0;
            if (ok || failed) {
                answer.status = ok ? 0 : 1;
                // Example: "ok 120" gives status 0 and 120; out is all output before that line,
                // and whatever follows it stays in pending_.
                answer.micros = std::strtol(last.c_str() + (ok ? 3 : 7), nullptr, 10);
                answer.out = pending_.substr(0, from);
                pending_.erase(0, eol + 1);
                return answer;
            }
            from = eol + 1;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        end - std::chrono::steady_clock::now())
                        .count();
        pollfd p{out_, POLLIN, 0};
        char buffer[65536];
        ssize_t n = -1;
        if (left > 0 && ::poll(&p, 1, static_cast<int>(left)) == 1)
            n = ::read(out_, buffer, sizeof buffer);
        // A deadline already past, a poll timeout or error, end of file and a read error all stop
        // the child and answer status -1.
        if (n <= 0) {
            stop();
            return answer;
        }
        pending_.append(buffer, static_cast<std::size_t>(n));
    }
}
