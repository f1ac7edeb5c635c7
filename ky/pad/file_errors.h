// Message boxes for failed file operations and for plain string-table texts.
#pragma once

#include "windows.h"

// Reports the file operation that has just failed: the message chosen by the
// file error number (GetFileErrno) formatted with `name`, which is first
// converted to capitals in place, in a box owned by `owner` with caption
// szCaption and style `buttons` | MB_ICONEXCLAMATION. When `item` is not 0,
// that control of `owner` then gets the focus. Answers the box's result
// (IDOK, IDCANCEL; 0 when it could not be shown).
int FileErrorBox(HWND owner, LPSTR name, int item, UINT buttons);

// Shows string-table entry `id` (at most 256 characters, unformatted; empty
// when it cannot be loaded) in a box owned by `owner` with caption szCaption
// and style `style`. Answers the box's result.
int MessageBoxById(HWND owner, UINT id, UINT style);
