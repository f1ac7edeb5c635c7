// Lays a topic out for a given width: words wrapped into lines, headings,
// bullets and key tables placed, and the hot spots (jumps and pop-ups) with
// the pieces of text they cover. Measuring is the caller's (the window's
// fonts), so the layout itself is plain arithmetic.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "help_model.h"

namespace winhelp {

struct TextStyle {
    bool heading = false;
    bool bold = false;
    bool italic = false;
    help::SpanKind kind = help::SpanKind::Text;

    bool operator==(const TextStyle&) const = default;
};

class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual int width(std::string_view text, const TextStyle& style) = 0;
    virtual int line_height(const TextStyle& style) = 0;
};

struct Piece {
    int x = 0, y = 0, width = 0, height = 0;
    std::string text;
    TextStyle style;
    int hotspot = -1;  // index into Layout::hotspots, -1 for plain text
};

struct HotSpot {
    help::SpanKind kind = help::SpanKind::Jump;
    std::string target;  // context name
    std::string text;    // the words of the hot spot
    std::vector<int> pieces;
};

struct Bullet {
    int x = 0, y = 0;
};

struct Layout {
    std::vector<Piece> pieces;
    std::vector<HotSpot> hotspots;
    std::vector<Bullet> bullets;
    int height = 0;
};

constexpr int kMargin = 8;
constexpr int kIndent = 20;

// `with_title` puts the topic's title first, as a heading. Margins and
// indents are kMargin and kIndent on the screen, the same lengths on a device
// of another resolution.
Layout lay_out(const help::Topic& topic, int width, TextMeasure& measure, bool with_title,
               int pixels_per_inch = 96);

// The topic as plain text: the title, then one line per paragraph, heading or
// bullet ("* " first) and per row of keys (cells separated by a tab).
std::string plain_text(const help::Topic& topic);

}  // namespace winhelp
