#include "platform/user/caret.h"

#include "platform/backend/screen.h"
#include "platform/user/clock.h"
#include "win/gdi.h"

namespace user {

namespace {

// True while the caret's rectangle is inverted on its owner's surface.
bool drawn = false;
// When the shown caret next turns on or off.
DWORD next_blink = 0;

// Inverts the caret's rectangle in its owner's client area, through a DC of
// the window, so that the screen is told of the change.
void invert(const CaretState& c) {
    HDC dc = GetDC(c.owner);
    if (!dc) return;
    RECT r{c.pos.x, c.pos.y, c.pos.x + c.width, c.pos.y + c.height};
    InvertRect(dc, &r);
    ReleaseDC(c.owner, dc);
}

// Takes the caret off the screen (restoring the pixels under it) before its
// state changes.
void erase() {
    if (!drawn) return;
    drawn = false;
    if (IsWindow(caret().owner)) invert(caret());
}

// Puts the caret on the screen when it is shown and its window is visible.
void draw() {
    const CaretState& c = caret();
    if (drawn || !c.owner || c.hide_count != 0 || !IsWindowVisible(c.owner)) return;
    invert(c);
    drawn = true;
    next_blink = now_ms() + c.blink_ms;
}

// True when the caret is shown: created, not hidden, its window visible.
bool shown() {
    const CaretState& c = caret();
    return c.owner && c.hide_count == 0 && IsWindowVisible(c.owner);
}

}  // namespace

CaretState& caret() {
    static CaretState c;
    return c;
}

void hide_caret_for_paint(HWND hwnd) {
    if (caret().owner == hwnd && hwnd != 0) {
        erase();
        ++caret().hide_count;
    }
}

void show_caret_after_paint(HWND hwnd) {
    if (caret().owner == hwnd && hwnd != 0 && caret().hide_count > 0) {
        --caret().hide_count;
        draw();
    }
}

long blink_caret(DWORD now) {
    const backend::Screen& scr = backend::screen();
    if (scr.input_fd() < 0 && scr.pump_interval_ms() < 0) return -1;  // no person watches
    if (!shown() || caret().blink_ms == 0) return -1;
    if (static_cast<LONG>(now - next_blink) >= 0) {
        invert(caret());
        drawn = !drawn;
        next_blink = now + caret().blink_ms;
    }
    return static_cast<long>(next_blink - now);
}

void destroy_caret_of(HWND hwnd) {
    if (caret().owner == hwnd) {
        erase();
        UINT blink = caret().blink_ms;
        caret() = CaretState{};
        caret().blink_ms = blink;
    }
}

}  // namespace user

using namespace user;

void CreateCaret(HWND hwnd, HBITMAP, int nWidth, int nHeight) {
    erase();
    CaretState& c = caret();
    UINT blink = c.blink_ms;
    c = CaretState{};
    c.blink_ms = blink;
    c.owner = hwnd;
    c.width = nWidth > 0 ? nWidth : GetSystemMetrics(SM_CXBORDER);
    c.height = nHeight > 0 ? nHeight : GetSystemMetrics(SM_CYBORDER);
}

void DestroyCaret() {
    destroy_caret_of(caret().owner);
}

void SetCaretPos(int x, int y) {
    if (!caret().owner) return;
    erase();
    caret().pos = POINT{x, y};
    draw();
}

void GetCaretPos(LPPOINT lppt) {
    if (lppt) *lppt = caret().pos;
}

void ShowCaret(HWND hwnd) {
    CaretState& c = caret();
    if (c.owner && (hwnd == 0 || hwnd == c.owner) && c.hide_count > 0) {
        --c.hide_count;
        draw();
    }
}

void HideCaret(HWND hwnd) {
    CaretState& c = caret();
    if (c.owner && (hwnd == 0 || hwnd == c.owner)) {
        erase();
        ++c.hide_count;
    }
}

void SetCaretBlinkTime(UINT uMSeconds) {
    caret().blink_ms = uMSeconds;
    next_blink = now_ms() + uMSeconds;
}

UINT GetCaretBlinkTime() {
    return caret().blink_ms;
}
