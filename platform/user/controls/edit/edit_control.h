// One "edit" window: its model (text, selection, undo) and view (font,
// scrolling, painting), the messages it answers, the keyboard and mouse, and
// the notifications it sends its parent as WM_COMMAND (id in wParam, the
// control and the EN_ code in the low and high words of lParam).
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/user/controls/edit/edit_model.h"
#include "platform/user/controls/edit/edit_view.h"
#include "platform/user/controls/wheel_turns.h"
#include "platform/user/instance_table.h"
#include "win/user.h"

#pragma GCC visibility push(default)

namespace kernel {
class LocalHeap;
}

namespace user::edit {

class EditControl : public WindowInstance {
public:
    // The timer that scrolls a drag held outside the text, and its period.
    static constexpr UINT kDragTimer = 1;
    static constexpr UINT kDragInterval = 50;

    // Makes the control for `hwnd` from its creation data. The text goes into
    // the local heap of the program whose instance created it (or into a heap
    // of its own when that instance has none). Answers nullptr when the heap
    // has no room for the text. It is made on WM_NCCREATE and fitted to its
    // client area on WM_CREATE.
    static std::shared_ptr<EditControl> create(HWND hwnd, const CREATESTRUCT& cs);
    ~EditControl() override;

    // Handles one message; unknown ones go to DefWindowProc.
    LRESULT handle(UINT msg, WPARAM wp, LPARAM lp);

private:
    EditControl(HWND hwnd, const CREATESTRUCT& cs, kernel::LocalHeap& heap,
                std::unique_ptr<std::uint8_t[]> own_segment,
                std::unique_ptr<kernel::LocalHeap> own_heap);

    // Replaces the selection with `text` (a change of `kind`), then repaints,
    // moves the caret and notifies the parent as the change asks.
    void replace_selection(std::string_view text, ChangeKind kind);
    // The longest start of `text` that, put in place of the selection, leaves
    // the whole text no wider than the formatting rectangle.
    std::string_view fit_width(std::string_view text) const;
    // After a change: the view follows the caret, and the parent hears
    // EN_ERRSPACE, EN_MAXTEXT, EN_UPDATE and EN_CHANGE as they apply.
    void finish_change(const ChangeResult& r);
    // EM_UNDO, WM_COPY (no copy of a password), WM_PASTE (CF_TEXT; a
    // single-line control takes its first line) and WM_CLEAR. undo() answers
    // whether the text changed.
    bool undo();
    void copy();
    void paste();
    void clear();
    // Sets the selection's anchor and caret, scrolling the caret into view
    // unless `scroll` is false, and repaints.
    void select(UINT anchor, UINT caret, bool scroll = true);
    // Moves the caret to `to`; the anchor stays when `extend` (Shift is down).
    void move_caret(UINT to, bool extend);

    // WM_KEYDOWN: answers false for a key the control leaves alone.
    bool key_down(UINT vk);
    // WM_CHAR: Backspace, Enter, Tab and printable characters.
    void char_typed(BYTE ch);
    // Mouse: a press places the caret (Shift extends) and starts a drag that
    // moves extend; a double click selects the word under the point.
    void mouse_down(POINT p, WPARAM keys);
    void mouse_move(POINT p, WPARAM keys);
    void double_click(POINT p);
    // While a drag is held outside the text, each tick of the drag timer
    // scrolls one line or character toward the mouse and extends the selection.
    void drag_step();
    // The button is up (or the focus gone): the drag, its capture and timer end.
    void end_drag();
    // True, with the drag ended, when there is none or it can no longer go on:
    // the button is up (`button_down` false: it came up where the control did
    // not hear it) or another window took the mouse.
    bool drag_lost(bool button_down);
    // WM_VSCROLL / WM_HSCROLL with an SB_ code (thumb: the position for
    // SB_THUMBPOSITION and SB_THUMBTRACK); tells the parent first.
    void scroll_bar(bool vertical, WORD code, int thumb);

    // Sends WM_COMMAND with `code` to the parent, if there is one.
    void notify(WORD code);
    // Repaints the control and moves the caret when it has the focus.
    void refresh();
    bool focused() const;
    bool multiline() const { return (style_ & ES_MULTILINE) != 0; }

    // EM_LINELENGTH, EM_GETLINE, WM_GETTEXT and WM_SETTEXT, answering what
    // those messages answer.
    LRESULT line_length(WPARAM pos) const;
    LRESULT get_line(int line, char* buffer) const;
    LRESULT get_text(WPARAM max, char* buffer) const;
    LRESULT set_text(const char* text);

    HWND hwnd_;
    DWORD style_;
    WORD id_;
    std::unique_ptr<std::uint8_t[]> own_segment_;
    std::unique_ptr<kernel::LocalHeap> own_heap_;
    EditModel model_;
    std::unique_ptr<EditView> view_;
    bool tracking_ = false;
    POINT drag_point_{};  // where the mouse was last seen during a drag
    int goal_x_ = -1;     // the column Up and Down keep, or -1
    WheelTurns wheel_;    // a multi-line control scrolls three lines a wheel notch
};

}  // namespace user::edit

#pragma GCC visibility pop
