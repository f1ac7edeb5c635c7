/*
 * Keeps the text, selection, undo record and line layout of an edit control in step. Selection
 * replacements and both deletions go through apply(), which writes the store, then grows the
 * single undo record or starts a new one, puts the caret behind the insertion and lays out only
 * the changed span again. set_text, set_handle and set_wrap lay out the whole text. undo() swaps
 * the recorded text back in and records the swap itself, so a second undo redoes.
 */
#include "platform/user/controls/edit/edit_model.h"

#include <algorithm>

#include "platform/user/controls/edit/text_positions.h"

namespace user::edit {

EditModel::EditModel(kernel::LocalHeap& heap, bool multiline)
    : store_(heap), multiline_(multiline) {}

void EditModel::set_handle(HLOCAL block) {
    store_.adopt(block);
    anchor_ = caret_ = 0;
    empty_undo();
    modified_ = false;
    relayout();
}

bool EditModel::set_text(std::string_view text) {
    // Selection, undo and the modified flag are reset only once the store has taken the new text;
    // on failure all of them stay as they were.
    if (!store_.replace(0, 0xFFFF, text)) return false;
    anchor_ = caret_ = 0;
    empty_undo();
    modified_ = false;
    relayout();
    return true;
}

void EditModel::set_wrap(int width, Measure measure) {
    // A single-line control never wraps, whatever width it is given.
    wrap_width_ = multiline_ ? width : 0;
    measure_ = std::move(measure);
    relayout();
}

void EditModel::relayout() {
    TextStore::View v(store_);
    lines_.compute(v.text(), wrap_width_, measure_);
}

void EditModel::relayout_change(UINT at, UINT removed, UINT inserted) {
    TextStore::View v(store_);
    lines_.update(v.text(), at, removed, inserted, wrap_width_, measure_);
}

void EditModel::set_selection(UINT anchor, UINT caret) {
    TextStore::View v(store_);
    anchor_ = snap_position(v.text(), anchor);
    caret_ = snap_position(v.text(), caret);
    // Moving the selection ends any run of typing or deleting, so the next change starts a fresh
    // undo record.
    last_kind_ = ChangeKind::Other;
}

ChangeResult EditModel::replace_selection(std::string_view text, ChangeKind kind) {
    const UINT len = length();
    const UINT from = std::min(sel_start(), len);
    const UINT to = std::min(sel_end(), len);
    ChangeResult r;
    // With the default limit 30000, a 29990-character text and 5 selected: kept is 29985, room is
    // 15, so a 20-character paste keeps its first 15.
    const UINT kept = len - (to - from);
    const UINT room = limit_ > kept ? limit_ - kept : 0;
    if (text.size() > room) {
        text = text.substr(0, room);
        // A cut that ends on a CR drops it, so no CR is left without its LF.
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        r.truncated = true;
    }
    // With nothing left to insert and no selection, nothing changes, but truncated may still be
    // reported.
    if (text.empty() && from == to) return r;
    ChangeResult a = apply(from, to, text, kind);
    a.truncated = r.truncated;
    return a;
}

ChangeResult EditModel::delete_back() {
    if (sel_start() != sel_end()) return apply(sel_start(), sel_end(), {}, ChangeKind::Other);
    UINT to = caret_;
    // At the start of the text previous_char gives the caret itself, so there is nothing to
    // remove.
    UINT from = previous_char(store_.text(), to);
    if (from == to) return {};
    return apply(from, to, {}, ChangeKind::Backspace);
}

ChangeResult EditModel::delete_forward() {
    if (sel_start() != sel_end()) return apply(sel_start(), sel_end(), {}, ChangeKind::Other);
    UINT from = caret_;
    UINT to = next_char(store_.text(), from);
    if (from == to) return {};
    return apply(from, to, {}, ChangeKind::Delete);
}

ChangeResult EditModel::apply(UINT from, UINT to, std::string_view text, ChangeKind kind) {
    ChangeResult r;
    // The removed text is copied before the store overwrites it, for the undo record.
    std::string removed = store_.substr(from, static_cast<UINT>(to - from));
    if (!store_.replace(from, static_cast<UINT>(to - from), text)) {
        r.no_room = true;
        return r;
    }
    const UINT n = static_cast<UINT>(text.size());
    // Example: typing 'a' at 10 records pos 10, inserted 1; 'b' at 11 equals 10+1 and merges to
    // inserted 2. Backspaces merge when each ends where the record begins; Deletes when each
    // starts there.
    const bool merge =
        undo_.valid && kind == last_kind_ &&
        ((kind == ChangeKind::Typing && removed.empty() && from == undo_.pos + undo_.inserted) ||
         (kind == ChangeKind::Backspace && undo_.inserted == 0 && to == undo_.pos) ||
         (kind == ChangeKind::Delete && undo_.inserted == 0 && from == undo_.pos));
    if (merge && kind == ChangeKind::Typing) {
        undo_.inserted = static_cast<UINT>(undo_.inserted + n);
    } else if (merge && kind == ChangeKind::Backspace) {
        // Backspace removes text before the record, so it is prepended and the record's start
        // moves back.
        undo_.removed.insert(0, removed);
        undo_.pos = from;
    } else if (merge && kind == ChangeKind::Delete) {
        undo_.removed += removed;
    } else {
        undo_ = Undo{true, from, std::move(removed), n};
    }
    anchor_ = caret_ = static_cast<UINT>(from + n);
    last_kind_ = kind;
    modified_ = true;
    r.changed = true;
    // Layout follows the state changes, over the removed and inserted lengths only.
    relayout_change(from, static_cast<UINT>(to - from), n);
    return r;
}

ChangeResult EditModel::undo() {
    ChangeResult r;
    if (!undo_.valid) return r;
    const UINT pos = undo_.pos;
    // What the change put in is saved now, to become the removed text of the inverted record.
    const std::string inserted = store_.substr(pos, undo_.inserted);
    if (!store_.replace(pos, undo_.inserted, undo_.removed)) {
        r.no_room = true;
        return r;
    }
    const UINT restored = static_cast<UINT>(undo_.removed.size());
    relayout_change(pos, undo_.inserted, restored);
    // The record now describes the undo itself, which is how undoing again redoes.
    undo_ = Undo{true, pos, inserted, restored};
    anchor_ = pos;
    caret_ = static_cast<UINT>(pos + restored);
    last_kind_ = ChangeKind::Other;
    modified_ = true;
    r.changed = true;
    return r;
}

void EditModel::empty_undo() {
    undo_ = Undo{};
    last_kind_ = ChangeKind::Other;
}

}  // namespace user::edit
