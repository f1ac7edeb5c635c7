// The pad window: one MDI child holding one multi-line edit control.
#pragma once

#include "windows.h"

// The id of a pad's edit control.
#define PAD_EDIT_ID 512

// The pad class's window procedure.
LRESULT PADWNDPROC(HWND pad, UINT message, WPARAM wParam, LPARAM lParam);
// The pad's WM_COMMAND handling: the pad commands the frame sends on and the
// edit control's notifications. Answers 0, or DefMDIChildProc's answer for an
// edit notification other than EN_CHANGE.
LRESULT PadCommand(HWND pad, UINT message, WPARAM wParam, LPARAM lParam);
// Switches word wrap by putting the text into a new edit control of the
// other style.
void ToggleWordWrap(HWND pad);
// The close prompt: 0 when the pad may close (saved, dropped or no question
// due), non-zero when it is to stay open.
WORD QueryClosePad(HWND pad);
