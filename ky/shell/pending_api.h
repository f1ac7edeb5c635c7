// Window-manager functions that KY calls and that the API façade is about to
// declare (system menus). Declared here with their standard signatures until
// windows.h has them; remove this header then.
#pragma once

#include "windows.h"

HMENU GetSystemMenu(HWND hwnd, BOOL fRevert);
BOOL DeleteMenu(HMENU hmenu, UINT idItem, UINT fuFlags);
