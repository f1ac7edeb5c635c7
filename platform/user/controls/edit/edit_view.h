// How an edit control shows its text: the font and its metrics, the
// formatting rectangle, which line is at the top and how far the text is
// scrolled sideways, where each character is on the screen and which
// character is under a point, painting, the caret's place and the state of
// the scroll bars.
#pragma once

#include <string_view>
#include <vector>

#include "platform/user/controls/edit/edit_model.h"
#include "win/user.h"

namespace user::edit {

class EditView {
public:
    // A view of `model` for the control `hwnd` with the control's `style`.
    EditView(HWND hwnd, DWORD style, EditModel& model);
    ~EditView();
    EditView(const EditView&) = delete;
    EditView& operator=(const EditView&) = delete;

    // The font the text is drawn in (0: the system font); the lines are laid
    // out again.
    void set_font(HFONT font);
    HFONT font() const { return font_; }
    // The character shown for each character of a password field (0: none).
    void set_password_char(char c);
    char password_char() const { return password_char_; }

    // The control's client area changed size: the formatting rectangle
    // follows it and the lines are laid out again.
    void resize();
    RECT format_rect() const { return format_; }
    // Sets the formatting rectangle (client coordinates) and lays out again.
    void set_format_rect(const RECT& r);

    // The width in pixels of the start of a line as drawn.
    int measure(std::string_view line_prefix) const;
    int line_height() const { return line_height_; }
    int char_width() const { return char_width_; }
    // Lines that fit in the formatting rectangle (at least 1).
    int visible_lines() const;

    // The client point of the top left of the cell of position `pos`.
    POINT point_of(UINT pos) const;
    // The position nearest to a client point (the line under it, clamped).
    UINT position_at(POINT client) const;
    // The position on `line` nearest to the horizontal offset `x` (text
    // coordinates: 0 is the line's start).
    UINT position_on_line(int line, int x) const;
    // The horizontal offset of `pos` within its line.
    int x_in_line(UINT pos) const;

    int top_line() const { return top_; }
    int x_offset() const { return x_offset_; }
    // Scrolls to a top line and sideways offset (clamped); answers whether
    // anything moved. The control is repainted when it did; the scroll bars
    // follow in any case.
    bool scroll_to(int top_line, int x_offset);
    // Scrolls as little as needed to show position `pos`.
    void scroll_into_view(UINT pos);
    // The widest line's width (the sideways scroll range), measured again only
    // after the lines changed.
    int widest_line() const;
    // What the control's scroll bars show: the range and position of each,
    // in lines (vertical) and average characters (sideways).
    struct ScrollBars {
        int lines_max = 0;
        int line_pos = 0;
        int chars_max = 0;
        int char_pos = 0;
    };
    ScrollBars scroll_bars() const;
    // Sets the range and position of the control's own bars (those its style
    // asked for) from scroll_bars(); called whenever the text, the layout or
    // the scrolling may have changed. A bar always keeps a range, so that it
    // stays shown while everything fits.
    void sync_scroll_bars();
    bool wraps() const;

    // Invalidates what the last change of the text moved: the lines it laid
    // out again, or everything from there down when the number of lines changed.
    void invalidate_change();

    // Paints the text, the selection inverted when `show_selection`, grey
    // when `enabled` is false.
    void paint(HDC hdc, bool show_selection, bool enabled);
    // Moves the caret (when this control owns it) to the caret position.
    void place_caret() const;

private:
    void update_metrics();
    void relayout();

    HWND hwnd_;
    DWORD style_;
    EditModel& model_;
    HDC measure_dc_ = 0;
    HFONT font_ = 0;
    char password_char_ = 0;
    int line_height_ = 16;
    int char_width_ = 8;
    RECT format_{};
    bool custom_format_ = false;
    int top_ = 0;
    int x_offset_ = 0;
    // The width of every line, kept in step with the lines' splices.
    mutable std::vector<int> widths_;
    mutable int widest_ = 0;
    mutable unsigned widest_generation_ = 0;
    mutable bool widest_known_ = false;
};

}  // namespace user::edit
