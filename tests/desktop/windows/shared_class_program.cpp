// A program whose first instance registers the window class "SharedClass"
// (procedure SHAREDWNDPROC, exported) and whose later instances register
// nothing; every instance creates a top-level window of that class titled
// with its command line. The window answers WM_USER + 9 with 90 plus its
// class's window extra bytes, and the program ends when it is closed.
#include "kyx/app_state.h"
#include "windows.h"

LRESULT CALLBACK SHAREDWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

namespace {
struct AppState {
    WORD unused;
};
}  // namespace

KY_PROGRAM(SHAREDPROG, AppState, 0x1000, 0x1000);
EXPORT_PROC(SHAREDPROG, SHAREDWNDPROC);

LRESULT CALLBACK SHAREDWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_USER + 9:
            return 90 + GetClassWord(hwnd, GCW_CBWNDEXTRA);
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpszCmdLine, int) {
    if (!hPrevInstance) {
        WNDCLASS wc{};
        wc.lpfnWndProc = SHAREDWNDPROC;
        wc.cbWndExtra = 8;
        wc.hInstance = hInstance;
        wc.lpszClassName = "SharedClass";
        if (!RegisterClass(&wc)) return 1;
    }
    HWND hwnd = CreateWindow("SharedClass", lpszCmdLine, WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, 0, 0,
                             hInstance, nullptr);
    if (!hwnd) return 2;
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0))
        DispatchMessage(&msg);
    return 0;
}
