// The modal menu loop: a window's menu bar with its system menu, or a popup
// tracked on its own (TrackPopupMenu), run with a message loop of its own.
// Keys and mouse input steer the menu; every other message of the program
// is dispatched as usual.
//
// Before anything opens the window hears WM_INITMENU (the bar, or the system
// menu when that is where the loop starts), then WM_INITMENUPOPUP before each
// popup opens (lParam: the popup's position in its parent, and 1 in the high
// word for the system menu) and WM_MENUSELECT as the selection moves (and
// with 0xFFFF flags and no menu when the loop ends).
//
// Keyboard: Left and Right move along the bar (into the system menu before
// the first item), Up and Down open a popup or move in it, Enter opens or
// chooses, Escape closes the innermost popup and, on the bar, ends the loop;
// a character chooses by mnemonic (a character that is none is offered to the
// window as WM_MENUCHAR, whose answer beeps, ends the loop or names an item);
// Alt or F10 ends the loop. Mouse: a press
// opens a bar item's popup, moving over the bar switches popups (a press on
// the title just passed onto keeps its popup open; a second press on an open
// popup's title closes the menu), a release on an item chooses it, a press
// outside every menu, also outside the program, ends the loop. Greyed and
// disabled items cannot be chosen.
//
// The key that ends the loop is used up whole: its character (made or
// arriving as Char input), its repeats and its release reach no window.
//
// A chosen item is posted to the window as WM_COMMAND (id, lParam 0), or as
// WM_SYSCOMMAND for an item of the system menu, after the loop has ended.
#pragma once

#include "win/user.h"

#pragma GCC visibility push(default)

namespace user {

// Runs the menu of `hwnd` for WM_SYSCOMMAND: SC_KEYMENU with `key` the
// character typed with Alt (0 for Alt or F10 alone, ' ' for the system menu,
// '-' for the system menu of a child window such as a document window),
// or SC_MOUSEMENU with `pt` the screen point pressed on the bar or the system
// menu box.
void track_window_menu(HWND hwnd, WPARAM command, UINT key, POINT pt);

// Tracks `menu` as a popup at `at` (screen; TPM_*ALIGN in `flags` says which
// edge lies there) for `owner`. Answers false for a bad menu or window.
bool track_popup_menu(HMENU menu, UINT flags, POINT at, HWND owner);

// The window whose menu is being tracked now, or 0.
HWND tracking_window();
// Ends a running menu loop at once, as WM_CANCELMODE does:
// its popups close, the mouse capture goes and nothing is chosen. For what
// takes the user elsewhere while a menu is open (a modal dialog or message
// box). Does nothing when no menu is open. The loop also ends by itself when
// a message it dispatched took or released the mouse capture.
void cancel_menu_mode();

}  // namespace user

#pragma GCC visibility pop
