// A small program on the window manager that plays the Database
// Administrator's side of the registered messages, for the tests of programs
// meeting on one desktop; it is built as "dba" alone in a folder that those
// tests put on the PATH. Its main window has class DBA_CLASS and title
// DBA_TITLE. It answers TamorStatus with the number on its command line (1 when
// none); on TamorInitiate it posts TamorLogOn back to the window in wParam
// and remembers it. WM_USER + 1 sends WM_USER + 2 to the window in wParam and
// answers that result plus one; WM_USER + 3 answers 1 when it started as an
// icon plus 2 when it is the active window; WM_USER + 4 posts TamorLogOff to
// the remembered window; WM_USER + 6 answers its process id. A child window titled "Ready" lies in
// it. It ends when its main window is closed, and after a minute in any case, so that a stand-in
// that a test forgot never outlives the test run.
#include <unistd.h>

#include <cstdlib>

#include "dba_exchange.h"
#include "windows.h"

namespace {

UINT msgInitiate, msgLogOff, msgLogOn, msgStatus;
LRESULT status_answer = 1;
HWND hwndKy = 0;

LRESULT CALLBACK DBAWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != 0 && msg == msgStatus) return status_answer;
    if (msg != 0 && msg == msgInitiate) {
        hwndKy = wParam;
        PostMessage(wParam, msgLogOn, hwnd, 0);
        return 0;
    }
    switch (msg) {
        case WM_USER + 1:
            return SendMessage(wParam, WM_USER + 2, 0, 0) + 1;
        case WM_USER + 3:
            return (IsIconic(hwnd) ? 1 : 0) + (GetActiveWindow() == hwnd ? 2 : 0);
        case WM_USER + 4:
            PostMessage(hwndKy, msgLogOff, 0, 0);
            return 0;
        case WM_USER + 6:
            return ::getpid();
        case WM_TIMER:
            DestroyWindow(hwnd);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR lpszCmdLine, int nCmdShow) {
    if (lpszCmdLine && *lpszCmdLine >= '0' && *lpszCmdLine <= '9') {
        status_answer = std::atoi(lpszCmdLine);
    }
    msgInitiate = RegisterWindowMessage(DBA_MSG_INITIATE);
    msgLogOff = RegisterWindowMessage(DBA_MSG_LOGOFF);
    msgLogOn = RegisterWindowMessage(DBA_MSG_LOGON);
    RegisterWindowMessage(DBA_MSG_QUERY);
    RegisterWindowMessage(DBA_MSG_RESPONSE);
    msgStatus = RegisterWindowMessage(DBA_MSG_STATUS);

    WNDCLASS wc{};
    wc.lpfnWndProc = DBAWNDPROC;
    wc.hInstance = hInstance;
    wc.lpszClassName = DBA_CLASS;
    if (!RegisterClass(&wc)) return 1;
    HWND hwnd = CreateWindow(DBA_CLASS, DBA_TITLE, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, hInstance, nullptr);
    if (!hwnd) return 1;
    // A child for the robot to find by its text.
    CreateWindow(DBA_CLASS, "Ready", WS_CHILD | WS_VISIBLE, 4, 4, 60, 20, hwnd, 0, hInstance,
                 nullptr);
    ShowWindow(hwnd, nCmdShow);
    SetTimer(hwnd, 1, 60000, nullptr);
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return 0;
}
