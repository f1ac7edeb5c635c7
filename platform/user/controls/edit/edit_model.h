// The state of an edit control that needs no window: its text (a local-heap
// block, see TextStore), the lines, the selection, the one-level undo, the
// modified flag and the length limit. Positions are 16-bit character offsets.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/user/controls/edit/line_layout.h"
#include "platform/user/controls/edit/text_store.h"

#pragma GCC visibility push(default)

namespace user::edit {

// How a change came about; consecutive typing, Backspaces or Deletes are
// undone together.
enum class ChangeKind { Other, Typing, Backspace, Delete };

// What a change did.
struct ChangeResult {
    bool changed = false;    // the text is different now
    bool no_room = false;    // refused whole: the heap had no room
    bool truncated = false;  // the length limit cut the inserted text
};

class EditModel {
public:
    // Without EM_LIMITTEXT a control takes at most this many characters.
    static constexpr UINT kDefaultLimit = 30000;
    // EM_LIMITTEXT with 0, and the most any control takes.
    static constexpr UINT kMaxLimit = 0xFFFE;

    EditModel(kernel::LocalHeap& heap, bool multiline);

    // Gives the control its first, empty text; false when the heap is full.
    bool create() { return store_.create(); }
    // Frees the text block (the control is going away).
    void release() { store_.release(); }
    HLOCAL handle() const { return store_.handle(); }
    // Takes over `block` as the text (the old block is not freed): the
    // selection goes to the start, undo is emptied, modified is cleared.
    void set_handle(HLOCAL block);
    TextStore& store() { return store_; }
    const TextStore& store() const { return store_; }

    std::string text() const { return store_.text(); }
    UINT length() const { return store_.length(); }
    // Replaces the whole text (WM_SETTEXT): no limit applies; undo is
    // emptied and modified cleared. False, with the text kept, when the heap
    // has no room.
    bool set_text(std::string_view text);

    // Line breaking: `width` <= 0 turns wrapping off. relayout() must follow
    // any change of the measure's font.
    void set_wrap(int width, Measure measure);
    void relayout();
    const LineLayout& lines() const { return lines_; }

    // The selection as ordered positions, and its two ends: the anchor that
    // Shift-extension keeps and the caret that moves.
    UINT sel_start() const { return std::min(anchor_, caret_); }
    UINT sel_end() const { return std::max(anchor_, caret_); }
    UINT anchor() const { return anchor_; }
    UINT caret() const { return caret_; }
    // Sets both ends, clamped to the text and kept off the middle of CR LF.
    void set_selection(UINT anchor, UINT caret);

    // Replaces the selection with `text` (CR LF line ends expected); the
    // caret ends behind the inserted text. The length limit shortens the
    // insertion; when the heap has no room nothing changes.
    ChangeResult replace_selection(std::string_view text, ChangeKind kind = ChangeKind::Other);
    // Backspace and Delete: remove the selection, or else the character
    // before / after the caret (a CR LF pair as one).
    ChangeResult delete_back();
    ChangeResult delete_forward();

    bool can_undo() const { return undo_.valid; }
    // Puts back what the last change removed and takes out what it inserted,
    // selecting the restored text; undoing again redoes. Answers the change.
    ChangeResult undo();
    void empty_undo();

    bool modified() const { return modified_; }
    void set_modified(bool on) { modified_ = on; }

    UINT limit() const { return limit_; }
    // 0 means the most a control can take.
    void set_limit(UINT chars) { limit_ = chars == 0 || chars > kMaxLimit ? kMaxLimit : chars; }

    bool multiline() const { return multiline_; }

private:
    struct Undo {
        bool valid = false;
        UINT pos = 0;         // where the change was made
        std::string removed;  // the text the change took out
        UINT inserted = 0;    // the length of the text it put in
    };
    ChangeResult apply(UINT from, UINT to, std::string_view text, ChangeKind kind);
    // Lays the lines out again after `removed` characters at `at` became
    // `inserted` others.
    void relayout_change(UINT at, UINT removed, UINT inserted);

    TextStore store_;
    LineLayout lines_;
    int wrap_width_ = 0;
    Measure measure_;
    UINT anchor_ = 0;
    UINT caret_ = 0;
    Undo undo_;
    ChangeKind last_kind_ = ChangeKind::Other;
    bool modified_ = false;
    UINT limit_ = kDefaultLimit;
    bool multiline_;
};

}  // namespace user::edit

#pragma GCC visibility pop
