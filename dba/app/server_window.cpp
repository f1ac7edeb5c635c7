// The serving DBA: its entry point and its main window (DBA_CLASS, DBA_TITLE), which shows the
// DBA's state and carries the conversation with KY's frames.
#include <sodium.h>

#include <cctype>
#include <cstdio>
#include <string>

#include "dba_exchange.h"
#include "dba_server.h"
#include "exchange_paths.h"
#include "status_view.h"
#include "windows.h"

namespace {

dba_app::DbaServer* g_server = nullptr;

// Takes the command-line text; answers whether it holds the switch /s+
// (serve at once as an icon, without taking the activation).
bool has_serve_switch(const char* text) {
    std::string line = text ? text : "";
    for (char& c : line)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return line.find("/s+") != std::string::npos || line.find("-s+") != std::string::npos;
}

}  // namespace

// The main window's procedure: the registered messages of KY, the worker's
// completion, the display, and the end.
LRESULT CALLBACK DBAWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    dba_app::DbaServer* server = g_server;
    if (server && msg >= 0xC000) {
        const dba_app::TamorMessages& m = server->messages();
        if (msg == m.status) return server->status(wParam);
        if (msg == m.initiate) {
            server->initiate(wParam);
            return 0;
        }
        if (msg == m.query) {
            server->query(wParam, LOWORD(lParam), HIWORD(lParam));
            return 0;
        }
    }
    switch (msg) {
        case dba_app::DbaServer::kQueryDone:
            if (server) server->query_done();
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(hwnd, &ps);
            if (server && !IsIconic(hwnd)) dba_app::paint_status(hwnd, hdc, *server);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ENDSESSION:
            if (wParam && server) server->stop();
            return 0;
        case WM_DESTROY:
            if (server) server->stop();
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR lpszCmdLine, int nCmdShow) {
    if (sodium_init() < 0) {
        std::fputs("dba: the password library cannot start\n", stderr);
        return 1;
    }
    dba_app::TamorMessages messages;
    if (!messages.register_all()) {
        std::fputs("dba: the desktop's messages cannot be registered\n", stderr);
        return 1;
    }
    WNDCLASS wc{};
    wc.lpfnWndProc = DBAWNDPROC;
    wc.hInstance = hInstance;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = DBA_CLASS;
    if (!RegisterClass(&wc)) return 1;

    dba_app::remove_leftovers();
    dba_app::DbaServer server(messages);
    HWND hwnd = CreateWindow(DBA_CLASS, DBA_TITLE, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                             CW_USEDEFAULT, 520, 300, 0, 0, hInstance, nullptr);
    if (!hwnd) return 1;
    g_server = &server;
    ShowWindow(hwnd, has_serve_switch(lpszCmdLine) ? SW_SHOWMINNOACTIVE : nCmdShow);
    UpdateWindow(hwnd);
    server.start(hwnd);

    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    server.stop();
    g_server = nullptr;
    return static_cast<int>(msg.wParam);
}
