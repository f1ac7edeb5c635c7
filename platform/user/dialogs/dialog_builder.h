// Making a dialog window and its controls: from a template in dialog units
// (scaled by the base units of the template's font) or from a layout already
// in pixels (message boxes).
#pragma once

#include <string>
#include <vector>

#include "platform/kernel/module/dialog_template.h"
#include "win/user.h"

namespace user {

struct DialogItemSpec {
    std::string class_name;
    std::string text;
    bool text_is_number = false;
    WORD text_number = 0;
    DWORD style = 0;
    RECT rect{};  // pixels, in the dialog's client area
    WORD id = 0;
};

struct DialogSpec {
    DWORD style = 0;
    std::string class_name;  // empty: the dialog class
    std::string caption;
    HFONT font = 0;  // 0: the system font
    bool owns_font = false;
    int base_x = 8;
    int base_y = 16;
    RECT client{};          // pixels: left and top relative to the owner's client area
                            // (the screen with DS_ABSALIGN or without an owner)
    bool centered = false;  // centre the window on the screen instead
    HMENU menu = 0;
    std::vector<DialogItemSpec> items;
};

// Turns a template into a dialog: the font made (bold, as dialog fonts are) and
// its base units measured; dialog units scaled (x by base_x / 4, y by base_y / 8).
DialogSpec spec_from_template(const kernel::DialogTemplate& t, HINSTANCE instance);

// Makes the dialog for `owner` (a child owner stands for its top-level
// window): the window hidden, its font, its controls in order, then
// WM_INITDIALOG with `param`; a TRUE answer puts the focus on the first tab
// stop. A modeless dialog with WS_VISIBLE is shown then. Answers the dialog,
// or 0 when a window could not be made (the dialog's owned font is freed then).
HWND build_dialog(const DialogSpec& dialog, HINSTANCE instance, HWND owner, DLGPROC proc,
                  LPARAM param, bool modal);

// The top-level window that stands for `hwnd` as an owner (0 for none).
HWND owner_window(HWND hwnd);

}  // namespace user
