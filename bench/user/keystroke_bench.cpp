// A keystroke in a pad, measured in-process from the key's arrival in the
// program's queue (WM_KEYDOWN, translated to WM_CHAR as the message loop
// does) until the repainted line's pixels are on the window's surface (the
// queue is empty again: the edit control has changed the text, laid out its
// lines and painted what changed). The headless screen holds the surface.
// Pads of 1 KB and 58 KB, Word Wrap off (the pad's plain style) and on, in
// the system fixed font as KY shows them; the key goes into the third line,
// so that everything below it would move. Each round types a letter and takes
// it back with Backspace; the summary lines give the medians of the
// keystrokes of interleaved turns, against the 1 KB pad without Word Wrap.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "median.h"
#include "platform/kernel/task.h"
#include "windows.h"

namespace {

constexpr DWORD kPlain = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                         ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL;
constexpr DWORD kWrap =
    WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_NOHIDESEL;

// About `bytes` of SQL and result rows; every fourth line is longer than
// the pad is wide, so that Word Wrap breaks it.
std::string pad_text(std::size_t bytes) {
    std::string text;
    for (int i = 0; text.size() < bytes; ++i) {
        char row[200];
        if (i % 4 == 3)
            std::snprintf(row, sizeof row,
                          "SELECT company, city, region, postal_code, phone FROM customers WHERE "
                          "city = 'Seattle' AND region = 'WA' AND customer_id > %d ORDER BY "
                          "company;\r\n",
                          i);
        else
            std::snprintf(row, sizeof row, "%6d  Customer %-6d Seattle   WA %5d %9.2f\r\n", i,
                          i * 7 % 1000, 98000 + i % 900, i * 1.25);
        text += row;
    }
    text.resize(bytes);
    return text;
}

void pump() {
    MSG m;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
}

// A program's window holding one pad's edit control with the caret in its
// third line.
class Pad {
public:
    Pad(std::size_t bytes, DWORD style) {
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.hInstance = task().instance();
        wc.lpszClassName = "KeyBench";
        RegisterClass(&wc);
        parent_ = CreateWindow("KeyBench", "Bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800,
                               600, 0, 0, task().instance(), nullptr);
        edit_ =
            CreateWindow("edit", "", style, 0, 0, 780, 560, parent_, 1, task().instance(), nullptr);
        SendMessage(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(SYSTEM_FIXED_FONT)),
                    TRUE);
        SendMessage(edit_, EM_LIMITTEXT, 0, 0);
        SetWindowText(edit_, pad_text(bytes).c_str());
        const int at = static_cast<int>(SendMessage(edit_, EM_LINEINDEX, 2, 0)) + 5;
        SendMessage(edit_, EM_SETSEL, 0, MAKELPARAM(at, at));
        SetFocus(edit_);
        pump();
    }
    ~Pad() { DestroyWindow(parent_); }

    // Microseconds from a key's arrival until the pad is painted again.
    double key(UINT vk) {
        const auto t0 = std::chrono::steady_clock::now();
        PostMessage(edit_, WM_KEYDOWN, vk, 1);
        pump();
        const auto t1 = std::chrono::steady_clock::now();
        PostMessage(edit_, WM_KEYUP, vk, 0xC0000001);
        pump();
        return std::chrono::duration<double, std::micro>(t1 - t0).count();
    }
    // A letter typed and taken back: two keystrokes.
    void type_and_take_back(std::vector<double>& out) {
        out.push_back(key('X'));
        out.push_back(key(VK_BACK));
    }

    static kernel::Task& task() {
        static kernel::Task* t = [] {
            setenv("KY_SCREEN_BACKEND", "headless", 0);
            auto* made = new kernel::Task(kernel::ProgramLayout{"BENCH", 256, 2048, 0});
            kernel::set_current_task(made);
            return made;
        }();
        return *t;
    }

private:
    HWND parent_ = 0;
    HWND edit_ = 0;
};

struct Row {
    const char* id;
    std::size_t bytes;
    DWORD style;
};
const Row kRows[] = {
    {"keystroke-1k-nowrap", 1024, kPlain},
    {"keystroke-1k-wrap", 1024, kWrap},
    {"keystroke-58k-nowrap", 58 * 1024, kPlain},
    {"keystroke-58k-wrap", 58 * 1024, kWrap},
};

void BM_Keystroke(benchmark::State& state) {
    const Row& row = kRows[state.range(0)];
    state.SetLabel(row.id);
    Pad pad(row.bytes, row.style);
    std::vector<double> times;
    for (auto _ : state) {
        times.clear();
        pad.type_and_take_back(times);
        state.SetIterationTime((times[0] + times[1]) / 2e6);
    }
}
BENCHMARK(BM_Keystroke)->DenseRange(0, 3)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The pads take turns: the program's local heap holds one long pad at a
// time, so each turn makes its pad, warms it with one keystroke pair and
// then measures a few.
void summary() {
    std::vector<std::vector<double>> times(std::size(kRows));
    for (int round = 0; round < 40; ++round) {
        for (std::size_t i = 0; i < std::size(kRows); ++i) {
            Pad pad(kRows[i].bytes, kRows[i].style);
            std::vector<double> warm;
            pad.type_and_take_back(warm);
            for (int k = 0; k < 5; ++k)
                pad.type_and_take_back(times[i]);
        }
    }
    const double base = median(times[0]);
    for (std::size_t i = 0; i < std::size(kRows); ++i) {
        const double t = median(times[i]) / 1000;
        std::printf("SPEED %s project=%.3fms baseline=%.3fms ratio=%.2f target=0.5ms\n",
                    kRows[i].id, t, base / 1000, t / (base / 1000));
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    summary();
    return 0;
}
