// The entry point, the two stages of start-up, and the message loop.
#include "dba_exchange.h"
#include "exchange/database_link.h"
#include "pad/pad_files.h"
#include "pad/pad_window.h"
#include "res/ky_ids.h"
#include "shell/app_state.h"
#include "shell/shell.h"

// The first copy registers the window classes and messages. A later copy skips that and takes the
// six registered message numbers from the previous copy instead. Both then make the frame and run
// the loop until WM_QUIT, answering 0 on every path.
int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpszCmdLine, int nCmdShow) {
    AppState& app = App();
    app.hInst = hInstance;
    if (hPrevInstance != 0) {
        // GetInstanceData copies the bytes at the same offset in the previous copy's data segment,
        // so the block lands over msgInitiate through msgStatus of this record.
        GetInstanceData(hPrevInstance, reinterpret_cast<BYTE*>(&app.msgInitiate),
                        KY_MESSAGE_BLOCK_SIZE);
    } else if (!InitApplication()) {
        return 0;
    }
    if (!InitInstance(lpszCmdLine, nCmdShow)) return 0;
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        // MDI system keys are tried only while a pad is open, and before the frame's accelerators.
        // A message either one turns into a command is not translated or dispatched again.
        if (App().hwndActivePad != 0 && TranslateMDISysAccel(App().hwndClient, &msg)) continue;
        if (TranslateAccelerator(App().hwndFrame, App().hAccel, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return 0;
}

BOOL InitApplication() {
    AppState& app = App();
    // One zeroed WNDCLASS serves both classes. The pad class keeps the frame's instance, cursor,
    // background and menu name, and changes only the procedure, extra bytes, icon and class name.
    WNDCLASS* wc = static_cast<WNDCLASS*>(operator new(sizeof(WNDCLASS)));
    *wc = WNDCLASS{};
    wc->lpfnWndProc = KYWNDPROC;
    wc->hInstance = app.hInst;
    wc->hIcon = LoadIcon(app.hInst, "KyIcon");
    wc->hCursor = LoadCursor(0, IDC_ARROW);
    wc->hbrBackground = static_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    wc->lpszMenuName = "KyMenu";
    wc->lpszClassName = KY_FRAME_CLASS;
    const bool frame = RegisterClass(wc) != 0;
    wc->lpfnWndProc = PADWNDPROC;
    wc->cbWndExtra = PAD_EXTRA_BYTES;
    wc->hIcon = LoadIcon(app.hInst, "PadIcon");
    wc->lpszClassName = "Dialog";
    const bool pad = RegisterClass(wc) != 0;
    operator delete(wc);
    // The DBA messages are registered even when a class failed. The start-up still fails unless
    // both classes registered.
    RegisterDbaMessages();
    return frame && pad;
}

BOOL InitInstance(LPSTR lpszCmdLine, int nCmdShow) {
    AppState& app = App();
    // What a KY or DBA that has gone left in the temporary folder: requests
    // never taken and answers never handled.
    RemoveStaleTempFiles(REQUEST_FILE_PATTERN);
    RemoveStaleTempFiles(RESPONSE_FILE_PATTERN);
    app.hWaitCursor = LoadCursor(0, IDC_WAIT);
    GetProfileString("TamorKy", "UserName", "", app.szUserId, KY_NAME_SIZE);
    GetProfileString("TamorKy", "UserPassword", "", app.szPassword, KY_NAME_SIZE);
    LoadStamp(app.szDateStamp, "KyDateStamp", "TEXT_DATE_STAMP");
    LoadStamp(app.szTimeStamp, "KyTimeStamp", "TEXT_TIME_STAMP");
    LoadStamp(app.szVersionStamp, "KyVersion", "TEXT_VERSION");
    LoadString(app.hInst, IDS_CAPTION, app.szCaption, KY_NAME_SIZE);
    // The frame's WM_CREATE makes the MDI client and sets hwndClient, so both are checked as soon
    // as CreateWindow returns.
    app.hwndFrame = CreateWindow(
        KY_FRAME_CLASS, app.szCaption, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, app.hInst, nullptr);
    if (app.hwndFrame == 0 || app.hwndClient == 0) return FALSE;
    app.hAccel = LoadAccelerators(app.hInst, "KyAccelerators");
    if (app.hAccel == 0) return FALSE;
    ShowWindow(app.hwndFrame, nCmdShow);
    UpdateWindow(app.hwndFrame);

    char directory[KY_PATH_SIZE];
    GetProfileString("TamorKy", "DataFilePath", "", directory, sizeof directory);
    const int length = lstrlen(directory);
    // A trailing backslash is dropped, so "C:\DATA\" becomes "C:\DATA" before the directory
    // change.
    if (length > 0 && directory[length - 1] == '\\') directory[length - 1] = '\0';
    DosChangeDirectory(directory);

    const bool has_name = lpszCmdLine != nullptr && lpszCmdLine[0] != '\0';
    // A pad opens when the command line names a file, or when OpenNew is non-zero; in the latter
    // case OpenPad gets the empty command line.
    if (GetProfileInt("TamorKy", "OpenNew", 0) != 0 || has_name) OpenPad(lpszCmdLine);
    FindDba();
    return TRUE;
}

// Copies the first line of the named resource into a KY_STAMP_SIZE field. When the resource cannot
// be found, loaded or locked, the field is left as it was.
void LoadStamp(LPSTR field, LPCSTR name, LPCSTR type) {
    AppState& app = App();
    const HRSRC found = FindResource(app.hInst, name, type);
    if (found == 0) return;
    const HGLOBAL loaded = LoadResource(app.hInst, found);
    if (loaded == 0) return;
    const char* data = LockResource(loaded);
    if (data == nullptr) {
        FreeResource(loaded);
        return;
    }
    // The stamps are one short line; a longer one is cut to its field.
    const DWORD size = SizeofResource(app.hInst, found);
    int n = 0;
    // Copying stops at a newline, at the resource's end, or after 33 characters; a 40-character
    // line keeps its first 33 and its terminator goes in field[33].
    while (n < KY_STAMP_SIZE - 1 && static_cast<DWORD>(n) < size && data[n] != '\n') {
        field[n] = data[n];
        ++n;
    }
    field[n] = '\0';
    UnlockResource(loaded);
    FreeResource(loaded);
}
