// The help engine's entry: there is no help engine yet, so every request is
// refused.
#include "win/user.h"

BOOL WinHelp(HWND hwnd, LPCSTR lpszHelpFile, UINT fuCommand, LPARAM dwData) {
    (void)hwnd;
    (void)lpszHelpFile;
    (void)fuCommand;
    (void)dwData;
    return FALSE;
}
