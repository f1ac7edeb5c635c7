// A program that uses a printer driver's dialogs as a program of the period
// would, for the robot to drive from outside. What it saw goes to standard
// output:
//   driver_dialog_host setup DRIVER DEVICE
//       shows the driver's setup dialog (EXTDEVICEMODE with DM_PROMPT,
//       DM_COPY and DM_UPDATE); prints "answer N paper P orientation O
//       copies C" (the device mode it got back)
//   driver_dialog_host tofile
//       starts a document "Query1" on PDF.DRV's port FILE: (the Print To
//       File dialog), prints "startdoc N" and then "enddoc N"
// It answers 1 when the driver cannot be loaded.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kyx/app_state.h"
#include "kyx/printer_driver.h"
#include "windows.h"

namespace {

struct AppState {
    WORD unused;
};

BOOL WINAPI go_on(LPVOID, int) {
    return TRUE;
}

int setup(HWND frame, const char* driver_name, const char* device) {
    HINSTANCE driver = LoadLibrary(driver_name);
    if (driver < 32) return 1;
    auto ext = reinterpret_cast<LPFNDEVMODE>(GetProcAddress(driver, KY_EXTDEVICEMODE_ENTRY));
    if (!ext) return 1;
    std::vector<char> buffer(ext(frame, driver, nullptr, nullptr, nullptr, nullptr, nullptr, 0));
    auto* dm = reinterpret_cast<DEVMODE*>(buffer.data());
    std::string name = device, port = "FILE:";
    int answer = ext(frame, driver, dm, name.data(), port.data(), nullptr, nullptr,
                     DM_PROMPT | DM_COPY | DM_UPDATE);
    std::printf("answer %d paper %d orientation %d copies %d\n", answer, dm->dmPaperSize,
                dm->dmOrientation, dm->dmCopies);
    FreeLibrary(driver);
    return 0;
}

int to_file() {
    HINSTANCE driver = LoadLibrary("PDF.DRV");
    if (driver < 32) return 1;
    auto entry =
        reinterpret_cast<LPFNKYPRINTERDRIVER>(GetProcAddress(driver, KY_PRINTER_DRIVER_ENTRY));
    const KYPRINTERDRIVER* table = entry ? entry(KY_PRINTER_DRIVER_VERSION) : nullptr;
    if (!table) return 1;
    KYPRINTEROPEN open{sizeof open, driver, "PDF", "FILE:", nullptr, FALSE, go_on, nullptr};
    KYPRINTERCAPS caps{};
    caps.cbSize = sizeof caps;
    KYPDEVICE device = nullptr;
    if (table->Open(&open, &caps, &device) <= 0) return 1;
    int started = table->StartDoc(device, "Query1");
    std::printf("startdoc %d\n", started);
    std::fflush(stdout);
    if (started > 0) std::printf("enddoc %d\n", table->EndDoc(device));
    table->Close(device);
    FreeLibrary(driver);
    return 0;
}

}  // namespace

KY_PROGRAM(DRVHOST, AppState, 0x1000, 0x1000);

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR lpCmdLine, int) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = hInstance;
    wc.lpszClassName = "PrinterHost";
    RegisterClass(&wc);
    HWND frame = CreateWindow("PrinterHost", "Printer Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                              400, 300, 0, 0, hInstance, nullptr);
    char words[3][64] = {};
    std::sscanf(lpCmdLine, "%63s %63s %63s", words[0], words[1], words[2]);
    // A shell's arguments arrive as DOS names of the current folder: take the names.
    for (auto& word : words) {
        if (const char* name = std::strrchr(word, '\\'))
            std::memmove(word, name + 1, std::strlen(name));
    }
    int status = std::strcmp(words[0], "setup") == 0    ? setup(frame, words[1], words[2])
                 : std::strcmp(words[0], "tofile") == 0 ? to_file()
                                                        : 2;
    if (status == 2) std::printf("usage: setup DRIVER DEVICE | tofile (got \"%s\")\n", lpCmdLine);
    std::fflush(stdout);
    DestroyWindow(frame);
    return status;
}
