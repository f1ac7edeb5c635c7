/*
 * Keeps the link to the Database Administrator in the application state: message numbers are
 * registered once, hwndDba is set by the start-up search and by log-on and log-off, and both the
 * readiness question and AutoStart read it. RegisterDbaMessages has to run before FindDba, whose
 * posted message number would otherwise be 0.
 */
#include "exchange/database_link.h"

#include "dba_exchange.h"

#include "pad/file_errors.h"
#include "res/ky_ids.h"
#include "shell/app_state.h"

void RegisterDbaMessages() {
    AppState& app = App();
    app.msgInitiate = RegisterWindowMessage(DBA_MSG_INITIATE);
    app.msgLogOff = RegisterWindowMessage(DBA_MSG_LOGOFF);
    app.msgLogOn = RegisterWindowMessage(DBA_MSG_LOGON);
    app.msgQuery = RegisterWindowMessage(DBA_MSG_QUERY);
    app.msgResponse = RegisterWindowMessage(DBA_MSG_RESPONSE);
    app.msgStatus = RegisterWindowMessage(DBA_MSG_STATUS);
}

void FindDba() {
    AppState& app = App();
    app.hwndDba = FindWindow(DBA_CLASS, DBA_TITLE);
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
    // SendMessage waits for the DBA's answer; any nonzero value counts as ready.
    return SendMessage(app.hwndDba, app.msgStatus, app.hwndFrame, 0) != 0;
}

void StartDba() {
    AppState& app = App();
    HCURSOR previous = SetCursor(app.hWaitCursor);
    // WinExec answers 32 or less when the start fails, and only then is the warning shown.
    if (WinExec(DBA_START_COMMAND, SW_SHOWMINNOACTIVE) <= 32) {
        MessageBoxById(app.hwndFrame, IDS_DBANOTAVAILABLE, MB_ICONEXCLAMATION | MB_OK);
    }
    SetCursor(previous);
}

void AutoStartDba() {
    AppState& app = App();
    if (app.hwndDba == 0 && GetProfileInt("TamorKy", "AutoStart", 0) != 0) {
        WinExec(DBA_START_COMMAND, SW_SHOWMINNOACTIVE);
    }
    // The timer is killed on every call, whether or not a start was tried, so AutoStart acts at
    // most once per timer set.
    KillTimer(app.hwndFrame, IDT_AUTOSTART);
}
