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
#include "win/user.h"

namespace kernel {
class LocalHeap;
}

namespace user::edit {

class EditControl {
public:
    // Makes the control for `hwnd` from its creation data. The text goes into
    // the local heap of the program whose instance created it (or into a heap
    // of its own when that instance has none). Answers nullptr when the heap
    // has no room for the text.
    static std::unique_ptr<EditControl> create(HWND hwnd, const CREATESTRUCT& cs);
    ~EditControl();

    // Handles one message; unknown ones go to DefWindowProc.
    LRESULT handle(UINT msg, WPARAM wp, LPARAM lp);

private:
    EditControl(HWND hwnd, const CREATESTRUCT& cs, kernel::LocalHeap& heap,
                std::unique_ptr<std::uint8_t[]> own_segment,
                std::unique_ptr<kernel::LocalHeap> own_heap);

    // Editing through the model, then repaint, caret and notifications.
    void replace_selection(std::string_view text, ChangeKind kind);
    void finish_change(const ChangeResult& r);
    void undo();
    void copy();
    void paste();
    void clear();
    // Moves the selection (anchor stays when `extend`), scrolls it into view.
    void select(UINT anchor, UINT caret, bool scroll = true);
    void move_caret(UINT to, bool extend);

    bool key_down(UINT vk);
    void char_typed(BYTE ch);
    void mouse_down(POINT p, WPARAM keys);
    void mouse_move(POINT p);
    void double_click(POINT p);
    void scroll_bar(bool vertical, WORD code, int thumb);

    void notify(WORD code);
    void refresh();
    bool focused() const;
    bool multiline() const { return (style_ & ES_MULTILINE) != 0; }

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
    int goal_x_ = -1;  // the column Up and Down keep, or -1
};

}  // namespace user::edit
