#include "platform/user/caret.h"

namespace user {

CaretState& caret() {
    static CaretState c;
    return c;
}

void hide_caret_for_paint(HWND hwnd) {
    if (caret().owner == hwnd && hwnd != 0) ++caret().hide_count;
}

void show_caret_after_paint(HWND hwnd) {
    if (caret().owner == hwnd && hwnd != 0 && caret().hide_count > 0) --caret().hide_count;
}

void destroy_caret_of(HWND hwnd) {
    if (caret().owner == hwnd) {
        UINT blink = caret().blink_ms;
        caret() = CaretState{};
        caret().blink_ms = blink;
    }
}

}  // namespace user

using namespace user;

void CreateCaret(HWND hwnd, HBITMAP, int nWidth, int nHeight) {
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
    if (caret().owner) caret().pos = POINT{x, y};
}

void GetCaretPos(LPPOINT lppt) {
    if (lppt) *lppt = caret().pos;
}

void ShowCaret(HWND hwnd) {
    CaretState& c = caret();
    if (c.owner && (hwnd == 0 || hwnd == c.owner) && c.hide_count > 0) --c.hide_count;
}

void HideCaret(HWND hwnd) {
    CaretState& c = caret();
    if (c.owner && (hwnd == 0 || hwnd == c.owner)) ++c.hide_count;
}

void SetCaretBlinkTime(UINT uMSeconds) {
    caret().blink_ms = uMSeconds;
}

UINT GetCaretBlinkTime() {
    return caret().blink_ms;
}
