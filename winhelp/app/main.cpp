// The program `winhelp`, the help viewer: the platform's start-up (ky_startup)
// calls WinMain. The window and dialog procedures are named here so that the
// linker keeps them and their exports by name.
#include "topic_window.h"
#include "viewer_dialogs.h"
#include "windows.h"

LRESULT CALLBACK HELPWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

[[gnu::used]] static const void* const winhelp_exported_procedures[] = {
    reinterpret_cast<const void*>(&WinMain),
    reinterpret_cast<const void*>(&HELPWNDPROC),
    reinterpret_cast<const void*>(&HELPTOPICWNDPROC),
    reinterpret_cast<const void*>(&HELPSEARCHDLGPROC),
    reinterpret_cast<const void*>(&HELPHISTORYDLGPROC),
    reinterpret_cast<const void*>(&HELPNAMEDLGPROC),
};
