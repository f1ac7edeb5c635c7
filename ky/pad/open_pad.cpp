// Opening pads: a new untitled pad, or one for a file that is not open yet.
#include "pad/pad_files.h"
#include "shell/app_state.h"

HWND OpenPad(LPCSTR name) {
    AppState& app = App();
    // An empty name counts as none, so it also opens an untitled pad.
    if (name != nullptr && name[0] == '\0') name = nullptr;
    OFSTRUCT of{};
    // When the file is already open, that pad has been brought to the top and no new pad is made;
    // 0 answers this case.
    if (FindOpenPad(name, &of) == 1) return 0;
    MDICREATESTRUCT mcs{};
    mcs.szClass = "Dialog";
    // The title is "UNTITLED" or the parsed full name, and FindOpenPad later compares against
    // exactly this title.
    mcs.szTitle = of.szPathName;
    mcs.hOwner = app.hInst;
    mcs.x = mcs.y = mcs.cx = mcs.cy = CW_USEDEFAULT;
    // Only the first pad, made while no pad is active, opens maximised.
    mcs.style = app.hwndActivePad == 0 ? WS_MAXIMIZE : 0;
    app.hwndActivePad = static_cast<HWND>(
        SendMessage(app.hwndClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
    const HWND pad = app.hwndActivePad;
    if (pad == 0) return 0;
    SetWindowWord(pad, PAD_UNTITLED, name == nullptr ? 1 : 0);
    // A pad whose file fails to load is destroyed again.
    if (name != nullptr && LoadPadFile(pad, name) == 0)
        SendMessage(app.hwndClient, WM_MDIDESTROY, pad, 0);
    return app.hwndActivePad;
}

WORD FindOpenPad(LPCSTR name, LPOFSTRUCT of) {
    AppState& app = App();
    if (name == nullptr) {
        lstrcpy(of->szPathName, "UNTITLED");
        return 0;
    }
    OpenFile(name, of, OF_PARSE);
    for (HWND child = GetWindow(app.hwndClient, GW_CHILD); child != 0;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if (GetWindow(child, GW_OWNER) != 0) continue;  // an icon's title
        // The title goes into the shared szPathBuf, the same buffer SavePad and WritePadFile use
        // for the name to save.
        GetWindowText(child, app.szPathBuf, KY_PATH_SIZE - 1);
        // lstrcmp is exact, so a pad matches only when its title and the parsed name agree
        // character for character.
        if (lstrcmp(app.szPathBuf, of->szPathName) == 0) {
            BringWindowToTop(child);
            return 1;
        }
    }
    return 0;
}
