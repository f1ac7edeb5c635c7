// KY's start-up as a person sees it: from starting the program until its
// first frame is on the screen. KY runs on the desktop screen of a private X
// server (Xvfb, black root, no window manager), each start on a fresh private
// desktop (so the desktop server starts with it, as at a person's first start);
// the frame counts as shown when a hundred of the screen's pixels are no
// longer black. The screen is read every millisecond or so (one read of the
// whole 800x600 screen takes about as long).
//
// KY_STARTUP_COMPARE=FOLDER names a second build folder (holding ky/ky,
// dba/app/dba, tools/kyrobot/kyrobot) whose KY starts alternately with this
// build's in the same run, so that both see the same machine load; the
// counters give each one's median.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/desktop_session.h"
#include "x_server.h"

namespace {

using Clock = std::chrono::steady_clock;

// The number of screen pixels other than black, up to `enough`.
long lit_pixels(Display* display, long enough) {
    int w = DisplayWidth(display, DefaultScreen(display));
    int h = DisplayHeight(display, DefaultScreen(display));
    XImage* image = XGetImage(display, DefaultRootWindow(display), 0, 0, w, h, AllPlanes, ZPixmap);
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

// Starts KY of `build` on the X server and answers the seconds until its
// first frame shows, or a negative number when none showed within 10 s.
double start_to_first_frame(const XServer& x, const std::string& build) {
    constexpr long kShown = 100;
    // The previous KY's windows have gone from the screen.
    DesktopSession::wait_until([&] { return lit_pixels(x.display(), 1) == 0; },
                               std::chrono::seconds(5), std::chrono::milliseconds(5));
    DesktopSession session(build);
    if (!session.ok()) return -1;
    session.show_on_display(x.display_name());
    auto start = Clock::now();
    if (!session.start_ky()) return -1;
    while (lit_pixels(x.display(), kShown) < kShown) {
        if (Clock::now() - start > std::chrono::seconds(10)) return -1;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double median_ms(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return 1000 * (v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2);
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
    std::vector<std::vector<double>> samples(builds.size());
    bool turn = false;
    for (auto _ : state) {
        // Alternate which build starts first, so neither always follows the other.
        for (std::size_t i = 0; i < builds.size(); ++i) {
            std::size_t b = turn ? builds.size() - 1 - i : i;
            double seconds = start_to_first_frame(x, builds[b]);
            if (seconds < 0) {
                state.SkipWithError(("no frame showed from " + builds[b]).c_str());
                return;
            }
            samples[b].push_back(seconds);
        }
        turn = !turn;
        state.SetIterationTime(samples[0].back());
    }
    state.counters["median_ms"] = median_ms(samples[0]);
    if (builds.size() > 1) state.counters["compared_median_ms"] = median_ms(samples[1]);
}
BENCHMARK(BM_KyStartToFirstFrame)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
