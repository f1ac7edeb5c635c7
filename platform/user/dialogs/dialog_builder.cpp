/*
 * Turns a dialog template into a pixel layout and then into live windows. spec_from_template makes
 * the template's font, measures its base units and scales every rectangle to pixels. build_dialog
 * puts the frame around the client rectangle, places it and creates the dialog window hidden. Its
 * DialogState is handed over through pending_dialog_state so that DefDlgProc can attach it on
 * WM_NCCREATE. The controls follow in template order and are recorded for tab order, then
 * WM_INITDIALOG settles the first focus before a visible modeless dialog is shown.
 */
#include "platform/user/dialogs/dialog_builder.h"

#include <algorithm>

#include "platform/user/controls/control_classes.h"
#include "platform/user/dialogs/dialog_navigation.h"
#include "platform/user/dialogs/dialog_state.h"
#include "platform/user/frame.h"
#include "platform/user/menu_seam.h"
#include "win/gdi.h"

namespace user {

namespace {

// The base units of `font` (0: the system font): its average character width
// and its character height.
void measure_font(HFONT font, int& base_x, int& base_y) {
    HDC hdc = GetDC(0);
    HGDIOBJ old = SelectObject(hdc, font ? font : GetStockObject(SYSTEM_FONT));
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    SelectObject(hdc, old);
    ReleaseDC(0, hdc);
    // Clamped to at least 1 so that a zeroed TEXTMETRIC never yields zero base units.
    base_x = std::max<int>(1, tm.tmAveCharWidth);
    base_y = std::max<int>(1, tm.tmHeight);
}

// Makes the dialog font `face` at `points` for the screen, bold; 0 on failure.
HFONT make_font(const std::string& face, int points) {
    HDC hdc = GetDC(0);
    int dpi = GetDeviceCaps(hdc, LOGPIXELSY);
    ReleaseDC(0, hdc);
    if (dpi <= 0) dpi = 96;
    // A negative height asks GDI for the character height; adding 36 before dividing by 72 rounds
    // to the nearest pixel, e.g. 8 points at 96 dpi gives -(768 + 36) / 72 = -11.
    int height = -(points * dpi + 36) / 72;
    return CreateFont(height, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS,
                      face.c_str());
}

// A rectangle in dialog units turned into pixels for base units bx, by.
RECT scaled(int x, int y, int cx, int cy, int bx, int by) {
    // Dialog units are quarters of base_x and eighths of base_y: with base units 8 and 16, x = 10
    // gives 20 pixels, y = 8 gives 16 and cx = 50 gives a width of 100.
    int left = x * bx / 4;
    int top = y * by / 8;
    return {left, top, left + cx * bx / 4, top + cy * by / 8};
}

// How much the frame adds around the client area for a style.
RECT frame_insets(DWORD style, DWORD ex_style, HMENU menu) {
    Window probe;
    probe.style = style;
    probe.ex_style = ex_style;
    probe.menu = menu;
    // A large dummy outer rectangle is used, and the insets are read back as the distances from
    // each of its edges to the client rectangle that default_client_rect places inside it.
    RECT outer{0, 0, 2000, 2000};
    RECT c = default_client_rect(probe, outer);
    return {c.left, c.top, outer.right - c.right, outer.bottom - c.bottom};
}

}  // namespace

HWND owner_window(HWND hwnd) {
    // Climbs through parents for as long as the window is a child, so a control stands for its
    // top-level window.
    while (hwnd && (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD))
        hwnd = GetParent(hwnd);
    return hwnd;
}

DialogSpec spec_from_template(const kernel::DialogTemplate& t, HINSTANCE instance) {
    DialogSpec s;
    s.style = t.style;
    s.class_name = t.class_name;
    s.caption = t.caption;
    if (!t.font_name.empty()) {
        s.font = make_font(t.font_name, t.point_size);
        // The font is owned only when it was actually created; on failure it stays 0 and the
        // system font is measured instead.
        s.owns_font = s.font != 0;
    }
    // Runs even without a face name, so a template without a font is scaled by the system font's
    // base units.
    measure_font(s.font, s.base_x, s.base_y);
    s.client = scaled(t.x, t.y, t.cx, t.cy, s.base_x, s.base_y);
    if (t.menu && menu_seam().load_menu) {
        const kernel::ResourceId& id = *t.menu;
        // The name string is kept in a local because the loader is given a pointer into it.
        std::string name = id.is_number() ? std::string() : id.name();
        s.menu = menu_seam().load_menu(
            instance, id.is_number() ? MAKEINTRESOURCE(id.number()) : name.c_str());
    }
    for (const kernel::DialogControl& c : t.controls) {
        DialogItemSpec item;
        item.class_name = c.class_name;
        item.text = c.text;
        item.text_is_number = c.text_is_number;
        item.text_number = c.text_number;
        item.style = c.style;
        // Every control is scaled with the dialog font's base units, the same ones MapDialogRect
        // later uses for this dialog.
        item.rect = scaled(c.x, c.y, c.cx, c.cy, s.base_x, s.base_y);
        item.id = c.id;
        s.items.push_back(item);
    }
    return s;
}

HWND build_dialog(const DialogSpec& dialog, HINSTANCE instance, HWND owner, DLGPROC proc,
                  LPARAM param, bool modal) {
    register_dialog_and_control_classes();
    // Before a DialogState exists the spec still owns its font, so each early exit must delete it
    // here.
    auto fail = [&dialog]() -> HWND {
        if (dialog.owns_font && dialog.font) DeleteObject(dialog.font);
        return 0;
    };
    if (owner && !IsWindow(owner)) return fail();
    bool child = (dialog.style & WS_CHILD) != 0;
    // A child dialog keeps its direct owner as parent; a top-level dialog is owned by the owner's
    // top-level window.
    HWND parent = child ? owner : owner_window(owner);
    DWORD ex_style = (dialog.style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0;
    // WS_VISIBLE is removed so that the window stays hidden while its controls are added; it is
    // honoured only at the end, for modeless dialogs.
    DWORD style = dialog.style & ~WS_VISIBLE;
    RECT in = frame_insets(style, ex_style, dialog.menu);
    // The window size is the client size plus the frame insets on both sides.
    int width = dialog.client.right - dialog.client.left + in.left + in.right;
    int height = dialog.client.bottom - dialog.client.top + in.top + in.bottom;
    POINT at{dialog.client.left, dialog.client.top};
    // The client position is taken relative to the parent's client area, except for children
    // (already parent-relative) and DS_ABSALIGN (already screen coordinates).
    if (parent && !(dialog.style & DS_ABSALIGN) && !child) ClientToScreen(parent, &at);
    // The window's left and top are moved back by the insets so that the client area, not the
    // frame, lands on the requested point.
    int x = at.x - in.left;
    int y = at.y - in.top;
    if (!child) {
        int sw = GetSystemMetrics(SM_CXSCREEN);
        int sh = GetSystemMetrics(SM_CYSCREEN);
        if (dialog.centered) {
            x = (sw - width) / 2;
            y = (sh - height) / 2;
        }
        // Keeps the window on screen: with a screen width of 640 and a width of 300, x = 500
        // becomes 340, and a negative x becomes 0.
        x = std::max(0, std::min(x, sw - width));
        y = std::max(0, std::min(y, sh - height));
    }

    // From here the state owns the dialog's font.
    auto initial = std::make_shared<DialogState>();
    initial->proc = proc;
    initial->font = dialog.font;
    initial->owns_font = dialog.owns_font;
    initial->base_x = dialog.base_x;
    initial->base_y = dialog.base_y;
    initial->default_id = 0;
    initial->modal = modal;
    // The single pending slot is read by DefDlgProc on WM_NCCREATE and is cleared straight after
    // creation, so no later window picks up this state.
    pending_dialog_state() = initial;
    HWND dlg = CreateWindowEx(
        ex_style, dialog.class_name.empty() ? "#32770" : dialog.class_name.c_str(),
        dialog.caption.c_str(), style, x, y, width, height, parent, dialog.menu, instance, nullptr);
    pending_dialog_state() = nullptr;
    // When creation fails, dropping `initial` destroys the state, and its destructor frees an
    // owned font.
    if (!dlg) return 0;
    // A class whose procedure leaves WM_NCCREATE to DefWindowProc gets it now.
    if (!dialog_state(dlg)) attach_instance(dlg, initial);
    // After this, the state lives only through the window it is attached to.
    initial.reset();
    // The dialog may be destroyed by its own procedure while it is built.
    InstanceHold hold(dlg);
    DialogState* st = dialog_state(dlg);
    // A dialog destroyed during creation has no state any more, and the call counts as failed.
    if (!st) return 0;
    if (dialog.font) SendMessage(dlg, WM_SETFONT, dialog.font, 0);

    for (const DialogItemSpec& item : dialog.items) {
        LPCSTR text = item.text_is_number ? MAKEINTRESOURCE(item.text_number) : item.text.c_str();
        HWND c = CreateWindowEx(WS_EX_NOPARENTNOTIFY, item.class_name.c_str(), text,
                                item.style | WS_CHILD, item.rect.left, item.rect.top,
                                item.rect.right - item.rect.left, item.rect.bottom - item.rect.top,
                                dlg, static_cast<HMENU>(item.id), instance, nullptr);
        // Destroying the dialog also releases its state, and with it any owned font.
        if (!c || st->gone()) {
            DestroyWindow(dlg);
            return 0;
        }
        // The template order recorded here is the tab order that dialog_items reports first.
        st->order.push_back(c);
        // default_id starts at 0, so a dialog without a default push button reports no default ID;
        // when several controls answer DLGC_DEFPUSHBUTTON, the last one wins.
        if (SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) st->default_id = item.id;
        if (dialog.font) SendMessage(c, WM_SETFONT, dialog.font, 0);
    }

    // This works on the hidden dialog because usable() checks each control's own style and not
    // whether the dialog is shown.
    HWND first = GetNextDlgTabItem(dlg, 0, FALSE);
    LRESULT focus_first = SendMessage(dlg, WM_INITDIALOG, first, param);
    if (st->gone()) return 0;
    // On a nonzero answer, the first tab stop is remembered for later activation; the focus is
    // moved now only for a visible modeless dialog.
    if (focus_first) {
        st->saved_focus = first;
        if (!modal && (dialog.style & WS_VISIBLE)) set_dialog_focus(dlg, first);
    } else {
        // On a zero answer the procedure may have placed the focus itself; it is remembered only
        // if that control is inside this dialog.
        HWND f = GetFocus();
        if (f && IsChild(dlg, f)) st->saved_focus = f;
    }
    // A dialog that was ended during WM_INITDIALOG is not shown.
    if (!modal && (dialog.style & WS_VISIBLE) && !st->ended) {
        ShowWindow(dlg, SW_SHOWNORMAL);
        UpdateWindow(dlg);
    }
    return dlg;
}

}  // namespace user
