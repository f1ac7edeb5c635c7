// Execute: sending the active pad's text to the Database Administrator.
#pragma once

#include "windows.h"

// Writes a new temporary request file (RecVersion 1, RecUserId, RecPassword,
// RecText with the pad's whole text as its edit control holds it, read in
// place from the control's buffer, and RecEnd), puts the file's full path into
// a global atom and posts msgQuery to hwndDba with wParam hwndFrame and
// lParam (atom, pad). Returns at once; the answer comes later as msgResponse.
// The file and the atom then belong to the DBA. Write failures go unnoticed;
// when no temporary file can be made at all it only beeps and posts nothing.
void ExecuteQuery(HWND pad);
