// The menu's greying and check marks, brought up to date before any menu
// opens and before an accelerator key becomes a command.
#include <initializer_list>

#include "exchange/database_link.h"
#include "res/ky_ids.h"
#include "shell/app_state.h"
#include "shell/shell.h"

namespace {

// Enables the item or greys it, looked up by command number.
void enable(HMENU menu, UINT item, bool on) {
    EnableMenuItem(menu, item, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
}

}  // namespace

// Printer Setup needs level 2, meaning the driver exports EXTDEVICEMODE, which PrinterSetup calls.
// The two option checks are ORed in directly because those flags hold 0 or MF_CHECKED.
void InitFrameMenu() {
    AppState& app = App();
    const HMENU menu = GetMenu(app.hwndFrame);
    enable(menu, IDM_PRINTSETUP, app.printerLevel >= 2);
    CheckMenuItem(menu, IDM_ACKNOWLEDGE, MF_BYCOMMAND | app.fAcknowledge);
    CheckMenuItem(menu, IDM_WARNONCLOSE, MF_BYCOMMAND | app.fWarnOnClose);
    if (app.hwndActivePad != 0) {
        const HWND edit = app.hwndActiveEdit;
        const int length = GetWindowTextLength(edit);
        // EM_GETSEL gives the selection's start in the low word and its end in the high word. A
        // selection from 3 to 7 enables Cut, Copy and Delete, while a bare caret at 5..5 does not.
        const DWORD selection = static_cast<DWORD>(SendMessage(edit, EM_GETSEL, 0, 0));
        const bool selected = LOWORD(selection) != HIWORD(selection);
        enable(menu, IDM_SAVE, true);
        enable(menu, IDM_SAVEAS, true);
        // Print is offered with any pad; without a printer it says so.
        enable(menu, IDM_PRINT, true);
        enable(menu, IDM_UNDO, SendMessage(edit, EM_CANUNDO, 0, 0) != 0);
        enable(menu, IDM_CUT, selected);
        enable(menu, IDM_COPY, selected);
        enable(menu, IDM_DELETE, selected);
        enable(menu, IDM_PASTE, IsClipboardFormatAvailable(CF_TEXT) != 0);
        enable(menu, IDM_SELECTALL, length != 0);
        enable(menu, IDM_FIND, length != 0);
        enable(menu, IDM_TIMEDATE, true);
        enable(menu, IDM_WORDWRAP, true);
        CheckMenuItem(menu, IDM_WORDWRAP,
                      MF_BYCOMMAND |
                          (GetWindowWord(app.hwndActivePad, PAD_WRAP) ? MF_CHECKED : MF_UNCHECKED));
        // Find Next and Find Previous need both a remembered search text and a pad that has text.
        const bool can_search = app.szFindText[0] != '\0' && length != 0;
        enable(menu, IDM_FINDNEXT, can_search);
        enable(menu, IDM_FINDPREV, can_search);
        // Execute is offered only while DbaReady answers non-zero.
        enable(menu, IDM_EXECUTE, DbaReady() != 0);
        for (UINT item : {IDM_TILE, IDM_CASCADE, IDM_ARRANGE, IDM_CLOSEALL})
            enable(menu, item, true);
    } else {
        // With no pad open, every command that acts on a pad or its edit control is greyed and
        // Word Wrap loses its check, so none of them can be chosen from the menu.
        for (UINT item : {IDM_SAVE, IDM_SAVEAS, IDM_PRINT, IDM_UNDO, IDM_CUT, IDM_COPY, IDM_PASTE,
                          IDM_DELETE, IDM_SELECTALL, IDM_TIMEDATE, IDM_WORDWRAP})
            enable(menu, item, false);
        CheckMenuItem(menu, IDM_WORDWRAP, MF_BYCOMMAND | MF_UNCHECKED);
        for (UINT item : {IDM_FIND, IDM_FINDNEXT, IDM_FINDPREV, IDM_EXECUTE, IDM_TILE, IDM_CASCADE,
                          IDM_ARRANGE, IDM_CLOSEALL})
            enable(menu, item, false);
    }
}
