// System metrics, the colour scheme, beeps and the rectangle helpers.
#include <algorithm>
#include <array>

#include "platform/backend/screen.h"
#include "platform/user/window_table.h"
#include "win/user.h"

namespace {

// The default colour scheme of the period, one entry per COLOR_* index.
std::array<COLORREF, COLOR_ENDCOLORS + 1>& scheme() {
    // Indexed by COLOR_* value. SetSysColors writes into it, so it holds the program's live scheme
    // rather than a constant.
    static std::array<COLORREF, COLOR_ENDCOLORS + 1> colors = {
        RGB(192, 192, 192),  // COLOR_SCROLLBAR
        RGB(192, 192, 192),  // COLOR_BACKGROUND
        RGB(0, 0, 128),      // COLOR_ACTIVECAPTION
        RGB(255, 255, 255),  // COLOR_INACTIVECAPTION
        RGB(255, 255, 255),  // COLOR_MENU
        RGB(255, 255, 255),  // COLOR_WINDOW
        RGB(0, 0, 0),        // COLOR_WINDOWFRAME
        RGB(0, 0, 0),        // COLOR_MENUTEXT
        RGB(0, 0, 0),        // COLOR_WINDOWTEXT
        RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
        RGB(192, 192, 192),  // COLOR_ACTIVEBORDER
        RGB(192, 192, 192),  // COLOR_INACTIVEBORDER
        RGB(255, 255, 255),  // COLOR_APPWORKSPACE
        RGB(0, 0, 128),      // COLOR_HIGHLIGHT
        RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
        RGB(192, 192, 192),  // COLOR_BTNFACE
        RGB(128, 128, 128),  // COLOR_BTNSHADOW
        RGB(128, 128, 128),  // COLOR_GRAYTEXT
        RGB(0, 0, 0),        // COLOR_BTNTEXT
    };
    return colors;
}

// Repacks a COLORREF, which has red in its low byte, into 0x00RRGGBB for the backend screen; e.g.
// RGB(0, 0, 128) becomes 0x000080.
std::uint32_t to_xrgb(COLORREF c) {
    return (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}

}  // namespace

// Only the screen sizes come from the backend. Every other listed metric is a fixed value, and an
// unknown index answers 0.
int GetSystemMetrics(int nIndex) {
    backend::Screen& s = backend::screen();
    switch (nIndex) {
        case SM_CXSCREEN:
            return s.width();
        case SM_CYSCREEN:
            return s.height();
        case SM_CXVSCROLL:
            return 17;
        case SM_CYHSCROLL:
            return 17;
        case SM_CYCAPTION:
            return 20;
        case SM_CXBORDER:
            return 1;
        case SM_CYBORDER:
            return 1;
        case SM_CXDLGFRAME:
            return 4;
        case SM_CYDLGFRAME:
            return 4;
        case SM_CYVTHUMB:
            return 17;
        case SM_CXHTHUMB:
            return 17;
        case SM_CXICON:
            return 32;
        case SM_CYICON:
            return 32;
        case SM_CXCURSOR:
            return 32;
        case SM_CYCURSOR:
            return 32;
        case SM_CYMENU:
            return 18;
        case SM_CXFULLSCREEN:
            return s.width();
        case SM_CYFULLSCREEN:
            // The screen height less one caption height (20, the same as SM_CYCAPTION).
            return s.height() - 20;
        case SM_CYKANJIWINDOW:
            return 0;
        case SM_MOUSEPRESENT:
            return 1;
        case SM_CYVSCROLL:
            return 17;
        case SM_CXHSCROLL:
            return 17;
        case SM_DEBUG:
            return 0;
        case SM_SWAPBUTTON:
            return 0;
        case SM_CXMIN:
            return 100;
        case SM_CYMIN:
            return 27;
        case SM_CXSIZE:
            return 18;
        case SM_CYSIZE:
            return 18;
        case SM_CXFRAME:
            return 4;
        case SM_CYFRAME:
            return 4;
        case SM_CXMINTRACK:
            return 100;
        case SM_CYMINTRACK:
            return 27;
        default:
            return 0;
    }
}

COLORREF GetSysColor(int nDisplayElement) {
    // An out-of-range index answers 0 (black) instead of reading outside the scheme.
    if (nDisplayElement < 0 || nDisplayElement > COLOR_ENDCOLORS) return 0;
    return scheme()[static_cast<std::size_t>(nDisplayElement)];
}

// Entries with an out-of-range index are skipped. A count of 0 or less changes no colour, but the
// background is still set and the windows are still notified.
void SetSysColors(int cDspElements, const int* lpnDspElements, const COLORREF* lpdwRgbValues) {
    if (lpnDspElements == nullptr || lpdwRgbValues == nullptr) return;
    for (int i = 0; i < cDspElements; ++i) {
        int e = lpnDspElements[i];
        if (e >= 0 && e <= COLOR_ENDCOLORS)
            scheme()[static_cast<std::size_t>(e)] = lpdwRgbValues[i];
    }
    // The desktop background follows COLOR_BACKGROUND. Then each top-level window gets
    // WM_SYSCOLORCHANGE and is invalidated whole with erase, so it repaints in the new colours.
    backend::screen().set_background(to_xrgb(GetSysColor(COLOR_BACKGROUND)));
    for (HWND h : user::WindowTable::instance().top_level()) {
        SendMessage(h, WM_SYSCOLORCHANGE, 0, 0);
        InvalidateRect(h, nullptr, TRUE);
    }
}

void MessageBeep(UINT uAlert) {
    backend::screen().beep(uAlert);
}

UINT GetDoubleClickTime() {
    return 500;
}

void SetRect(LPRECT lprc, int nLeft, int nTop, int nRight, int nBottom) {
    if (lprc) *lprc = RECT{nLeft, nTop, nRight, nBottom};
}

void SetRectEmpty(LPRECT lprc) {
    if (lprc) *lprc = RECT{0, 0, 0, 0};
}

void CopyRect(LPRECT lprcDst, const RECT* lprcSrc) {
    if (lprcDst && lprcSrc) *lprcDst = *lprcSrc;
}

BOOL IsRectEmpty(const RECT* lprc) {
    // A null rectangle counts as empty, and so does an inverted one, e.g. left 10 with right 5.
    return lprc == nullptr || lprc->right <= lprc->left || lprc->bottom <= lprc->top;
}

// The left and top edges are inside, the right and bottom edges outside: for {0,0,10,10}, the
// point (9,9) is in and (10,0) is not.
BOOL PtInRect(const RECT* lprc, POINT pt) {
    return lprc && pt.x >= lprc->left && pt.x < lprc->right && pt.y >= lprc->top &&
           pt.y < lprc->bottom;
}

void OffsetRect(LPRECT lprc, int x, int y) {
    if (!lprc) return;
    lprc->left += x;
    lprc->right += x;
    lprc->top += y;
    lprc->bottom += y;
}

// Moves each side outward by the amount, so the width grows by twice xAmt; negative amounts shrink
// the rectangle.
void InflateRect(LPRECT lprc, int xAmt, int yAmt) {
    if (!lprc) return;
    lprc->left -= xAmt;
    lprc->right += xAmt;
    lprc->top -= yAmt;
    lprc->bottom += yAmt;
}

// {0,0,10,10} and {5,5,20,20} give {5,5,10,10}. Disjoint rectangles give an empty result, which is
// stored as all zeros and answers FALSE.
BOOL IntersectRect(LPRECT lprcDst, const RECT* a, const RECT* b) {
    if (!lprcDst || !a || !b) return FALSE;
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&r)) {
        *lprcDst = RECT{0, 0, 0, 0};
        return FALSE;
    }
    *lprcDst = r;
    return TRUE;
}

BOOL UnionRect(LPRECT lprcDst, const RECT* a, const RECT* b) {
    if (!lprcDst || !a || !b) return FALSE;
    // An empty input is ignored rather than stretching the union toward it: {0,0,0,0} with
    // {5,5,10,10} gives {5,5,10,10}, not {0,0,10,10}.
    if (IsRectEmpty(a)) {
        *lprcDst = IsRectEmpty(b) ? RECT{0, 0, 0, 0} : *b;
    } else if (IsRectEmpty(b)) {
        *lprcDst = *a;
    } else {
        *lprcDst = RECT{std::min(a->left, b->left), std::min(a->top, b->top),
                        std::max(a->right, b->right), std::max(a->bottom, b->bottom)};
    }
    return !IsRectEmpty(lprcDst);
}

BOOL EqualRect(const RECT* a, const RECT* b) {
    // A null on either side answers FALSE, even when both are null.
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right &&
           a->bottom == b->bottom;
}
