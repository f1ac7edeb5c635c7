// The "static" class: text left, centred or right with word wrap (SS_LEFT,
// SS_CENTER, SS_RIGHT), one line (SS_SIMPLE, SS_LEFTNOWORDWRAP), icons
// (SS_ICON, loaded by name from the creating instance), and plain rectangles
// and frames. The '&' of a mnemonic is underlined unless SS_NOPREFIX.
//
// Extra bytes: the word at 0 holds the font, the word at 2 the icon.
#include <cstring>
#include <string>
#include <utility>

#include "platform/user/controls/control_classes.h"
#include "platform/user/instance_table.h"
#include "platform/user/system_classes.h"
#include "win/gdi.h"

namespace user {

namespace {

// The static's instance: the font and (SS_ICON) the icon it shows.
struct StaticState : WindowInstance {
    HFONT font = 0;
    HICON icon = 0;
};

StaticState* static_of(HWND hwnd) {
    return instance_of<StaticState>(hwnd);
}

// The static's kind: the SS_* value in the low four bits of its style.
UINT kind_of(HWND hwnd) {
    return static_cast<UINT>(GetWindowLong(hwnd, GWL_STYLE) & 0x0F);
}

// Makes the control as large as an icon.
void size_to_icon(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    SetWindowPos(hwnd, 0, 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Paints the static for its kind: icon, rectangle or frame, or text.
void paint(HWND hwnd, HDC hdc) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    UINT kind = kind_of(hwnd);
    const StaticState* st = static_of(hwnd);
    switch (kind) {
        case SS_ICON: {
            HBRUSH bg = control_colors(hwnd, hdc, CTLCOLOR_STATIC);
            FillRect(hdc, &rc, bg);
            if (st && st->icon) DrawIcon(hdc, 0, 0, st->icon);
            return;
        }
        case SS_BLACKRECT:
        case SS_GRAYRECT:
        case SS_WHITERECT:
        case SS_BLACKFRAME:
        case SS_GRAYFRAME:
        case SS_WHITEFRAME: {
            int which = (kind - SS_BLACKRECT) % 3;
            COLORREF c = which == 0   ? GetSysColor(COLOR_WINDOWFRAME)
                         : which == 1 ? GetSysColor(COLOR_BACKGROUND)
                                      : GetSysColor(COLOR_WINDOW);
            HBRUSH b = CreateSolidBrush(c);
            if (kind <= SS_WHITERECT)
                FillRect(hdc, &rc, b);
            else
                FrameRect(hdc, &rc, b);
            DeleteObject(b);
            return;
        }
        default:
            break;
    }
    HGDIOBJ old = SelectObject(hdc, control_font(st ? st->font : HFONT{0}));
    HBRUSH bg = control_colors(hwnd, hdc, CTLCOLOR_STATIC);
    if (kind != SS_SIMPLE) FillRect(hdc, &rc, bg);
    std::string text(static_cast<std::size_t>(GetWindowTextLength(hwnd)) + 1, '\0');
    GetWindowText(hwnd, text.data(), static_cast<int>(text.size()));
    UINT format = DT_EXPANDTABS;
    if (kind == SS_CENTER) format |= DT_CENTER | DT_WORDBREAK;
    if (kind == SS_RIGHT) format |= DT_RIGHT | DT_WORDBREAK;
    if (kind == SS_LEFT) format |= DT_LEFT | DT_WORDBREAK;
    if (kind == SS_SIMPLE || kind == SS_LEFTNOWORDWRAP) format |= DT_LEFT | DT_SINGLELINE;
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    if (!IsWindowEnabled(hwnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    if (kind == SS_SIMPLE) {
        SetBkMode(hdc, OPAQUE);
        FillRect(hdc, &rc, bg);
    } else {
        SetBkMode(hdc, TRANSPARENT);
    }
    DrawText(hdc, text.c_str(), -1, &rc, format);
    SelectObject(hdc, old);
}

// The class procedure.
LRESULT CALLBACK static_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    StaticState* st = static_of(hwnd);
    switch (msg) {
        case WM_CREATE: {
            if (kind_of(hwnd) != SS_ICON) return 0;
            auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
            HICON icon = 0;
            if (cs && cs->lpszName && (IS_INTRESOURCE(cs->lpszName) || cs->lpszName[0]))
                icon = LoadIcon(cs->hInstance, cs->lpszName);
            if (st) st->icon = icon;
            if (icon) size_to_icon(hwnd);
            return 0;
        }
        case WM_NCCREATE: {
            if (!make_instance<StaticState>(hwnd)) return FALSE;
            auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
            if (cs && (cs->style & 0x0F) == SS_ICON) {
                CREATESTRUCT copy = *cs;
                copy.lpszName = nullptr;  // an icon's name is not its text
                return DefWindowProc(hwnd, msg, wp, reinterpret_cast<LPARAM>(&copy));
            }
            return DefWindowProc(hwnd, msg, wp, lp);
        }
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        case WM_NCHITTEST:
            return HTTRANSPARENT;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(hwnd, &ps);
            paint(hwnd, hdc);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;
        case WM_SETFONT:
            if (st) st->font = wp;
            if (LOWORD(static_cast<DWORD>(lp))) InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_GETFONT:
            return st ? st->font : HFONT{0};
        case WM_SETTEXT: {
            if (kind_of(hwnd) == SS_ICON) return TRUE;
            LRESULT r = DefWindowProc(hwnd, msg, wp, lp);
            InvalidateRect(hwnd, nullptr, TRUE);
            return r;
        }
        case WM_ENABLE:
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case STM_SETICON: {
            if (!st) return 0;
            HICON old = std::exchange(st->icon, HICON{wp});
            if (wp) size_to_icon(hwnd);
            InvalidateRect(hwnd, nullptr, TRUE);
            return old;
        }
        case STM_GETICON:
            return st ? st->icon : HICON{0};
        default:
            return DefWindowProc(hwnd, msg, wp, lp);
    }
}

}  // namespace

void register_static_class() {
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = static_proc;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = "static";
    register_system_class(wc);
}

}  // namespace user
