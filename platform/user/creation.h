// Creating and destroying windows (CreateWindow, DestroyWindow).
#pragma once

#include "win/user.h"

namespace user {

// CreateWindowEx: the class found by name or atom, the window made with the
// original's message order (WM_GETMINMAXINFO for overlapped and sizable
// windows, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE,
// WM_PARENTNOTIFY to the parent, then shown when WS_VISIBLE). Answers the
// handle, or 0 when the class or parent is unknown or WM_NCCREATE answers 0
// or WM_CREATE answers -1 (the window is then destroyed again).
HWND create_window(DWORD ex_style, LPCSTR class_name, LPCSTR window_name, DWORD style, int x, int y,
                   int cx, int cy, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
// DestroyWindow: owned windows first, then WM_DESTROY to the window and its
// children (parents first), then WM_NCDESTROY (children first) as each is
// freed; focus and activation move on. Answers false for an unknown window or
// one already being destroyed.
bool destroy_window(HWND hwnd);

}  // namespace user
