// A second program asking for help: its window ("HelpAsker") calls WinHelp
// for the file named on its command line when the robot posts it WM_COMMAND
// with one of the numbers below, and shows WinHelp's answer as its title
// ("answer 1" or "answer 0"; WM_COMMAND 0 sets it back to "ready"). A host
// path on the command line is turned into its DOS name.
#include <string>

#include "kyx/dos_paths.h"
#include "windows.h"

namespace {

std::string g_file;

BOOL ask(HWND hwnd, WORD what) {
    switch (what) {
        case 1:
            return WinHelp(hwnd, g_file.c_str(), HELP_INDEX, 0);
        case 2:
            return WinHelp(hwnd, g_file.c_str(), HELP_QUIT, 0);
        case 3:
            return WinHelp(hwnd, g_file.c_str(), HELP_KEY, reinterpret_cast<LPARAM>("keyboard"));
        case 4:
            return WinHelp(hwnd, g_file.c_str(), HELP_CONTEXT, 2);
        case 5:
            return WinHelp(hwnd, g_file.c_str(), HELP_CONTEXT, 99);
        case 7:
            return WinHelp(hwnd, g_file.c_str(), HELP_PARTIALKEY, reinterpret_cast<LPARAM>("key"));
        case 6:
            return WinHelp(hwnd, g_file.c_str(), HELP_KEY, reinterpret_cast<LPARAM>("nothing"));
        default:
            return FALSE;
    }
}

}  // namespace

LRESULT CALLBACK HELPASKERWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_COMMAND: {
            if (LOWORD(wParam) == 0) {
                SetWindowText(hwnd, "ready");
                return 0;
            }
            const std::string title = "answer " + std::to_string(ask(hwnd, LOWORD(wParam)));
            SetWindowText(hwnd, title.c_str());
            return 0;
        }
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR lpszCmdLine, int nCmdShow) {
    g_file = lpszCmdLine ? lpszCmdLine : "";
    const auto slash = g_file.rfind('/');
    if (!g_file.empty() && g_file[0] == '/' && slash != std::string::npos) {
        char folder[512];
        if (HostPathToDosName(g_file.substr(0, slash).c_str(), folder, sizeof folder))
            g_file = std::string(folder) + "\\" + g_file.substr(slash + 1);
    }
    WNDCLASS wc{};
    wc.lpfnWndProc = HELPASKERWNDPROC;
    wc.hInstance = hInstance;
    wc.lpszClassName = "HelpAsker";
    if (!RegisterClass(&wc)) return 1;
    HWND hwnd = CreateWindow("HelpAsker", "ready", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, 0, 0,
                             hInstance, nullptr);
    if (!hwnd) return 1;
    ShowWindow(hwnd, nCmdShow);
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0))
        DispatchMessage(&msg);
    return 0;
}

[[gnu::used]] static const void* const asker_procedures[] = {
    reinterpret_cast<const void*>(&WinMain),
    reinterpret_cast<const void*>(&HELPASKERWNDPROC),
};
