/*
 * Lays a topic out as positioned pieces. lay_out walks the blocks, picks margins and column bounds
 * for each kind, and hands each run of spans to a LineFiller. The filler wraps words, merges
 * neighbouring words of the same style and hot spot into one piece, and records which pieces each
 * hot spot covers. Each fill returns the y below its block, and lay_out adds a gap before the next
 * block. plain_text flattens the same topic without measuring anything.
 */
#include "topic_layout.h"

#include <algorithm>

namespace winhelp {

namespace {

// Places runs of styled words into lines between `left` and `right`.
class LineFiller {
public:
    // x_ starts at left and y_ at top. line_height_ holds the tallest height placed on the current
    // line.
    LineFiller(Layout& layout, TextMeasure& measure, int left, int right, int top)
        : layout_(layout), measure_(measure), left_(left), right_(right), x_(left), y_(top) {}

    void add(const help::Span& span, bool heading) {
        // Headings are always bold. The style also carries the span kind, so jump or pop-up words
        // never merge with plain text.
        TextStyle style{heading, span.bold || heading, span.italic, span.kind};
        int hotspot = -1;
        if (span.kind != help::SpanKind::Text) {
            // Each non-text span gets a hot spot of its own, even when two spans name the same
            // target.
            hotspot = static_cast<int>(layout_.hotspots.size());
            layout_.hotspots.push_back(HotSpot{span.kind, span.target, span.text, {}});
        }
        std::size_t i = 0;
        const std::string& text = span.text;
        while (i < text.size()) {
            // One word with the blanks that follow it.
            std::size_t end = text.find(' ', i);
            // Example: in "see  the", starting from i = 0 the word ends at 5 and takes "see  "
            // with both blanks. A trailing run of blanks runs to the end of the text.
            end = end == std::string::npos ? text.size() : text.find_first_not_of(' ', end);
            if (end == std::string::npos) end = text.size();
            std::string word = text.substr(i, end - i);
            i = end;
            std::string trimmed = word.substr(0, word.find_last_not_of(' ') + 1);
            const int w = measure_.width(trimmed, style);
            // Wrapping tests the width without trailing blanks, so blanks may hang past right. A
            // word wider than the whole line is still placed on an empty line and overflows it.
            if (x_ > left_ && x_ + w > right_) new_line();
            // A word of only blanks at the start of a line is skipped without moving x_.
            if (x_ == left_ && trimmed.empty()) continue;  // no blanks at a line's start
            const int full = measure_.width(word, style);
            const int h = measure_.line_height(style);
            // A hot spot's words on one line make one piece, so it underlines as one.
            if (!layout_.pieces.empty() && last_on_line_ && layout_.pieces.back().style == style &&
                layout_.pieces.back().hotspot == hotspot && layout_.pieces.back().y == y_) {
                // last_on_line_ is cleared at the end of each add, so pieces merge only within one
                // span, never across spans of the same style.
                Piece& p = layout_.pieces.back();
                p.text += word;
                // The width runs from the piece's start to the end of this word, blanks included.
                p.width = x_ + full - p.x;
                p.height = std::max(p.height, h);
            } else {
                layout_.pieces.push_back(Piece{x_, y_, full, h, word, style, hotspot});
                // Only a new piece is listed under its hot spot. Merged words extend a piece that
                // is already listed.
                if (hotspot >= 0)
                    layout_.hotspots[static_cast<std::size_t>(hotspot)].pieces.push_back(
                        static_cast<int>(layout_.pieces.size() - 1));
            }
            last_on_line_ = true;
            x_ += full;
            line_height_ = std::max(line_height_, h);
        }
        last_on_line_ = false;
    }

    void new_line() {
        // A line with no recorded height still advances by the plain style's line height.
        y_ += line_height_ > 0 ? line_height_ : measure_.line_height(TextStyle{});
        x_ = left_;
        line_height_ = 0;
        last_on_line_ = false;
    }

