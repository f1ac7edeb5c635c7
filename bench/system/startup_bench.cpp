// KY's start-up as a person sees it: from starting the program until its
// first frame is on the screen. KY runs on the desktop screen of a private X
// server (Xvfb, black root, no window manager), each start on a fresh private
// desktop (so the desktop server starts with it, as at a person's first start);
// the frame counts as shown when a hundred pixels of a band of rows that
// crosses it are no longer black. The band is read every half millisecond or
// so (a few rows, so that the watching hardly delays the X server). On a busy
// machine the time KY itself spent on a processor until then (cpu_median_ms)
// is the steadier figure.
//
// The baseline is a bare SDL program (bare_window) opening one window of
// KY's frame's size, started the same way in turns with KY, with the same
// environment (locale, folders); the summary line gives both medians and
// their ratio.
//
// KY_STARTUP_COMPARE=FOLDER names a second build folder (holding ky/ky,
// dba/app/dba, tools/kyrobot/kyrobot) whose KY starts alternately with this
// build's in the same run, so that both see the same machine load; the
// counters give each one's median and the median of the differences of the
// pairs (this build's minus the other's).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "median.h"
#include "support/desktop_session.h"
#include "x_server.h"

namespace {

using Clock = std::chrono::steady_clock;

// The size of KY's frame at its first start on an 800x600 screen.
constexpr int kFrameWidth = 600;
constexpr int kFrameHeight = 450;

// The number of screen pixels other than black, up to `enough`, in the
// rows [top, top + rows) (rows 0: the whole screen).
long lit_pixels(Display* display, long enough, int top = 0, int rows = 0) {
    int w = DisplayWidth(display, DefaultScreen(display));
    int h = DisplayHeight(display, DefaultScreen(display));
    if (rows > 0) h = std::min(rows, h - top);
    XImage* image =
        XGetImage(display, DefaultRootWindow(display), 0, top, w, h, AllPlanes, ZPixmap);
    if (!image) return 0;
    long lit = 0;
    for (int y = 0; y < h && lit < enough; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(image->data + y * image->bytes_per_line);
        for (int x = 0; x < w; ++x)
            lit += (row[x] & 0xFFFFFF) != 0;
    }
    XDestroyImage(image);
    return lit;
}

// Whether a window has been painted: the rows watched while a program starts
// cross both windows (KY's frame at its default place, the bare program's at
// the corner). Reading the whole screen every half millisecond kept the X
// server busy answering the watcher, delaying both programs' own requests.
constexpr int kWatchedTop = 200;
constexpr int kWatchedRows = 8;
bool shown(Display* display) {
    constexpr long kShown = 100;
    return lit_pixels(display, kShown, kWatchedTop, kWatchedRows) >= kShown;
}

// The seconds a process has spent on a processor so far (0 when unknown).
double cpu_seconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/schedstat");
    double ns = 0;
    return stat >> ns ? ns / 1e9 : 0;
}

struct Start {
    double wall = -1;  // seconds from the start until the first frame showed
    double cpu = 0;    // of which KY spent on a processor
};

