// Reports of queries that the Database Administrator rejected.
#pragma once

#include "windows.h"

// The name of the pad window class.
#define PAD_CLASS_NAME "Dialog"

// Composes the report of the error answer in `file` (string 26, "ERROR %s.
// Error detected at line %u of %s", with RecErrorText, RecErrorLine and
// RecErrorSource) and marks the error in `pad` by selecting the span (an
// empty span leaves the caret at its start), scrolled into view; the pad's
// text and its changed mark stay as they were. The span is clamped to the pad's text; a `pad`
// that no longer exists or is not one of this program's pads (a "Dialog"
// child of hwndClient with an edit control) is not touched, nor is any pad
// when the answer has no RecErrorSpan. A missing text reads as empty, a
// missing line as 0. Answers a new fixed local block holding the report,
// which the caller shows and frees; 0 when no memory is left.
HLOCAL ComposeErrorReport(HWND pad, HFILE file);

// The Error dialog ("DialogErrorDlg"), run with (file, pad) as its
// initialisation value: centred on the screen on a multiple of 8, no Close in
// its system menu, the report in control 50 and the expected tokens sorted in
// list box 49 with the first selected. OK, Enter and Escape end it with 0.
BOOL DIALOGERRORDLGPROC(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam);
