// MessageBox: a dialog made on the spot, sized to its text (lines broken at
// "\n" and wrapped when too wide), with the icon of its kind at the left and
// its buttons centred below, centred on the screen and modal to its owner.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/user/dialogs/dialog_box.h"
#include "win/gdi.h"

namespace user {

namespace {

struct ButtonDef {
    int id;
    const char* text;
};

// The buttons of an MB_* type, left to right.
std::vector<ButtonDef> buttons_of(UINT type) {
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
        case MB_ABORTRETRYIGNORE:
            return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
        case MB_YESNOCANCEL:
            return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
        case MB_YESNO:
            return {{IDYES, "&Yes"}, {IDNO, "&No"}};
        case MB_RETRYCANCEL:
            return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
        default:
            return {{IDOK, "OK"}};
    }
}

// The system icon of an MB_ICON* type, or nullptr.
LPCSTR icon_of(UINT type) {
    switch (type & MB_ICONMASK) {
        case MB_ICONHAND:
            return IDI_HAND;
        case MB_ICONQUESTION:
            return IDI_QUESTION;
        case MB_ICONEXCLAMATION:
            return IDI_EXCLAMATION;
        case MB_ICONASTERISK:
            return IDI_ASTERISK;
        default:
            return nullptr;
    }
}

constexpr int kIconId = 0xFFFF;
constexpr const char* kTypeProp = "#MessageBoxType";

// The box's procedure: the default button focused, each button ends the box
// with its id.
BOOL CALLBACK message_box_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_INITDIALOG: {
            SetProp(dlg, kTypeProp, lp);
            UINT type = static_cast<UINT>(lp);
            if (LPCSTR icon = icon_of(type))
                SendDlgItemMessage(dlg, kIconId, STM_SETICON, LoadIcon(0, icon), 0);
            std::vector<ButtonDef> b = buttons_of(type);
            std::size_t def = ((type & MB_DEFMASK) >> 8);
            if (def >= b.size()) def = 0;
            SendMessage(dlg, DM_SETDEFID, static_cast<WPARAM>(b[def].id), 0);
            HWND h = GetDlgItem(dlg, b[def].id);
            SendMessage(dlg, WM_NEXTDLGCTL, h, 1);
            return FALSE;
        }
        case WM_COMMAND: {
            UINT type = static_cast<UINT>(GetProp(dlg, kTypeProp));
            int id = static_cast<int>(wp);
            if (GetDlgItem(dlg, id) && id != kIconId) {
                EndDialog(dlg, id);
                return TRUE;
            }
            // Escape without a Cancel button: an OK box still answers OK.
            if (id == IDCANCEL && (type & MB_TYPEMASK) == MB_OK) EndDialog(dlg, IDOK);
            return TRUE;
        }
        case WM_DESTROY:
            RemoveProp(dlg, kTypeProp);
            return FALSE;
        default:
            return FALSE;
    }
}

// Lays out a box for `text` in pixels of the system font.
DialogSpec layout(LPCSTR text, LPCSTR caption, UINT type) {
    DialogSpec s;
    s.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    s.caption = caption ? caption : "Error";
    s.font = 0;
    s.centered = true;
    HDC hdc = GetDC(0);
    HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    int cx = std::max<int>(1, tm.tmAveCharWidth);
    int cy = std::max<int>(1, tm.tmHeight);
    s.base_x = cx;
    s.base_y = cy;
    // As wide as its longest line, at most five eighths of the screen; a
    // longer line is wrapped at that width.
    std::string body = text ? text : "";
    const UINT format = DT_EXPANDTABS | DT_NOPREFIX;
    RECT measure{0, 0, 0, 0};
    DrawText(hdc, body.c_str(), -1, &measure, DT_CALCRECT | format);
    measure.right = std::min<int>(measure.right, GetSystemMetrics(SM_CXSCREEN) * 5 / 8);
    DrawText(hdc, body.c_str(), -1, &measure, DT_CALCRECT | DT_WORDBREAK | format);
    std::vector<ButtonDef> buttons = buttons_of(type);
    int button_w = cx * 10;
    for (const ButtonDef& b : buttons) {
        RECT r{0, 0, 0, 0};
        DrawText(hdc, b.text, -1, &r, DT_CALCRECT | DT_SINGLELINE);
        button_w = std::max<int>(button_w, r.right + cx * 2);
    }
    SelectObject(hdc, old);
    ReleaseDC(0, hdc);

    int margin = cx * 2;
    int gap = cx * 2;
    int button_h = cy * 7 / 4;
    bool has_icon = icon_of(type) != nullptr;
    int icon = GetSystemMetrics(SM_CXICON);
    int text_w = measure.right - measure.left;
    int text_h = std::max<int>(cy, measure.bottom - measure.top);
    int text_left = margin + (has_icon ? icon + margin : 0);
    int top_h = has_icon ? std::max(icon, text_h) : text_h;
    int buttons_w =
        static_cast<int>(buttons.size()) * button_w + static_cast<int>(buttons.size() - 1) * gap;
    int width = std::max(text_left + text_w + margin, buttons_w + 2 * margin);
    int text_top = margin + (top_h - text_h) / 2;
    int button_top = margin + top_h + cy;
    int height = button_top + button_h + cy;
    s.client = {0, 0, width, height};
    if (has_icon) {
        DialogItemSpec i;
        i.class_name = "static";
        i.style = WS_VISIBLE | SS_ICON;
        i.id = kIconId;
        i.rect = {margin, margin + (top_h - icon) / 2, margin + icon,
                  margin + (top_h - icon) / 2 + icon};
        s.items.push_back(i);
    }
    DialogItemSpec t;
    t.class_name = "static";
    t.text = body;
    t.style = WS_VISIBLE | SS_LEFT | SS_NOPREFIX | WS_GROUP;
    t.id = static_cast<WORD>(0xFFFE);
    t.rect = {text_left, text_top, text_left + text_w, text_top + text_h};
    s.items.push_back(t);
    int x = (width - buttons_w) / 2;
    for (std::size_t k = 0; k < buttons.size(); ++k) {
        DialogItemSpec b;
        b.class_name = "button";
        b.text = buttons[k].text;
        b.style = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | (k == 0 ? WS_GROUP : 0);
        b.id = static_cast<WORD>(buttons[k].id);
        b.rect = {x, button_top, x + button_w, button_top + button_h};
        s.items.push_back(b);
        x += button_w + gap;
    }
    return s;
}

}  // namespace

}  // namespace user

using namespace user;

int MessageBox(HWND hWndOwner, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
    if (hWndOwner && !IsWindow(hWndOwner)) return 0;
    DialogSpec dialog = layout(lpText, lpCaption, uType);
    HINSTANCE instance = hWndOwner ? GetWindowWord(hWndOwner, GWW_HINSTANCE) : 0;
    int r =
        run_modal_dialog(dialog, instance, hWndOwner, message_box_proc, static_cast<LPARAM>(uType));
    return r < 0 ? 0 : r;
}
