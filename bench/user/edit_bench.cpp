// Speed of a pad's edit control holding a long result: a typed character
// (the lines laid out again and the scroll bars kept in step) and a wheel
// notch.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/kernel/task.h"
#include "windows.h"

namespace {

// The pad's plain style: both scroll bars, no Word Wrap, the selection kept visible.
constexpr DWORD kPadStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                            ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL;

// A program with a window holding a pad's control of 750 result rows.
class Pad {
public:
    Pad() : task_(kernel::ProgramLayout{"BENCH", 256, 2048, 0}) {
        // The headless screen is used unless the environment already names a backend; it must be
        // set before the first window is made.
        setenv("KY_SCREEN_BACKEND", "headless", 0);
        // The task that was current is kept so that the destructor can make it current again.
        previous_ = kernel::set_current_task(&task_);
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.hInstance = task_.instance();
        wc.lpszClassName = "BenchParent";
        RegisterClass(&wc);
        parent_ = CreateWindow("BenchParent", "Bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800,
                               600, 0, 0, task_.instance(), nullptr);
        edit_ = CreateWindow("edit", "", kPadStyle, 0, 0, 780, 560, parent_, 1, task_.instance(),
                             nullptr);
        // A limit of 0 lifts it to the most the control takes, so that all 750 rows fit.
        SendMessage(edit_, EM_LIMITTEXT, 0, 0);
        std::string text;
        // Each row is 45 characters plus its number's digits: 35,890 bytes in all.
        for (int i = 0; i < 750; ++i)
            text += "      " + std::to_string(i) + "        1       12        5      38.4\r\n";
        SetWindowText(edit_, text.c_str());
        SetFocus(edit_);
        // The creation and paint messages are handled now, not inside the first timed round.
        pump();
    }
    ~Pad() {
        DestroyWindow(parent_);
        pump();
        UnregisterClass("BenchParent", task_.instance());
        kernel::set_current_task(previous_);
    }
    HWND edit() const { return edit_; }
    static void pump() {
        MSG m;
        while (PeekMessage(&m, 0, 0, 0, PM_REMOVE))
            DispatchMessage(&m);
    }

private:
    kernel::Task task_;
    kernel::Task* previous_ = nullptr;
    HWND parent_ = 0;
    HWND edit_ = 0;
};

void BM_TypeACharacterAtTheEndOfALongPad(benchmark::State& state) {
    Pad pad;
    // The caret goes to the end of the text.
    SendMessage(pad.edit(), EM_SETSEL, 0, MAKELPARAM(0xFFFF, 0xFFFF));
    for (auto _ : state) {
        // Typing a letter and taking it back leaves every round the same text to lay out.
        SendMessage(pad.edit(), WM_CHAR, 'x', 1);
        SendMessage(pad.edit(), WM_CHAR, VK_BACK, 1);
        Pad::pump();
    }
}
BENCHMARK(BM_TypeACharacterAtTheEndOfALongPad)->Unit(benchmark::kMillisecond);

void BM_WheelNotchInALongPad(benchmark::State& state) {
    Pad pad;
    int turn = -WHEEL_DELTA;
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) {
            SendMessage(pad.edit(), WM_MOUSEWHEEL, static_cast<WPARAM>(turn), 0);
            Pad::pump();
        }
        // The next ten notches go the other way, so that the pad never stops at one end.
        turn = -turn;
    }
}
BENCHMARK(BM_WheelNotchInALongPad)->Unit(benchmark::kMillisecond);

}  // namespace
