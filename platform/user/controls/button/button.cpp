// The "button" class: push buttons (plain and default), check boxes, radio
// buttons (plain and automatic kinds), three-state boxes and group boxes.
//
// State lives in the window's extra bytes as the original keeps it: the word
// at 0 holds the check (bits 0-1), the pushed look (bit 2) and the focus
// (bit 3); the word at 2 holds the font.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/gdi/chrome.h"
#include "platform/user/controls/control_classes.h"
#include "platform/user/instance_table.h"
#include "platform/user/robot_query.h"
#include "platform/user/system_classes.h"
#include "win/gdi.h"

namespace user {

namespace {

// The check value in the low two bits: 0 unchecked, 1 checked, 2 greyed; only the three-state
// kinds can reach 2 (see set_check).
constexpr WORD kCheckMask = 0x0003;
// Drawn sunk in: set while a press is held and the pointer is over the button, or through
// BM_SETSTATE.
constexpr WORD kPushed = 0x0004;
constexpr WORD kFocus = 0x0008;
constexpr WORD kTracking = 0x0010;  // the mouse or the space bar is holding it down
// Side in pixels of the check square and of the radio circle, which sit vertically centred in the
// client area.
constexpr int kBoxSize = 12;

// The button's kind: the BS_* value in the low four bits of its style.
UINT kind_of(HWND hwnd) {
    // Only these four bits name the kind, and BM_SETSTYLE rewrites only them.
    return static_cast<UINT>(GetWindowLong(hwnd, GWL_STYLE) & 0x0F);
}

// True for the kinds drawn and pressed as push buttons.
bool is_push(UINT kind) {
    // Owner-draw and user buttons are painted here as ordinary push buttons.
    return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON || kind == BS_PUSHBOX ||
           kind == BS_USERBUTTON || kind == BS_OWNERDRAW;
}
// True for radio buttons, automatic or not.
bool is_radio(UINT kind) {
    return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
}
// True for check boxes, two- and three-state, automatic or not.
bool is_check(UINT kind) {
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE ||
           kind == BS_AUTO3STATE;
}

// The button's instance: its state word (check, pushed, focus, tracking) and font.
struct ButtonState : WindowInstance {
    // Zero at creation: unchecked, raised, unfocused, not tracking.
    WORD state = 0;
    HFONT font = 0;
};

// Null when no instance is attached; the helpers below then read zero and drop their stores.
ButtonState* button_of(HWND hwnd) {
    return instance_of<ButtonState>(hwnd);
}
// The state word.
WORD state_of(HWND hwnd) {
    const ButtonState* b = button_of(hwnd);
    return b ? b->state : 0;
}
// Stores the state word.
void set_state(HWND hwnd, WORD s) {
    if (ButtonState* b = button_of(hwnd)) b->state = s;
}
HFONT font_of(HWND hwnd) {
    const ButtonState* b = button_of(hwnd);
    return b ? b->font : 0;
}

// Draws the button's text within `r` (centred vertically, greyed when disabled)
// and, with `focus`, the focus rectangle around the text.
void draw_text_label(HWND hwnd, HDC hdc, RECT r, UINT format, bool focus) {
    // The buffer has room for the terminator, and the resize to strlen trims it if fewer
    // characters came back than were reported.
    std::string text(static_cast<std::size_t>(GetWindowTextLength(hwnd)) + 1, '\0');
    GetWindowText(hwnd, text.data(), static_cast<int>(text.size()));
    text.resize(std::strlen(text.c_str()));
    SetBkMode(hdc, TRANSPARENT);
    if (!IsWindowEnabled(hwnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    RECT measure = r;
    // Measures first with DT_CALCRECT so the block can be placed by hand: in r 100 wide, text 40
    // wide with DT_CENTER starts at r.left + 30.
    DrawText(hdc, text.c_str(), -1, &measure, format | DT_CALCRECT);
    int w = measure.right - measure.left;
    int h = measure.bottom - measure.top;
    RECT t = r;
    if (format & DT_CENTER) t.left = r.left + (r.right - r.left - w) / 2;
    t.right = t.left + w;
    // Vertical centring: r 20 high and text 14 high give t.top = r.top + 3.
    t.top = r.top + (r.bottom - r.top - h) / 2;
    t.bottom = t.top + h;
    // DT_CENTER is dropped because t is already placed where the text belongs.
    DrawText(hdc, text.c_str(), -1, &t, (format & ~DT_CENTER) | DT_LEFT);
    if (focus && !text.empty()) {
        // The focus rectangle is one pixel wider on each side, clipped to r so it never leaves the
        // label area.
        RECT f{t.left - 1, t.top, t.right + 1, t.bottom};
        IntersectRect(&f, &f, &r);
        DrawFocusRect(hdc, &f);
    }
}

// Paints the whole button for its kind and state.
void paint(HWND hwnd, HDC hdc) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    UINT kind = kind_of(hwnd);
    WORD s = state_of(hwnd);
    // The old font is kept and selected back at the end so the DC leaves as it came.
    HGDIOBJ old_font = SelectObject(hdc, control_font(font_of(hwnd)));
    // The parent may also set the text colour on hdc while answering.
    HBRUSH bg = control_colors(hwnd, hdc, CTLCOLOR_BTN);
    if (kind == BS_GROUPBOX) {
        TEXTMETRIC tm;
        GetTextMetrics(hdc, &tm);
        // The frame starts half a text line down so the caption sits across its top edge.
        int mid = tm.tmHeight / 2;
        HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
        RECT box{rc.left, rc.top + mid, rc.right, rc.bottom};
        FrameRect(hdc, &box, frame);
        DeleteObject(frame);
        // The caption is read into 256 bytes, so longer captions are cut.
        std::string text(256, '\0');
        GetWindowText(hwnd, text.data(), 256);
        text.resize(std::strlen(text.c_str()));
        if (!text.empty()) {
            RECT t{rc.left + 8, rc.top, rc.right - 8, rc.top + tm.tmHeight};
            RECT m = t;
            DrawText(hdc, text.c_str(), -1, &m, DT_SINGLELINE | DT_CALCRECT);
            // The strip behind the caption is 2 pixels wider on each side than the measured text
            // and no wider than t, so it wipes the frame line only where the caption covers it.
            RECT under{t.left - 2, t.top, std::min<int>(t.left + (m.right - m.left) + 2, t.right),
                       t.bottom};
            FillRect(hdc, &under, bg);
            SetBkMode(hdc, TRANSPARENT);
            if (!IsWindowEnabled(hwnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
            DrawText(hdc, text.c_str(), -1, &t, DT_SINGLELINE | DT_LEFT);
        }
    } else if (is_push(kind)) {
        FillRect(hdc, &rc, bg);
        gdi::ChromeColors colors;
        colors.face = GetSysColor(COLOR_BTNFACE);
        colors.shadow = GetSysColor(COLOR_BTNSHADOW);
        colors.frame = GetSysColor(COLOR_WINDOWFRAME);
        // Answers the area left inside the chrome for the label; the last flag draws the default
        // button's heavier frame.
        RECT label =
            gdi::draw_push_button(hdc, rc, colors, (s & kPushed) != 0, kind == BS_DEFPUSHBUTTON);
        SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
        draw_text_label(hwnd, hdc, label, DT_CENTER | DT_SINGLELINE, (s & kFocus) != 0);
    } else {
        FillRect(hdc, &rc, bg);
        bool left_text = (GetWindowLong(hwnd, GWL_STYLE) & BS_LEFTTEXT) != 0;
        // A client area 20 high gives top = rc.top + 4.
        int top = rc.top + (rc.bottom - rc.top - kBoxSize) / 2;
        // BS_LEFTTEXT puts the box at the right edge and the label to its left.
        int left = left_text ? rc.right - kBoxSize : rc.left;
        RECT box{left, top, left + kBoxSize, top + kBoxSize};
        HBRUSH black = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
        // Style 0 is a solid pen.
        HPEN pen = CreatePen(0, 1, GetSysColor(COLOR_WINDOWFRAME));
        HGDIOBJ old_pen = SelectObject(hdc, pen);
        int check = s & kCheckMask;
        if (is_radio(kind)) {
            // The circle is grey while pushed and white otherwise.
            HGDIOBJ old_brush = SelectObject(
                hdc, (s & kPushed) ? GetStockObject(GRAY_BRUSH) : GetStockObject(WHITE_BRUSH));
            Ellipse(hdc, box.left, box.top, box.right, box.bottom);
            if (check) {
                SelectObject(hdc, black);
                // The checked dot is inset 3 pixels and filled with the frame colour's brush.
                Ellipse(hdc, box.left + 3, box.top + 3, box.right - 3, box.bottom - 3);
            }
            SelectObject(hdc, old_brush);
        } else {
            fill_solid(hdc, box, (s & kPushed) ? GetSysColor(COLOR_BTNFACE) : RGB(255, 255, 255));
            FrameRect(hdc, &box, black);
            // A checked box shows an X drawn as two diagonals.
            if (check == 1) {
                MoveTo(hdc, box.left + 1, box.top + 1);
                LineTo(hdc, box.right - 1, box.bottom - 1);
                MoveTo(hdc, box.right - 2, box.top + 1);
                LineTo(hdc, box.left, box.bottom - 1);
            } else if (check == 2) {
                RECT inner{box.left + 2, box.top + 2, box.right - 2, box.bottom - 2};
                fill_solid(hdc, inner, GetSysColor(COLOR_BTNSHADOW));
            }
        }
        // The old pen goes back into the DC before the created pen and brush are deleted.
        SelectObject(hdc, old_pen);
        DeleteObject(pen);
        DeleteObject(black);
        // A 4-pixel gap separates the box from its label.
        RECT label = left_text ? RECT{rc.left, rc.top, box.left - 4, rc.bottom}
                               : RECT{box.right + 4, rc.top, rc.right, rc.bottom};
        draw_text_label(hwnd, hdc, label, DT_LEFT | DT_SINGLELINE, (s & kFocus) != 0);
    }
    SelectObject(hdc, old_font);
}

// Asks for the button to be painted again.
void redraw(HWND hwnd) {
    // FALSE skips erasing, since WM_ERASEBKGND does nothing here and paint fills the whole client
    // area itself.
    InvalidateRect(hwnd, nullptr, FALSE);
}

// BM_SETCHECK: radio buttons and check boxes take 0 or 1 (three-state boxes
// also 2); other kinds ignore it.
void set_check(HWND hwnd, WORD check) {
    UINT kind = kind_of(hwnd);
    if (!is_radio(kind) && !is_check(kind)) return;
    // Clamps the value: a BS_3STATE box given 5 stores 2, and a plain check box given 2 stores 1.
    WORD max = (kind == BS_3STATE || kind == BS_AUTO3STATE) ? 2 : 1;
    check = std::min(check, max);
    WORD s = state_of(hwnd);
    // No redraw when the check does not change.
    if ((s & kCheckMask) == check) return;
    set_state(hwnd, static_cast<WORD>((s & ~kCheckMask) | check));
    redraw(hwnd);
}

// An automatic radio button checks itself and unchecks the other radio
// buttons of its group.
void check_auto_radio(HWND hwnd) {
    // Walks the group with GetNextDlgGroupItem, stopping when it comes back to this button or
    // finds none.
    HWND dlg = GetParent(hwnd);
    if (dlg) {
        HWND h = hwnd;
        for (;;) {
            h = GetNextDlgGroupItem(dlg, h, FALSE);
            if (h == 0 || h == hwnd) break;
            // Only controls answering DLGC_RADIOBUTTON, automatic or not, are unchecked; anything
            // else in the group is left alone.
            if (SendMessage(h, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)
                SendMessage(h, BM_SETCHECK, 0, 0);
        }
    }
    // Checks itself last and through the message, so set_check's clamping and redraw apply.
    SendMessage(hwnd, BM_SETCHECK, 1, 0);
}

// The click: automatic kinds change their check, then the parent hears BN_CLICKED.
void click(HWND hwnd) {
    UINT kind = kind_of(hwnd);
    WORD check = state_of(hwnd) & kCheckMask;
    // A checked (or greyed) box goes to 0, and an unchecked one to 1.
    if (kind == BS_AUTOCHECKBOX) SendMessage(hwnd, BM_SETCHECK, check ? 0 : 1, 0);
    // Cycles 0, 1, 2, 0.
    if (kind == BS_AUTO3STATE) SendMessage(hwnd, BM_SETCHECK, (check + 1) % 3, 0);
    if (kind == BS_AUTORADIOBUTTON) check_auto_radio(hwnd);
    // Sent after the check changes, so a parent reading BM_GETCHECK sees the new value.
    notify_parent(hwnd, BN_CLICKED);
}

// BM_SETSTATE: shows the button pushed in or not.
void set_pushed(HWND hwnd, bool pushed) {
    WORD s = state_of(hwnd);
    // Nothing is repainted when the look does not change.
    if (((s & kPushed) != 0) == pushed) return;
    set_state(hwnd, static_cast<WORD>(pushed ? s | kPushed : s & ~kPushed));
    redraw(hwnd);
}

// True when the mouse point of `lp` (client coordinates) lies on the button.
bool inside(HWND hwnd, LPARAM lp) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    // The coordinates are sign-extended, so points left of or above the client area are negative
    // and fall outside.
    POINT pt{static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(lp))),
             static_cast<std::int16_t>(HIWORD(static_cast<DWORD>(lp)))};
    return PtInRect(&rc, pt) != 0;
}

// The class procedure.
LRESULT CALLBACK button_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // The instance is made on WM_NCCREATE, and answering FALSE when that fails stops the window
    // being created.
    if (msg == WM_NCCREATE && !make_instance<ButtonState>(hwnd)) return FALSE;
    UINT kind = kind_of(hwnd);
    switch (msg) {
        case WM_GETDLGCODE:
            // Dialog navigation treats a group box as a label.
            if (kind == BS_GROUPBOX) return DLGC_STATIC;
            if (kind == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
            if (is_push(kind)) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
            if (is_radio(kind)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
            return DLGC_BUTTON;
        case WM_NCHITTEST:
            // HTTRANSPARENT passes mouse input to the windows beneath, so controls inside the
            // frame get their clicks.
            if (kind == BS_GROUPBOX) return HTTRANSPARENT;
            return DefWindowProc(hwnd, msg, wp, lp);
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(hwnd, &ps);
            paint(hwnd, hdc);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            // Answers 1 without erasing, because paint fills the whole background itself.
            return 1;
        case WM_SETFONT:
            if (ButtonState* b = button_of(hwnd)) b->font = wp;
            // A nonzero low word of lp asks for a repaint with the new font.
            if (LOWORD(static_cast<DWORD>(lp))) InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_GETFONT:
            return font_of(hwnd);
        case WM_SETTEXT: {
            LRESULT r = DefWindowProc(hwnd, msg, wp, lp);
            // The new text is repainted only after the default procedure has stored it.
            InvalidateRect(hwnd, nullptr, TRUE);
            return r;
        }
        case WM_ENABLE:
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_SETFOCUS:
            set_state(hwnd, state_of(hwnd) | kFocus);
            redraw(hwnd);
            return 0;
        case WM_KILLFOCUS: {
            WORD s = state_of(hwnd);
            // Losing focus cancels any press in progress (tracking and the pushed look are cleared
            // and the capture released), so no click follows.
            set_state(hwnd, static_cast<WORD>(s & ~(kFocus | kTracking | kPushed)));
            if (GetCapture() == hwnd) ReleaseCapture();
            redraw(hwnd);
            return 0;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (kind == BS_GROUPBOX) return 0;
            // The focus can be refused or moved on by the focus handlers, so it is checked again
            // and the press is dropped if the button still lacks it.
            if (GetFocus() != hwnd) SetFocus(hwnd);
            if (GetFocus() != hwnd) return 0;
            // The capture lets moves and the release outside the button still reach it.
            SetCapture(hwnd);
            set_state(hwnd, state_of(hwnd) | kTracking);
            set_pushed(hwnd, true);
            return 0;
        case WM_MOUSEMOVE:
            // While a press is held, the pushed look follows whether the pointer is over the
            // button.
            if (GetCapture() == hwnd && (state_of(hwnd) & kTracking))
                set_pushed(hwnd, inside(hwnd, lp));
            return 0;
        case WM_LBUTTONUP: {
            if (GetCapture() != hwnd) return 0;
            ReleaseCapture();
            // A click counts only when the button is released over itself while drawn pushed.
            bool was = (state_of(hwnd) & kPushed) != 0 && inside(hwnd, lp);
            set_state(hwnd, static_cast<WORD>(state_of(hwnd) & ~kTracking));
            // The pushed look is cleared before the click, so the button is raised when the parent
            // hears about it.
            set_pushed(hwnd, false);
            if (was) click(hwnd);
            return 0;
        }
        case WM_KEYDOWN:
            // Bit 30 of lp is set on auto-repeat, so holding the space bar presses the button only
            // once.
            if (wp == VK_SPACE && kind != BS_GROUPBOX && !(lp & (1L << 30))) {
                set_state(hwnd, state_of(hwnd) | kTracking);
                set_pushed(hwnd, true);
            }
            return 0;
        case WM_KEYUP:
            // The key-up clicks only if the press started here; a focus change in between clears
            // kTracking.
            if (wp == VK_SPACE && (state_of(hwnd) & kTracking)) {
                set_state(hwnd, static_cast<WORD>(state_of(hwnd) & ~kTracking));
                set_pushed(hwnd, false);
                click(hwnd);
            }
            return 0;
        case WM_CHAR:
            // '+' or '=' asks for checked and '-' for unchecked; a click is made only when the
            // check differs, and only automatic kinds change their check in it.
            if (is_check(kind) && (wp == '+' || wp == '=' || wp == '-')) {
                WORD want = wp == '-' ? 0 : 1;
                if ((state_of(hwnd) & kCheckMask) != want) click(hwnd);
            }
            return 0;
        case BM_GETCHECK:
            return state_of(hwnd) & kCheckMask;
        case BM_SETCHECK:
            set_check(hwnd, wp);
            return 0;
        case BM_GETSTATE:
            // The tracking bit is kept out of the answer.
            return state_of(hwnd) & (kCheckMask | kPushed | kFocus);
        case BM_SETSTATE:
            set_pushed(hwnd, wp != 0);
            return 0;
        case BM_SETSTYLE: {
            DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
            // Only the four kind bits are replaced; the other style bits stay.
            SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>((style & ~0x0FUL) | (wp & 0x0F)));
            if (LOWORD(static_cast<DWORD>(lp))) redraw(hwnd);
            return 0;
        }
        case kRobotQuery:
            // Answers the check only for radio buttons and check boxes; other queries go to the
            // default procedure.
            if (wp == RobotQuery::Checked && (is_radio(kind) || is_check(kind))) {
                auto* a = reinterpret_cast<RobotAnswer*>(lp);
                if (!a) return FALSE;
                a->value = state_of(hwnd) & kCheckMask;
                return TRUE;
            }
            return DefWindowProc(hwnd, msg, wp, lp);
        default:
            return DefWindowProc(hwnd, msg, wp, lp);
    }
}

}  // namespace

void register_button_class() {
    WNDCLASS wc{};
    // Resizing repaints all of it, since the layout depends on the client size.
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = button_proc;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = "button";
    register_system_class(wc);
}

}  // namespace user