// Starts KY of `build` on the X server and answers how long its first frame
// took to show (wall < 0: none showed within 10 s).
Start start_to_first_frame(const XServer& x, const std::string& build) {
    // The previous KY's windows have gone from the screen.
    DesktopSession::wait_until([&] { return lit_pixels(x.display(), 1) == 0; },
                               std::chrono::seconds(5), std::chrono::milliseconds(5));
    DesktopSession session(build);
    if (!session.ok()) return {};
    session.show_on_display(x.display_name());
    auto start = Clock::now();
    if (!session.start_ky()) return {};
    while (!shown(x.display())) {
        if (Clock::now() - start > std::chrono::seconds(10)) return {};
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return {std::chrono::duration<double>(Clock::now() - start).count(),
            cpu_seconds(session.ky_pid())};
}

// Starts the bare SDL program on the X server and answers how long its
// window took to show; it is ended before the answer.
Start start_bare_window(const XServer& x, int width, int height) {
    DesktopSession::wait_until([&] { return lit_pixels(x.display(), 1) == 0; },
                               std::chrono::seconds(5), std::chrono::milliseconds(5));
    // The environment KY gets (locale, folders, the display): the libraries
    // read the same settings and files for both.
    DesktopSession session(KY_BINARY_DIR);
    session.show_on_display(x.display_name());
    std::vector<std::string> environment = session.environment();
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    const std::string w = std::to_string(width);
    const std::string h = std::to_string(height);
    char* argv[] = {const_cast<char*>(BARE_WINDOW), const_cast<char*>(w.c_str()),
                    const_cast<char*>(h.c_str()), nullptr};
    auto start = Clock::now();
    pid_t pid = -1;
    if (posix_spawn(&pid, BARE_WINDOW, nullptr, nullptr, argv, envp.data()) != 0) return {};
    Start s;
    for (;;) {
        if (shown(x.display())) {
            s = {std::chrono::duration<double>(Clock::now() - start).count(), cpu_seconds(pid)};
            break;
        }
        if (Clock::now() - start > std::chrono::seconds(10)) break;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return s;
}

double median_ms(const std::vector<double>& v) {
    return 1000 * median(v);
}

void BM_KyStartToFirstFrame(benchmark::State& state) {
    auto home = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
    XServer x(800, 600, false, home);
    if (!x.ok()) {
        state.SkipWithError(x.error().c_str());
        return;
    }
    const char* compare = std::getenv("KY_STARTUP_COMPARE");
    std::vector<std::string> builds = {KY_BINARY_DIR};
    if (compare && *compare) builds.push_back(compare);
    std::vector<std::vector<double>> samples(builds.size()), cpu(builds.size());
    std::vector<double> bare, bare_cpu;
    bool turn = false;
    for (auto _ : state) {
        // Alternate which build starts first, so neither always follows the other.
        for (std::size_t i = 0; i <= builds.size(); ++i) {
            std::size_t b = turn ? builds.size() - i : i;
            if (b == builds.size()) {
                Start s = start_bare_window(x, kFrameWidth, kFrameHeight);
                if (s.wall < 0) {
                    state.SkipWithError("no window showed from the bare SDL program");
                    return;
                }
                bare.push_back(s.wall);
                bare_cpu.push_back(s.cpu);
                continue;
            }
            Start s = start_to_first_frame(x, builds[b]);
            if (s.wall < 0) {
                state.SkipWithError(("no frame showed from " + builds[b]).c_str());
                return;
            }
            samples[b].push_back(s.wall);
            cpu[b].push_back(s.cpu);
        }
        turn = !turn;
        state.SetIterationTime(samples[0].back());
    }
    state.counters["bare_median_ms"] = median_ms(bare);
    state.counters["bare_cpu_median_ms"] = median_ms(bare_cpu);
    std::printf("SPEED startup project=%.2fms baseline=%.2fms ratio=%.2f target=1.2\n",
                median_ms(samples[0]), median_ms(bare), median_ms(samples[0]) / median_ms(bare));
    state.counters["median_ms"] = median_ms(samples[0]);
    state.counters["cpu_median_ms"] = median_ms(cpu[0]);
    if (builds.size() > 1) {
        state.counters["compared_median_ms"] = median_ms(samples[1]);
        state.counters["compared_cpu_median_ms"] = median_ms(cpu[1]);
        // The starts of one iteration saw the same load: their difference
        // is steadier than either figure.
        std::vector<double> differences;
        for (std::size_t i = 0; i < samples[0].size(); ++i)
            differences.push_back(samples[0][i] - samples[1][i]);
        state.counters["median_difference_ms"] = median_ms(differences);
    }
}
BENCHMARK(BM_KyStartToFirstFrame)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
