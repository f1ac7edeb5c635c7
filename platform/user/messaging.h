// Delivering messages: a sent message is a direct call of the window's
// procedure; a posted one goes through the queue. Messages for windows of
// other programs are handed to the desktop seam (remote_delivery.cpp).
#pragma once

#include "win/user.h"

namespace user {

// Calls the window procedure of a window of this program; answers its result,
// or 0 when `hwnd` is not such a window.
LRESULT send(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// Posts to a window of this program (hwnd 0: the program itself); answers false
// when the window is not this program's.
bool post_local(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// The one place where messages for windows that are not this program's leave:
// answer false (and 0) until the desktop is installed.
bool post_remote(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
bool send_remote(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result);

}  // namespace user
