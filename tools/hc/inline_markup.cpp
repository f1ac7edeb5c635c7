/*
 * Checks context names and turns one block's inline text into Spans, handling backslash escapes,
 * '**' bold and '//' italic toggles, and '[[context|text]]' or '[[?context|text]]' hot spots.
 * parse_inline records each hot spot in uses for later target checks and reports problems through
 * error at the source line that line_of gives for an offset.
 */
#include "inline_markup.h"

#include "file_layout.h"

namespace help {

// Accepts 1 to layout::kMaxContext ASCII letters, digits, '_' or '.'; the empty name fails.
bool valid_context(std::string_view name) {
    if (name.empty() || name.size() > layout::kMaxContext) return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '.';
        if (!ok) return false;
    }
    return true;
}

namespace {

// The ASCII punctuation ranges; only a backslash before one of these escapes it, so "\a" stays as
// both characters.
bool is_punct(char c) {
    return (c >= '!' && c <= '/') || (c >= ':' && c <= '@') || (c >= '[' && c <= '`') ||
           (c >= '{' && c <= '~');
}

}  // namespace

std::vector<Span> parse_inline(std::string_view s, const LineOf& line_of,
                               std::vector<HotSpotUse>& uses,
                               const std::function<void(int, std::string)>& error) {
    std::vector<Span> spans;
    Span current;
    std::size_t bold_at = 0, italic_at = 0, hot_at = 0;
    bool hot_has_text = false;

    // Adjacent plain-text spans with equal formatting merge, hot-spot spans never do, and flushing
    // any hot-spot text marks the open hot spot as having text.
    auto flush = [&] {
        if (current.text.empty()) return;
        if (current.kind != SpanKind::Text) hot_has_text = true;
        if (!spans.empty()) {
            Span& last = spans.back();
            if (last.kind == current.kind && last.target == current.target &&
                last.bold == current.bold && last.italic == current.italic &&
                current.kind == SpanKind::Text) {
                last.text += current.text;
                current.text.clear();
                return;
            }
        }
        spans.push_back(current);
        current.text.clear();
    };
    auto at = [&](std::size_t i, std::string_view mark) {
        return s.substr(i, mark.size()) == mark;
    };

    for (std::size_t i = 0; i < s.size();) {
        if (s[i] == '\\' && i + 1 < s.size() && is_punct(s[i + 1])) {
            current.text.push_back(s[i + 1]);
            i += 2;
        } else if (at(i, "**")) {
            flush();
            current.bold = !current.bold;
            bold_at = i;
            i += 2;
        } else if (at(i, "//")) {
            flush();
            current.italic = !current.italic;
            italic_at = i;
            i += 2;
        } else if (at(i, "[[")) {
            if (current.kind != SpanKind::Text) {
                error(line_of(i), "a hot spot inside a hot spot");
                return spans;
            }
            // The target runs to the first '|'; no '|', or a ']]' before it, ends parsing and
            // returns the spans so far.
            std::size_t bar = s.find('|', i + 2), close = s.find("]]", i + 2);
            if (bar == std::string_view::npos || (close != std::string_view::npos && close < bar)) {
                error(line_of(i), "a hot spot needs '[[context|text]]'");
                return spans;
            }
            flush();
            std::string_view target = s.substr(i + 2, bar - i - 2);
            // A leading '?' marks a pop-up: "[[?Glossary|term]]" gives a Popup span "term"
            // targeting "Glossary"; an invalid target is reported yet still recorded and parsed.
            bool popup = !target.empty() && target[0] == '?';
            if (popup) target.remove_prefix(1);
            if (!valid_context(target))
                error(line_of(i), "'" + std::string(target) + "' is not a valid context name");
            current.kind = popup ? SpanKind::Popup : SpanKind::Jump;
            current.target = std::string(target);
            uses.push_back(HotSpotUse{current.target, popup, line_of(i)});
            hot_at = i;
            hot_has_text = false;
            i = bar + 1;
        } else if (at(i, "]]") && current.kind != SpanKind::Text) {
            flush();
            if (!hot_has_text) error(line_of(hot_at), "a hot spot without text");
            current.kind = SpanKind::Text;
            current.target.clear();
            i += 2;
        } else {
            current.text.push_back(s[i]);
            ++i;
        }
    }
    flush();
    // Unclosed markers are reported at the position where they were last opened.
    if (current.bold) error(line_of(bold_at), "'**' is not closed");
    if (current.italic) error(line_of(italic_at), "'//' is not closed");
    if (current.kind != SpanKind::Text) error(line_of(hot_at), "'[[' is not closed by ']]'");
    return spans;
}

}  // namespace help
