// A program that shows a printer driver's setup dialog the way a program's
// Printer Setup does: loads "<DRIVER>.DRV", asks EXTDEVICEMODE for the size of
// its device mode, then shows the dialog (DM_PROMPT | DM_COPY, plus DM_UPDATE
// when the third argument is "update") for the device of the first argument.
// $SETUP_HOST_ARGS: "DRIVER DEVICE [update]". What it saw goes to standard output:
//   result N orientation N    the dialog's answer and the device mode's orientation
// It answers 1 when the driver or its entry cannot be found.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kyx/app_state.h"
#include "windows.h"

namespace {

struct AppState {
    WORD unused;
};

}  // namespace

KY_PROGRAM(SETUPHST, AppState, 0x1000, 0x1000);

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int) {
    char driver[64] = "", device[64] = "", update[16] = "";
    // The words come in the environment: the start-up would take a word of
    // the command line for a file name.
    const char* words = std::getenv("SETUP_HOST_ARGS");
    std::sscanf(words ? words : "", "%63s %63s %15s", driver, device, update);
    char file[80];
    wsprintf(file, "%s.DRV", driver);
    HINSTANCE module = LoadLibrary(file);
    auto ext = module >= 32 ? reinterpret_cast<LPFNDEVMODE>(GetProcAddress(module, "EXTDEVICEMODE"))
                            : nullptr;
    if (!ext) {
        std::printf("no driver %s: %u\n", file, unsigned{module});
        return 1;
    }
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = hInstance;
    wc.lpszClassName = "SetupHost";
    RegisterClass(&wc);
    HWND frame = CreateWindow("SetupHost", "Setup Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                              300, 200, 0, 0, hInstance, nullptr);
    int size = ext(frame, module, nullptr, device, nullptr, nullptr, nullptr, 0);
    std::vector<char> bytes(static_cast<std::size_t>(size > 0 ? size : 0) + sizeof(DEVMODE));
    auto* dm = reinterpret_cast<DEVMODE*>(bytes.data());
    WORD mode = DM_PROMPT | DM_COPY;
    if (std::strcmp(update, "update") == 0) mode |= DM_UPDATE;
    int result = ext(frame, module, dm, device, nullptr, nullptr, nullptr, mode);
    std::printf("result %d orientation %d\n", result, dm->dmOrientation);
    DestroyWindow(frame);
    FreeLibrary(module);
    std::fflush(stdout);
    return 0;
}
