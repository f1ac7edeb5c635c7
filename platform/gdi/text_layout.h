// Measuring and laying out lines of ANSI text in a realised font: tab
// stops, '&' mnemonic prefixes, and the line breaking of DrawText.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/font_instance.h"

#pragma GCC visibility push(default)

namespace gdi {

// Where tabs go, in pixels from `origin`: the explicit `stops` in order and,
// past the last one (or when there are none), every `interval` pixels.
// A zero interval with no stops makes tabs plain characters.
struct TabStops {
    std::vector<int> stops;
    int interval = 0;
    int origin = 0;
    // Answers the x of the first stop right of `x` (both measured like
    // `origin`), or x itself when no stop lies right of it.
    int next(int x) const;
    bool active() const { return interval > 0 || !stops.empty(); }
};

// Answers the width of `text` with tabs expanded by `tabs` (or drawn as
// characters when null); `start_x` is where the text begins in the tab
// stops' coordinates.
int text_width(FontInstance& font, std::string_view text, const TabStops* tabs = nullptr,
               int start_x = 0);

// Text with its '&' prefixes taken out: "&&" becomes '&', "&x" becomes x
// and marks it underlined (the last such mark wins, as one mnemonic does).
struct PrefixedText {
    std::string text;
    int underline = -1;  // index into text, or -1
};
PrefixedText strip_prefixes(std::string_view text);

// One line of laid-out text: a range of the text and its width in pixels.
struct TextLine {
    int start = 0;
    int length = 0;
    int width = 0;
};

// Splits `text` into lines. Without `word_break` only CR, LF and CR LF end a
// line (and with `single_line` nothing does). With `word_break`, a line also
// ends before the word that would pass `max_width`; the spaces at such a
// break are dropped, and a word wider than the whole width stays alone on its
// line (it is clipped, never split).
std::vector<TextLine> break_lines(FontInstance& font, std::string_view text, int max_width,
                                  bool word_break, bool single_line, const TabStops* tabs);
// The same with the widths of another device: `width_of` answers the width
// of a piece of the text (tabs expanded as that device does).
std::vector<TextLine> break_lines(const std::function<int(std::string_view)>& width_of,
                                  std::string_view text, int max_width, bool word_break,
                                  bool single_line);

}  // namespace gdi

#pragma GCC visibility pop
