// Another program of the desktop for the clipboard tests. "echo" pastes the
// clipboard into an edit control of its own, adds " seen" and copies the
// whole text back; "empty" empties the clipboard. It then ends.
#include <cstring>

#include "kyx/app_state.h"
#include "windows.h"

KY_PROGRAM(CLIPPEER, int, 0x2000, 0x1000);

int PASCAL WinMain(HINSTANCE instance, HINSTANCE, LPSTR cmdLine, int) {
    if (std::strcmp(cmdLine, "empty") == 0) {
        if (!OpenClipboard(0)) return 1;
        EmptyClipboard();
        CloseClipboard();
        return 0;
    }
    HWND edit = CreateWindow("edit", "", ES_MULTILINE | ES_AUTOHSCROLL, 0, 0, 200, 100, 0, 0,
                             instance, nullptr);
    if (!edit) return 1;
    SendMessage(edit, WM_PASTE, 0, 0);
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0xFFFF, 0xFFFF));
    SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(" seen"));
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    SendMessage(edit, WM_COPY, 0, 0);
    DestroyWindow(edit);
    return 0;
}
