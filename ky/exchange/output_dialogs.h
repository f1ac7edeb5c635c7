// Where derived tables go: the Output To File dialog (screen, append to or
// overwrite a file) and the Save Derived Table dialog for a table too large
// for a pad.
#pragma once

#include "windows.h"

// "DialogOutputToFileDlg", given the address of szOutputPath: sets
// fOutputToFile, fOverwrite and szOutputPath at OK (an overwritten file is
// emptied then); Cancel changes nothing.
BOOL DIALOGOUTPUTTOFILEDLGPROC(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam);
// "DialogOutputSaveAsDlg", given the open response file: writes its derived
// table whole into the file the user names (ends with 1), or discards it
// (Delete or Escape, ends with 0).
BOOL DIALOGOUTPUTSAVEASDLGPROC(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam);
