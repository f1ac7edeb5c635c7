// The frame window: the MDI client, the options kept in WIN.INI, closing,
// and the Database Administrator's messages.
#include <vector>

#include "exchange/database_link.h"
#include "exchange/response_handling.h"
#include "pad/file_errors.h"
#include "print/printer.h"
#include "res/ky_ids.h"
#include "shell/app_state.h"
#include "shell/shell.h"

namespace {

void create_client(HWND frame) {
    AppState& app = App();
    CLIENTCREATESTRUCT ccs{};
    ccs.hWindowMenu = GetSubMenu(GetMenu(frame), KY_WINDOW_MENU_POSITION);
    ccs.idFirstChild = IDM_FIRSTCHILD;
    app.hwndClient = CreateWindow("mdiclient", nullptr, WS_CHILD | WS_CLIPCHILDREN, 0, 0, 0, 0,
                                  frame, static_cast<HMENU>(KY_CLIENT_ID), app.hInst, &ccs);
    ShowWindow(app.hwndClient, SW_SHOW);
}

// "1" when the menu item carries a check mark, else "0".
LPCSTR check_text(UINT item) {
    return (GetMenuState(GetMenu(App().hwndFrame), item, MF_BYCOMMAND) & MF_CHECKED) ? "1" : "0";
}

// Brings printerLevel and the printer's names up to date.
void check_printer() {
    const HDC dc = GetPrinterDC();
    if (dc != 0) DeleteDC(dc);
}

}  // namespace

LRESULT KYWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    AppState& app = App();
    if (app.hwndFrame == 0) app.hwndFrame = hwnd;
    switch (message) {
        case WM_CREATE:
            if (GetProfileInt("TamorKy", "Acknowledge", 0) != 0) app.fAcknowledge = MF_CHECKED;
            if (GetProfileInt("TamorKy", "WarnOnClose", 0) != 0) app.fWarnOnClose = MF_CHECKED;
            // The menu shows the options from the start, so that closing before
            // any menu has opened writes back what was read.
            CheckMenuItem(GetMenu(hwnd), IDM_ACKNOWLEDGE, MF_BYCOMMAND | app.fAcknowledge);
            CheckMenuItem(GetMenu(hwnd), IDM_WARNONCLOSE, MF_BYCOMMAND | app.fWarnOnClose);
            create_client(hwnd);
            check_printer();
            SetTimer(hwnd, IDT_AUTOSTART, AUTOSTART_DELAY, nullptr);
            return 0;
        case WM_DESTROY:
            WinHelp(app.hwndFrame, KY_HELP_FILE, HELP_QUIT, 0);
            PostQuitMessage(0);
            return 0;
        case WM_CLOSE:
            if (QueryCloseAll()) {
                BOOL saved =
                    WriteProfileString("TamorKy", "Acknowledge", check_text(IDM_ACKNOWLEDGE));
                const int error = GetFileErrno();
                if (!WriteProfileString("TamorKy", "WarnOnClose", check_text(IDM_WARNONCLOSE))) {
                    saved = FALSE;
                } else if (!saved) {
                    SetFileErrno(error);
                }
                if (!saved) {
                    // A WIN.INI the user may not write (or a full disk): say so.
                    char name[] = "WIN.INI";
                    FileErrorBox(hwnd, name, 0, MB_OK);
                }
                DestroyWindow(hwnd);
            }
            return 0;
        case WM_QUERYENDSESSION:
            return QueryCloseAll() ? 1 : 0;
        case WM_DEVMODECHANGE:
            check_printer();
            return 0;
        case WM_COMMAND:
            return FrameCommand(wParam, lParam);
        case WM_TIMER:
            AutoStartDba();
            KillTimer(hwnd, IDT_AUTOSTART);
            return 0;
        case WM_INITMENU:
            InitFrameMenu();
            return 0;
        default:
            break;
    }
    if (message == app.msgLogOff || message == app.msgLogOn) {
        DbaLinkMessage(message, wParam);
    } else if (message == app.msgResponse && message != 0) {
        const DWORD value = static_cast<DWORD>(lParam);
        ProcessResponse(HIWORD(value), LOWORD(value));
    }
    return DefFrameProc(hwnd, app.hwndClient, message, wParam, lParam);
}
EXPORT_PROC(KY, KYWNDPROC);

BOOL QueryCloseAll() {
    AppState& app = App();
    // The pads in the client's order as it stands now: a pad that asks the
    // user comes to the front, which changes that order.
    std::vector<HWND> pads;
    for (HWND child = GetWindow(app.hwndClient, GW_CHILD); child != 0;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if (GetWindow(child, GW_OWNER) != 0) continue;  // an icon's title
        pads.push_back(child);
    }
    for (HWND pad : pads)
        if (IsWindow(pad) && SendMessage(pad, WM_QUERYENDSESSION, 0, 0) != 0) return FALSE;
    return TRUE;
}
