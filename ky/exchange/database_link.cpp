#include "exchange/database_link.h"

#include "pad/file_errors.h"
#include "res/ky_ids.h"
#include "shell/app_state.h"

namespace {

constexpr char kDbaClass[] = "TamorDba";
constexpr char kDbaTitle[] = "Dba";
constexpr char kDbaCommand[] = "dba /s+";

}  // namespace

void RegisterDbaMessages() {
    AppState& app = App();
    app.msgInitiate = RegisterWindowMessage("TamorInitiate");
    app.msgLogOff = RegisterWindowMessage("TamorLogOff");
    app.msgLogOn = RegisterWindowMessage("TamorLogOn");
    app.msgQuery = RegisterWindowMessage("TamorQuery");
    app.msgResponse = RegisterWindowMessage("TamorResponse");
    app.msgStatus = RegisterWindowMessage("TamorStatus");
}

void FindDba() {
    AppState& app = App();
    app.hwndDba = FindWindow(kDbaClass, kDbaTitle);
    if (app.hwndDba != 0) PostMessage(app.hwndDba, app.msgInitiate, app.hwndFrame, 0);
}

BOOL DbaLinkMessage(UINT msg, WPARAM wParam) {
    AppState& app = App();
    if (msg == 0) return FALSE;  // numbers not registered (yet) match nothing
    if (msg == app.msgLogOff) {
        app.hwndDba = 0;
        return TRUE;
    }
    if (msg == app.msgLogOn) {
        app.hwndDba = wParam;
        return TRUE;
    }
    return FALSE;
}

BOOL DbaReady() {
    AppState& app = App();
    if (app.hwndDba == 0) return FALSE;
    return SendMessage(app.hwndDba, app.msgStatus, app.hwndFrame, 0) != 0;
}

void StartDba() {
    AppState& app = App();
    HCURSOR previous = SetCursor(app.hWaitCursor);
    if (WinExec(kDbaCommand, SW_SHOWMINNOACTIVE) <= 32) {
        MessageBoxById(app.hwndFrame, IDS_DBANOTAVAILABLE, MB_ICONEXCLAMATION | MB_OK);
    }
    SetCursor(previous);
}

void AutoStartDba() {
    AppState& app = App();
    if (app.hwndDba == 0 && GetProfileInt("TamorKy", "AutoStart", 0) != 0) {
        WinExec(kDbaCommand, SW_SHOWMINNOACTIVE);
    }
    KillTimer(app.hwndFrame, IDT_AUTOSTART);
}
