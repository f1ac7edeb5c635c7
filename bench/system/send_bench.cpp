// A registered message sent across programs, back to back: this process
// sends the DBA's status message (as KY asks before enabling Execute) to a
// program playing the DBA on a private desktop, and waits for each answer.
// In the same run, interleaved: a raw request and reply of the same size
// between two processes over an AF_UNIX socket pair. Prints the medians and
// their ratio.
//
// The raw pair runs on one processor, the best it can do: left to the
// scheduler, a pair that lands on two processors stays there and pays for
// waking an idle processor at each packet (in a virtual machine some 30 us),
// so its figure would be one of two, by chance. The program pair is left
// where the scheduler puts it.
#include <benchmark/benchmark.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "dba_exchange.h"
#include "median.h"
#include "windows.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The program playing the DBA, on a desktop of this process's own.
struct Receiver {
    std::string folder;
    pid_t pid = -1;
    HWND hwnd = 0;
    UINT status = 0;
    std::string error;

    Receiver() {
        std::string pattern = "/tmp/kysendXXXXXX";
        if (!::mkdtemp(pattern.data())) {
            error = "no private folder";
            return;
        }
        folder = pattern;
        std::filesystem::create_directories(folder + "/windows");
        ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
        ::setenv("KY_DESKTOP", ("send-" + std::to_string(::getpid())).c_str(), 1);
        ::setenv("KY_WINDIR", (folder + "/windows").c_str(), 1);
        ::setenv("KY_SCREEN_BACKEND", "headless", 1);
        ::unsetenv("KY_TEST");
        std::vector<char*> argv = {const_cast<char*>(RECEIVER_PATH), nullptr};
        if (posix_spawn(&pid, RECEIVER_PATH, nullptr, nullptr, argv.data(), environ) != 0) {
            error = "cannot start " + std::string(RECEIVER_PATH);
            pid = -1;
            return;
        }
        for (int tries = 0; tries < 500 && hwnd == 0; ++tries) {
            hwnd = FindWindow(DBA_CLASS, nullptr);
            if (hwnd == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        status = RegisterWindowMessage(DBA_MSG_STATUS);
        if (hwnd == 0) error = "the receiver's window never came";
    }
    ~Receiver() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }
    bool send() { return SendMessage(hwnd, status, 0x0101, 0) == 1; }
};

// Keeps the calling thread on one processor while it lives.
class Pinned {
public:
    explicit Pinned(int cpu) {
        pinned_ = cpu >= 0 && ::sched_getaffinity(0, sizeof saved_, &saved_) == 0;
        if (!pinned_) return;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        pinned_ = ::sched_setaffinity(0, sizeof one, &one) == 0;
    }
    ~Pinned() {
        if (pinned_) ::sched_setaffinity(0, sizeof saved_, &saved_);
    }
    Pinned(const Pinned&) = delete;
    Pinned& operator=(const Pinned&) = delete;

private:
    cpu_set_t saved_;
    bool pinned_ = false;
};

// A child process answering each packet on a socket pair with one of the
// same size: the least two processes can do for a request and its reply.
// It runs on the processor it was started on; a round trip is timed with
// the caller there too (see pin()).
struct RawPeer {
    int fd = -1;
    pid_t pid = -1;
    int cpu = ::sched_getcpu();

    RawPeer() {
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            Pinned here(cpu);
            ::close(ends[0]);
            char packet[64];
            for (;;) {
                ssize_t n = ::recv(ends[1], packet, sizeof packet, 0);
                if (n <= 0) ::_exit(0);
                packet[0] ^= 1;
                if (::send(ends[1], packet, static_cast<std::size_t>(n), MSG_NOSIGNAL) != n)
                    ::_exit(0);
            }
        }
        ::close(ends[1]);
        fd = ends[0];
    }
    ~RawPeer() {
        if (fd >= 0) ::close(fd);
        if (pid > 0) ::waitpid(pid, nullptr, 0);
    }
    // Puts the calling thread on the peer's processor while the answer lives.
    std::unique_ptr<Pinned> pin() const { return std::make_unique<Pinned>(cpu); }
    // One request and its reply, as big as a desktop packet.
    bool round_trip() {
        char packet[28] = {18};
        if (::send(fd, packet, sizeof packet, MSG_NOSIGNAL) != sizeof packet) return false;
        return ::recv(fd, packet, sizeof packet, 0) == sizeof packet;
    }
};

Receiver& receiver() {
    static auto* r = new Receiver();  // ended explicitly at the end of main
    return *r;
}

RawPeer& raw_peer() {
    static auto* p = new RawPeer();
    return *p;
}

void BM_SendRegisteredMessage(benchmark::State& state) {
    Receiver& r = receiver();
    if (!r.error.empty()) {
        state.SkipWithError(r.error.c_str());
        return;
    }
    for (auto _ : state) {
        if (!r.send()) {
            state.SkipWithError("the receiver did not answer 1");
            return;
        }
    }
}

void BM_RawSocketRoundTrip(benchmark::State& state) {
    auto pinned = raw_peer().pin();
    for (auto _ : state) {
        if (!raw_peer().round_trip()) {
            state.SkipWithError("the raw peer did not answer");
            return;
        }
    }
}

// A question only the desktop answers (is there such a window?), for
// comparison: one trip to the desktop's server and back.
void BM_AskTheDesktop(benchmark::State& state) {
    Receiver& r = receiver();
    if (!r.error.empty()) {
        state.SkipWithError(r.error.c_str());
        return;
    }
    for (auto _ : state) {
        if (!IsWindow(r.hwnd)) {
            state.SkipWithError("the receiver's window went");
            return;
        }
    }
}

BENCHMARK(BM_SendRegisteredMessage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AskTheDesktop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawSocketRoundTrip)->Unit(benchmark::kMicrosecond);

// Short rounds of each, one after the other: the medians of each one's mean
// per round, and the median of the rounds' ratios (a round and its baseline
// see the same load).
void interleaved() {
    Receiver& r = receiver();
    if (!r.error.empty()) return;
    constexpr int kRounds = 201, kPerRound = 200;
    std::vector<double> project, raw, ratios;
    for (int round = 0; round < kRounds; ++round) {
        auto start = Clock::now();
        for (int i = 0; i < kPerRound; ++i) {
            if (!r.send()) return;
        }
        project.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count() /
                          kPerRound);
        auto pinned = raw_peer().pin();
        start = Clock::now();
        for (int i = 0; i < kPerRound; ++i) {
            if (!raw_peer().round_trip()) return;
        }
        pinned.reset();
        raw.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count() /
                      kPerRound);
        ratios.push_back(project.back() / raw.back());
    }
    std::printf("SPEED send project=%.1fus baseline=%.1fus ratio=%.2f target=2.0\n",
                median(project), median(raw), median(ratios));
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    interleaved();
    std::fflush(stdout);
    delete &raw_peer();
    delete &receiver();
    return 0;
}
