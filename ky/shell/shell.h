// The application shell: start-up, the frame window, the command dispatch
// and the menu state.
#pragma once

#include "windows.h"

// Help files and the frame's MDI client id.
#define KY_HELP_FILE "KY.HLP"
#define KY_HELP_ON_HELP_FILE "WINHELP.HLP"
#define KY_CLIENT_ID 1
// The Window popup's place on the menu bar.
#define KY_WINDOW_MENU_POSITION 5

// Registers the frame class "Ky" and the pad class "Dialog" and the six
// registered messages. Answers TRUE when both classes were registered.
BOOL InitApplication();
// Reads the settings, loads the stamps and the caption, creates and shows the
// frame, loads the accelerators, makes the data directory current, opens the
// first pad and greets a running DBA. Answers TRUE when the frame, the MDI
// client and the accelerator table exist.
BOOL InitInstance(LPSTR lpszCmdLine, int nCmdShow);
// Copies the first line of the resource `name` of type `type` (up to its line
// feed, at most size - 1 bytes) into `field`; leaves it as it was when the
// resource cannot be found, loaded or locked.
void LoadStamp(LPSTR field, LPCSTR name, LPCSTR type);

// The frame class's window procedure.
LRESULT KYWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Asks every pad (WM_QUERYENDSESSION) in the client's child order; FALSE at
// the first that refuses, TRUE when all agree (also with no pad).
BOOL QueryCloseAll();
// Carries out a menu command or accelerator key; answers 0 for the commands
// of the menu, else DefFrameProc's answer.
LRESULT FrameCommand(WPARAM command, LPARAM lParam);
// Greys and checks the menu items by the state of the program.
void InitFrameMenu();
// The About box's dialog procedure.
BOOL DIALOGABOUTDLGPROC(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam);
