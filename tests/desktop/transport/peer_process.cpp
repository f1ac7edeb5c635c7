/*
 * Starts the peer executable as a child process whose standard input and output are pipes, so that
 * a test can write command lines and read reply lines. The constructor builds the child's
 * environment, forks and execs. tell writes to in_, and line reads from out_ through buffer_,
 * which keeps any bytes after the last full line for the next call. The destructor and kill both
 * end the child with SIGKILL and reap it; kill sets pid_ to -1 so the destructor does not signal
 * it a second time.
 */
#include "peer_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

extern char** environ;

namespace desktop_test {

PeerProcess::PeerProcess(const std::map<std::string, std::string>& extra) {
    int to_child[2], from_child[2];
    // Both pipes are close-on-exec, and dup2 clears that flag on the copies at 0 and 1, so the
    // peer inherits only those two ends.
    if (::pipe2(to_child, O_CLOEXEC) != 0 || ::pipe2(from_child, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe";
        return;
    }
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry(*e);
        // An entry whose name is a key of extra is dropped so that the extra value replaces it. An
        // entry with no '=' is compared whole, because find gives npos and substr then takes the
        // rest.
        if (!extra.contains(entry.substr(0, entry.find('=')))) env.push_back(entry);
    }
    for (const auto& [k, v] : extra)
        env.push_back(k + "=" + v);
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string path = PEER_PATH;
    char* argv[] = {path.data(), nullptr};
    pid_ = ::fork();
    if (pid_ == 0) {
        // A test that ends abruptly (a hang turned into a failure) takes its
        // peers with it.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::dup2(to_child[0], 0);
        ::dup2(from_child[1], 1);
        ::execve(argv[0], argv, envp.data());
        ::_exit(127);
    }
    ::close(to_child[0]);
    ::close(from_child[1]);
    in_ = to_child[1];
    out_ = from_child[0];
}

PeerProcess::~PeerProcess() {
    if (in_ >= 0) ::close(in_);
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
}

void PeerProcess::tell(const std::string& command) {
    std::string text = command + "\n";
    ASSERT_EQ(::write(in_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

std::string PeerProcess::line() {
    constexpr int kSafetyLimitMs = 30000;
    for (;;) {
        auto newline = buffer_.find('\n');
        if (newline != std::string::npos) {
            std::string line = buffer_.substr(0, newline);
            buffer_.erase(0, newline + 1);
            return line;
        }
        pollfd p{out_, POLLIN, 0};
        if (::poll(&p, 1, kSafetyLimitMs) <= 0) {
            ADD_FAILURE() << "the peer said nothing";
            return "<silent>";
        }
        char chunk[512];
        ssize_t n = ::read(out_, chunk, sizeof chunk);
        // Zero means the peer closed its output, which happens when it ends; a negative value is a
        // read error.
        if (n <= 0) return "<eof>";
        buffer_.append(chunk, static_cast<std::size_t>(n));
    }
}

unsigned PeerProcess::number(const std::string& reply) {
    auto space = reply.rfind(' ');
    // With no space, rfind gives npos, npos + 1 wraps to 0, and the whole reply is parsed; "hwnd
    // 256" gives 256.
    return static_cast<unsigned>(std::strtoul(reply.c_str() + space + 1, nullptr, 10));
}

void PeerProcess::kill() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
}

}  // namespace desktop_test
