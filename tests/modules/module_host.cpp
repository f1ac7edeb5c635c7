// A program that uses the module SAMPLE.DLL as a program of the period would:
// loads it by its bare name, calls its procedure by ordinal, shows its dialog
// with the module's own instance and dialog procedure (found by name), then
// frees it. What it saw goes to standard output, one line each:
//   sum N        what SampleSum(20, 22) answered
//   file PATH    GetModuleFileName of the module
//   dialog N     what the dialog ended with
//   mapped N     1 while the module's file is still mapped after FreeLibrary
// It answers 1 when the module cannot be loaded (with "load CODE").
#include <cstdio>
#include <fstream>
#include <string>

#include "kyx/app_state.h"
#include "windows.h"

namespace {

struct AppState {
    WORD unused;
};

bool mapped(const char* file) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find(file) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

KY_PROGRAM(MODHOST, AppState, 0x1000, 0x1000);

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int) {
    HINSTANCE sample = LoadLibrary("SAMPLE.DLL");
    if (sample < 32) {
        std::printf("load %u\n", unsigned{sample});
        return 1;
    }
    using SumProc = int (*)(int, int);
    auto sum = reinterpret_cast<SumProc>(GetProcAddress(sample, MAKEINTRESOURCE(1)));
    std::printf("sum %d\n", sum ? sum(20, 22) : -1);
    char file[260];
    GetModuleFileName(sample, file, sizeof file);
    std::printf("file %s\n", file);

    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = hInstance;
    wc.lpszClassName = "ModuleHost";
    RegisterClass(&wc);
    HWND frame = CreateWindow("ModuleHost", "Module Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                              300, 200, 0, 0, hInstance, nullptr);
    auto proc = reinterpret_cast<DLGPROC>(GetProcAddress(sample, "SampleDlgProc"));
    const int ended =
        proc ? DialogBoxParam(sample, "SampleDlg", frame, proc, sum ? sum(40, 2) : 0) : -1;
    std::printf("dialog %d\n", ended);
    DestroyWindow(frame);

    FreeLibrary(sample);
    std::printf("mapped %d\n", mapped("/SAMPLE.DLL") ? 1 : 0);
    std::fflush(stdout);
    return 0;
}
