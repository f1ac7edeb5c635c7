/*
 * Works out a dialog's control order from its recorded template order, then walks it for tab
 * stops, groups and mnemonics. Moving the focus goes through set_dialog_focus, which refits the
 * default push button's look via fit_default_look. last_focus in DialogState lets
 * sync_default_look skip refitting when the focus has not moved. Enter and Escape become
 * WM_COMMAND messages to the dialog, beeping when the target button is disabled.
 */
#include "platform/user/dialogs/dialog_navigation.h"

#include <algorithm>
#include <string>

#include "platform/user/dialogs/dialog_state.h"
#include "win/strings.h"

namespace user {

namespace {

// The window's style.
DWORD style_of(HWND h) {
    return static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
}

// A control that can take the focus by itself: shown and enabled (its own
// style; a dialog not shown yet still has an order).
bool usable(HWND h) {
    DWORD s = style_of(h);
    return (s & WS_VISIBLE) && !(s & WS_DISABLED);
}

// The control's WM_GETDLGCODE answer (0 for no window).
LRESULT code_of(HWND h) {
    return h ? SendMessage(h, WM_GETDLGCODE, 0, 0) : 0;
}

// True for the code of a push button, default or not.
bool is_push(LRESULT code) {
    return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// The place of `h` in `items`, or -1.
int index_of(const std::vector<HWND>& items, HWND h) {
    auto it = std::find(items.begin(), items.end(), h);
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

// The push buttons' looks: `chosen` looks like the default, no other does.
void show_default(HWND dlg, HWND chosen) {
    // Every other button that currently answers as a default push button is turned back into a
    // plain one, so at most one keeps the default look.
    for (HWND h : dialog_items(dlg)) {
        if (h == chosen) continue;
        if (code_of(h) & DLGC_DEFPUSHBUTTON) SendMessage(h, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    }
    // The chosen control is restyled only when it is a push button that does not already look like
    // the default.
    if (chosen && (code_of(chosen) & DLGC_UNDEFPUSHBUTTON))
        SendMessage(chosen, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

// Gives the default look to `focus` when it is a push button, else to the
// dialog's default button; remembers `focus` as the one fitted to.
void fit_default_look(HWND dlg, HWND focus) {
    DialogState* st = dialog_state(dlg);
    if (st) st->last_focus = focus;
    if (focus && is_push(code_of(focus))) {
        show_default(dlg, focus);
        return;
    }
    // With no default ID, or no control for it, no button keeps the default look.
    WORD id = st ? st->default_id : 0;
    show_default(dlg, id ? GetDlgItem(dlg, id) : 0);
}

// The character after the first single '&' of the window's text, or '\0'.
char mnemonic_of(HWND h) {
    char buf[256];
    GetWindowText(h, buf, sizeof buf);
    for (char* p = buf; *p; ++p) {
        if (*p != '&') continue;
        // "&&" is a literal ampersand and is skipped: in "Save && &Quit" the mnemonic is 'Q'. Only
        // the first 255 characters are looked at.
        if (p[1] == '&') {
            ++p;
            continue;
        }
        return p[1];
    }
    return '\0';
}

}  // namespace

std::vector<HWND> dialog_items(HWND dlg) {
    std::vector<HWND> out;
    // Recorded controls come first, but only those that still exist and still belong to this
    // dialog.
    if (DialogState* st = dialog_state(dlg))
        for (HWND h : st->order)
            if (IsWindow(h) && GetParent(h) == dlg) out.push_back(h);
    std::vector<HWND> rest;
    for (HWND h = GetWindow(dlg, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        if (std::find(out.begin(), out.end(), h) == out.end()) rest.push_back(h);
    // Any other children follow in the reverse of the GW_CHILD / GW_HWNDNEXT walk.
    out.insert(out.end(), rest.rbegin(), rest.rend());
    return out;
}

void set_dialog_focus(HWND dlg, HWND target) {
    if (!target) return;
    // The code is read before the focus moves, so edit selection depends on what the target itself
    // answers.
    LRESULT code = code_of(target);
    SetFocus(target);
    // The look follows where the focus ended up: giving it may first have
    // activated the dialog, which puts the focus back where it was.
    HWND now = GetFocus();
    fit_default_look(dlg, now && IsChild(dlg, now) ? now : target);
    // Selects from 0 to 0x7FFF, which covers the whole text.
    if (code & DLGC_HASSETSEL) SendMessage(target, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
}

void sync_default_look(HWND dlg) {
    DialogState* st = dialog_state(dlg);
    if (!st) return;
    HWND f = GetFocus();
    // Nothing to refit when the focus has not moved since the last fit, or when it is outside this
    // dialog.
    if (f == st->last_focus) return;
    if (f && !IsChild(dlg, f)) return;
    fit_default_look(dlg, f);
}

void set_default_id(HWND dlg, WORD id) {
    DialogState* st = dialog_state(dlg);
    if (!st) return;
    st->default_id = id;
    HWND f = GetFocus();
    // A focus outside the dialog is treated as none, which hands the look to the new default
    // button.
    fit_default_look(dlg, f && IsChild(dlg, f) ? f : 0);
}

void restore_dialog_focus(HWND dlg) {
    DialogState* st = dialog_state(dlg);
    HWND target = st ? st->saved_focus : 0;
    // A saved focus that is gone, has moved elsewhere, or is now hidden or disabled falls back to
    // the first tab stop.
    if (!target || !IsWindow(target) || !IsChild(dlg, target) || !usable(target))
        target = GetNextDlgTabItem(dlg, 0, FALSE);
    if (target)
        set_dialog_focus(dlg, target);
    else if (GetFocus() != dlg)
        SetFocus(dlg);
}

bool dialog_mnemonic(HWND dlg, char ch) {
    std::vector<HWND> items = dialog_items(dlg);
    int n = static_cast<int>(items.size());
    if (n == 0 || ch == '\0') return false;
    HWND focus = GetFocus();
    // When the focus is outside the list, start is -1 and the search begins at item 0; otherwise
    // it begins after the focus and ends with the focused control itself.
    int start = index_of(items, focus);
    char want = AnsiUpperChar(ch);
    for (int k = 1; k <= n; ++k) {
        int i = (start + k) % n;
        // Kept for the modulo of a negative sum, although start + k is never below 0 here.
        if (i < 0) i += n;
        HWND h = items[static_cast<std::size_t>(i)];
        if (!usable(h)) continue;
        LRESULT code = code_of(h);
        // Static controls with SS_NOPREFIX show '&' literally, so they have no mnemonic.
        if ((code & DLGC_STATIC) && !(code & DLGC_BUTTON) && (style_of(h) & SS_NOPREFIX)) continue;
        char m = mnemonic_of(h);
        if (m == '\0' || AnsiUpperChar(m) != want) continue;
        if (code & DLGC_STATIC) {
            // A matched label hands the focus to the next usable control that is not a static; the
            // key counts as handled even when there is none.
            for (int j = 1; j < n; ++j) {
                HWND next = items[static_cast<std::size_t>((i + j) % n)];
                if (usable(next) && !(code_of(next) & DLGC_STATIC)) {
                    set_dialog_focus(dlg, next);
                    return true;
                }
            }
            return true;
        }
        set_dialog_focus(dlg, h);
        if (code & DLGC_BUTTON) click_button(h);
        return true;
    }
    return false;
}

void press_default_button(HWND dlg) {
    HWND focus = GetFocus();
    HWND button = 0;
    WORD id = IDOK;
    // A focused push button wins over the default ID and supplies its own control ID.
    if (focus && IsChild(dlg, focus) && is_push(code_of(focus))) {
        button = focus;
        id = static_cast<WORD>(GetDlgCtrlID(focus));
    } else {
        DWORD d = static_cast<DWORD>(SendMessage(dlg, DM_GETDEFID, 0, 0));
        // Without a default ID the command is IDOK; the WM_COMMAND is sent even when no control
        // has that ID.
        if (HIWORD(d) == DC_HASDEFID) id = LOWORD(d);
        button = GetDlgItem(dlg, id);
    }
    if (button && !IsWindowEnabled(button)) {
        MessageBeep(0);
        return;
    }
    SendMessage(dlg, WM_COMMAND, id, MAKELPARAM(button, BN_CLICKED));
}

void press_cancel_button(HWND dlg) {
    HWND button = GetDlgItem(dlg, IDCANCEL);
    if (button && !IsWindowEnabled(button)) {
        MessageBeep(0);
        return;
    }
    SendMessage(dlg, WM_COMMAND, IDCANCEL, MAKELPARAM(button, BN_CLICKED));
}

void click_button(HWND button) {
    // A press and release at (1, 1), inside the button, so that it notifies BN_CLICKED as a mouse
    // click would.
    SendMessage(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
    SendMessage(button, WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
}

}  // namespace user

using namespace user;

HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
    std::vector<HWND> items = dialog_items(hDlg);
    int n = static_cast<int>(items.size());
    if (n == 0) return 0;
    int start = index_of(items, hCtl);
    // An unknown hCtl starts the search so that the first step lands on item 0 going forward, or
    // on the last item going backward.
    if (start < 0) start = bPrevious ? 0 : n - 1;
    for (int k = 1; k <= n; ++k) {
        int i = bPrevious ? start - k : start + k;
        // Brings negative indices back into range: with n = 4, index -1 becomes 3.
        i = ((i % n) + n) % n;
        HWND h = items[static_cast<std::size_t>(i)];
        if ((style_of(h) & WS_TABSTOP) && usable(h)) return h;
    }
    // With no usable tab stop, the control passed in comes back unchanged (0 if it was 0).
    return hCtl;
}

HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
    std::vector<HWND> items = dialog_items(hDlg);
    int at = index_of(items, hCtl);
    if (at < 0) return 0;
    int first = at;
    // The group runs from the nearest WS_GROUP at or before hCtl (or item 0) up to the next
    // WS_GROUP after it: with WS_GROUP on items 2 and 5 and hCtl at 3, the group is items 2 to 4.
    while (first > 0 && !(style_of(items[static_cast<std::size_t>(first)]) & WS_GROUP))
        --first;
    int last = at + 1;
    while (last < static_cast<int>(items.size()) &&
           !(style_of(items[static_cast<std::size_t>(last)]) & WS_GROUP))
        ++last;
    int n = last - first;
    for (int k = 1; k < n; ++k) {
        int off = bPrevious ? (at - first - k) : (at - first + k);
        // Wraps inside the group: in that example, going forward from 3 gives 4, and going on from
        // 4 gives 2.
        int i = first + ((off % n) + n) % n;
        HWND h = items[static_cast<std::size_t>(i)];
        if (usable(h)) return h;
    }
    return hCtl;
}