    // Ends the block; answers the y below it.
    int finish() {
        // A block that placed nothing leaves y unchanged, so an empty block takes only the gap the
        // caller adds.
        if (x_ > left_ || line_height_ > 0) new_line();
        return y_;
    }

private:
    Layout& layout_;
    TextMeasure& measure_;
    int left_, right_;
    int x_, y_;
    int line_height_ = 0;
    bool last_on_line_ = false;
};

// Uses one filler per block or cell, so no wrapping state carries from one block to the next.
int fill(Layout& layout, TextMeasure& measure, const std::vector<help::Span>& spans, int left,
         int right, int top, bool heading) {
    LineFiller filler(layout, measure, left, right, top);
    for (const help::Span& span : spans)
        filler.add(span, heading);
    return filler.finish();
}

}  // namespace

Layout lay_out(const help::Topic& topic, int width, TextMeasure& measure, bool with_title,
               int pixels_per_inch) {
    Layout layout;
    // The margins and indents are the screen's pixels, scaled for other devices.
    const auto scaled = [&](int pixels) { return pixels * pixels_per_inch / 96; };
    const int margin = scaled(kMargin);
    const int indent = scaled(kIndent);
    // Keeps the right edge at least 40 scaled pixels past the margin, so a very narrow width still
    // leaves a column to wrap into.
    const int right = std::max(width - margin, margin + scaled(40));
    // The gap after a paragraph is half the plain line height. Headings and bullets get half of
    // that, and key rows a third.
    const int gap = measure.line_height(TextStyle{}) / 2;
    int y = margin / 2;
    if (with_title && !topic.title.empty()) {
        help::Span title;
        title.text = topic.title;
        y = fill(layout, measure, {title}, margin, right, y, true) + gap;
    }
    for (const help::Block& block : topic.blocks) {
        switch (block.kind) {
            case help::BlockKind::Heading:
                y = fill(layout, measure, block.spans, margin, right, y, true) + gap / 2;
                break;
            case help::BlockKind::Paragraph:
                y = fill(layout, measure, block.spans, margin, right, y, false) + gap;
                break;
            case help::BlockKind::Bullet:
                // The bullet mark sits 4 scaled pixels right of the margin, level with the block's
                // first line. The text starts at margin plus indent.
                layout.bullets.push_back(Bullet{margin + scaled(4), y});
                y = fill(layout, measure, block.spans, margin + indent, right, y, false) + gap / 2;
                break;
            case help::BlockKind::KeyRow: {
                const std::size_t n = std::max<std::size_t>(block.cells.size(), 1);
                // The first column (the keys) takes a third, the rest share the remainder.
                const int first = std::min((right - margin) / 3, scaled(200));
                // Example: with right - margin = 900 at 96 pixels per inch and three cells, first
                // = min(300, 200) = 200 and rest = 700 / 2 = 350.
                const int rest = n > 1 ? (right - margin - first) / static_cast<int>(n - 1) : 0;
                int bottom = y;
                int left = margin;
                for (std::size_t c = 0; c < block.cells.size(); ++c) {
                    const int w = c == 0 ? first : rest;
                    // Every cell starts at the same top and stops 6 scaled pixels short of the
                    // next column. The row ends below its tallest cell. Because cells are filled
                    // one after another, pieces are not in top-down order, which is why page_tops
                    // sorts them.
                    bottom = std::max(bottom, fill(layout, measure, block.cells[c], left,
                                                   left + w - scaled(6), y, false));
                    left += w;
                }
                y = bottom + gap / 3;
                break;
            }
        }
    }
    // Half a margin is left below the last block, matching the half margin above the first.
    layout.height = y + margin / 2;
    return layout;
}

namespace {

std::string spans_text(const std::vector<help::Span>& spans) {
    std::string out;
    for (const help::Span& s : spans)
        out += s.text;
    return out;
}

}  // namespace

// Joins the title and the blocks with newlines, and hot spots become their plain words. An empty
// title leaves the first line empty.
std::string plain_text(const help::Topic& topic) {
    std::string out = topic.title;
    for (const help::Block& block : topic.blocks) {
        out += '\n';
        if (block.kind == help::BlockKind::Bullet) out += "* ";
        if (block.kind == help::BlockKind::KeyRow) {
            for (std::size_t c = 0; c < block.cells.size(); ++c) {
                if (c) out += '\t';
                out += spans_text(block.cells[c]);
            }
        } else {
            out += spans_text(block.spans);
        }
    }
    return out;
}

}  // namespace winhelp
