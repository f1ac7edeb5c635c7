// The dialog item shorthands: texts, numbers, messages, check marks, and
// dialog units.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/user/dialogs/dialog_state.h"
#include "win/gdi.h"

using namespace user;

// A null string clears the control's text.
void SetDlgItemText(HWND hDlg, int nIDDlgItem, LPCSTR lpString) {
    HWND h = GetDlgItem(hDlg, nIDDlgItem);
    if (h) SetWindowText(h, lpString ? lpString : "");
}

int GetDlgItemText(HWND hDlg, int nIDDlgItem, LPSTR lpString, int nMaxCount) {
    HWND h = GetDlgItem(hDlg, nIDDlgItem);
    if (!h) {
        // With no such control, the caller's buffer is still left as an empty string.
        if (lpString && nMaxCount > 0) lpString[0] = '\0';
        return 0;
    }
    return GetWindowText(h, lpString, nMaxCount);
}

void SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL fSigned) {
    char buf[16];
    if (fSigned)
        std::snprintf(buf, sizeof buf, "%d", static_cast<int>(static_cast<std::int16_t>(uValue)));
    else
        std::snprintf(buf, sizeof buf, "%u", static_cast<unsigned>(uValue));
    SetDlgItemText(hDlg, nIDDlgItem, buf);
}

// Accepts only optional spaces, an optional '-' (in signed mode only), digits, and optional
// trailing spaces: "  -12 " gives -12, while "12a", "-" or an empty text give 0 and leave
// *lpTranslated FALSE.
UINT GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL fSigned) {
    if (lpTranslated) *lpTranslated = FALSE;
    char buf[64];
    if (!GetDlgItem(hDlg, nIDDlgItem)) return 0;
    GetDlgItemText(hDlg, nIDDlgItem, buf, sizeof buf);
    const char* p = buf;
    while (*p == ' ')
        ++p;
    bool negative = false;
    if (*p == '-' && fSigned) {
        negative = true;
        ++p;
    }
    if (*p < '0' || *p > '9') return 0;
    long v = 0;
    while (*p >= '0' && *p <= '9') {
        v = v * 10 + (*p - '0');
        // Fails as soon as the digits pass 65535, which also keeps v from overflowing on long
        // input.
        if (v > 65535) return 0;
        ++p;
    }
    while (*p == ' ')
        ++p;
    if (*p != '\0') return 0;
    if (negative) v = -v;
    // Signed values must fit in 16 bits; a negative result comes back as the UINT bit pattern of
    // the negative long.
    if (fSigned && (v < -32768 || v > 32767)) return 0;
    if (lpTranslated) *lpTranslated = TRUE;
    return static_cast<UINT>(v);
}

LRESULT SendDlgItemMessage(HWND hDlg, int nIDDlgItem, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    HWND h = GetDlgItem(hDlg, nIDDlgItem);
    return h ? SendMessage(h, uMsg, wParam, lParam) : 0;
}

void CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck) {
    SendDlgItemMessage(hDlg, nIDButton, BM_SETCHECK, uCheck, 0);
}

UINT IsDlgButtonChecked(HWND hDlg, int nIDButton) {
    return static_cast<UINT>(SendDlgItemMessage(hDlg, nIDButton, BM_GETCHECK, 0, 0));
}

void CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
    // Every ID in the inclusive range is set, unchecking all but the chosen one; IDs without a
    // control are skipped through SendDlgItemMessage.
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
        CheckDlgButton(hDlg, id, id == nIDCheckButton ? 1 : 0);
}

void MapDialogRect(HWND hDlg, LPRECT lpRect) {
    if (!lpRect) return;
    DialogState* st = dialog_state(hDlg);
    // A dialog uses its own font's base units; any other window uses the system font's.
    int bx = st ? st->base_x : LOWORD(static_cast<DWORD>(GetDialogBaseUnits()));
    int by = st ? st->base_y : HIWORD(static_cast<DWORD>(GetDialogBaseUnits()));
    // Same scaling as the template's layout: with base_x 6, a left value of 8 becomes 12.
    lpRect->left = lpRect->left * bx / 4;
    lpRect->right = lpRect->right * bx / 4;
    lpRect->top = lpRect->top * by / 8;
    lpRect->bottom = lpRect->bottom * by / 8;
}

LONG GetDialogBaseUnits() {
    HDC hdc = GetDC(0);
    HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    SelectObject(hdc, old);
    ReleaseDC(0, hdc);
    // Packs the average character width into the low word and the height into the high word,
    // without the at-least-1 clamp used for dialog fonts.
    return static_cast<LONG>(
        MAKELPARAM(static_cast<WORD>(tm.tmAveCharWidth), static_cast<WORD>(tm.tmHeight)));
}
