/*
 * Starts another program the way WinExec does: the first word of the command line is looked up
 * through ProgramSearch, and the rest becomes both the new process's argv and its KY_CMDLINE
 * environment variable. An instance handle is reserved from the desktop when one is connected.
 * Everything exec needs is built first, then the process forks twice: the intermediate child exits
 * at once and is reaped here, which leaves the started program without this process as its parent.
 * A close-on-exec pipe carries the errno of a failed execve back, and that errno is mapped to a
 * WinExec code.
 */
#include "platform/desktop/program_starter.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/desktop/client.h"
#include "platform/desktop/program_search.h"

extern char** environ;

namespace desktop {

namespace {

// WinExec codes that ProgramSearch has no constant for; any errno not listed in code_of_errno
// falls back to 0.
constexpr unsigned kOutOfMemory = 0;
constexpr unsigned kAccessDenied = 5;

// Turns the errno of a failed execve into a WinExec code: ENOTDIR gives kPathNotFound, EPERM gives
// 5, and an unlisted one such as E2BIG gives 0.
unsigned code_of_errno(int error) {
    switch (error) {
        case ENOENT:
            return ProgramSearch::kFileNotFound;
        case ENOTDIR:
            return ProgramSearch::kPathNotFound;
        case EACCES:
        case EPERM:
            return kAccessDenied;
        case ENOEXEC:
        case ELIBBAD:
            return ProgramSearch::kInvalidProgram;
        default:
            return kOutOfMemory;
    }
}

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

// The name ends at the first blank, and the text loses its leading blanks but keeps its trailing
// ones: "  app  a b " gives name "app" and text "a b ".
unsigned ProgramStarter::start(std::string_view command_line, int show) {
    std::size_t begin = 0;
    while (begin < command_line.size() && is_blank(command_line[begin]))
        ++begin;
    std::size_t end = begin;
    while (end < command_line.size() && !is_blank(command_line[end]))
        ++end;
    std::string name(command_line.substr(begin, end - begin));
    while (end < command_line.size() && is_blank(command_line[end]))
        ++end;
    std::string text(command_line.substr(end));

    int error = 0;
    // When nothing is found, find's error code is returned as it stands.
    auto path = ProgramSearch::find(name, error);
    if (!path) return static_cast<unsigned>(error);

    // Reserved before fork so that the child's environment can carry it; 0 when there is no
    // desktop, and then KY_INSTANCE is left out.
    std::uint16_t instance = Client::get().connected() ? Client::get().reserve_instance() : 0;

    // Everything the child needs is built before fork: after it, only
    // async-signal-safe calls are made.
    std::vector<std::string> args{*path};
    // Splits on blanks only, with no quoting: "a  b" gives "a" and "b". The exact text still
    // reaches the program through KY_CMDLINE.
    for (std::size_t i = 0; i < text.size();) {
        while (i < text.size() && is_blank(text[i]))
            ++i;
        std::size_t j = i;
        while (j < text.size() && !is_blank(text[j]))
            ++j;
        if (j > i) args.push_back(text.substr(i, j - i));
        i = j;
    }
    std::vector<std::string> env_strings;
    // Inherited KY_ variables are dropped, so values from this program's own start cannot reach
    // the child or appear twice.
    for (char** e = environ; e && *e; ++e) {
        std::string_view entry(*e);
        bool ours = entry.starts_with(std::string(kCommandLineVariable) + "=") ||
                    entry.starts_with(std::string(kShowVariable) + "=") ||
                    entry.starts_with(std::string(kInstanceVariable) + "=");
        if (!ours) env_strings.emplace_back(entry);
    }
    env_strings.push_back(std::string(kCommandLineVariable) + "=" + text);
    env_strings.push_back(std::string(kShowVariable) + "=" + std::to_string(show));
    if (instance != 0) {
        env_strings.push_back(std::string(kInstanceVariable) + "=" + std::to_string(instance));
    }
    std::vector<char*> argv, envp;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env_strings)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    int report[2];
    // O_CLOEXEC makes a successful exec close the write end, so the read below then sees end of
    // file instead of an errno.
    if (::pipe2(report, O_CLOEXEC) != 0) return kOutOfMemory;
    pid_t child = ::fork();
    if (child < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return kOutOfMemory;
    }
    if (child == 0) {
        ::close(report[0]);
        // The intermediate child exits straight away; exit status 1 tells the parent that the
        // second fork failed.
        pid_t grandchild = ::fork();
        if (grandchild != 0) ::_exit(grandchild < 0 ? 1 : 0);
        // Every descriptor of the starting program closes at exec; the report
        // pipe too, which tells the starter that exec worked.
        ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
        ::execve(argv[0], argv.data(), envp.data());
        // Reached only when execve failed.
        int failure = errno;
        [[maybe_unused]] auto n = ::write(report[1], &failure, sizeof failure);
        ::_exit(127);
    }
    ::close(report[1]);
    int status = 0;
    // Only the intermediate child is waited for, and it exits at once; an interrupted wait is
    // retried.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int failure = 0;
    ssize_t got;
    // Blocks until the grandchild either writes its errno or its copy of the write end closes at
    // exec.
    do {
        got = ::read(report[0], &failure, sizeof failure);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);
    // A whole int means exec failed; end of file means it succeeded.
    if (got == sizeof failure) return code_of_errno(failure);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return kOutOfMemory;
    // Values of 32 or less would read as errors, so a handle of 0 (no desktop) or any other small
    // value answers 33 instead.
    return instance > 32 ? instance : 33;
}

}  // namespace desktop
