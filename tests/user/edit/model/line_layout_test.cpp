#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "platform/user/controls/edit/line_layout.h"

namespace {

using user::edit::LineLayout;

// Every character 10 pixels wide; tabs to the next multiple of 80.
int fixed_measure(std::string_view s) {
    int x = 0;
    for (char c : s)
        x = c == '\t' ? (x / 80 + 1) * 80 : x + 10;
    return x;
}

std::vector<std::string> lines_of(const std::string& text, int width) {
    LineLayout layout;
    layout.compute(text, width, fixed_measure);
    std::vector<std::string> out;
    for (int i = 0; i < layout.count(); ++i)
        out.push_back(text.substr(layout.start(i), layout.end(i) - layout.start(i)));
    return out;
}

struct WrapCase {
    const char* text;
    int width;
    std::vector<std::string> lines;
};

TEST(LineLayout, BreaksLinesAsExpected) {
    const WrapCase cases[] = {
        {"", 0, {""}},
        {"abc", 0, {"abc"}},
        {"ab\r\ncd\r\n", 0, {"ab", "cd", ""}},
        {"one two three", 0, {"one two three"}},
        // Wrapped at 80 pixels: 8 characters.
        {"one two three", 80, {"one two ", "three"}},
        {"abcdefghijklmnop", 80, {"abcdefgh", "ijklmnop"}},
        {"abcdefghijk", 80, {"abcdefgh", "ijk"}},
        // Blanks hang past the edge instead of starting the next line.
        {"abcdefgh    xyz", 80, {"abcdefgh    ", "xyz"}},
        {"a\tb c d e", 100, {"a\tb ", "c d e"}},  // the tab reaches 80
        {"short\r\nand a longer line", 80, {"short", "and a ", "longer ", "line"}},
        // A control narrower than one character still shows one per line.
        {"abc", 5, {"a", "b", "c"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lines_of(c.text, c.width), c.lines) << c.text << " @" << c.width;
}

TEST(LineLayout, LineOfPosition) {
    LineLayout layout;
    const std::string text = "one two three\r\nx";
    layout.compute(text, 80, fixed_measure);
    ASSERT_EQ(layout.count(), 3);
    EXPECT_EQ(layout.line_of(0), 0);
    EXPECT_EQ(layout.line_of(7), 0);
    EXPECT_EQ(layout.line_of(8), 1);   // where the wrapped line breaks
    EXPECT_EQ(layout.line_of(13), 1);  // before the CR LF
    EXPECT_EQ(layout.line_of(15), 2);
    EXPECT_EQ(layout.line_of(16), 2);
    EXPECT_EQ(layout.start(2), 15u);
    EXPECT_EQ(layout.end(1), 13u);
}

// Laying out again after a change only from near it must end with the same
// lines as laying out the whole new text: random insertions and deletions of
// words, blanks, tabs and line ends, wrapped and not.
TEST(LineLayout, AChangeLaidOutFromNearItEqualsTheWholeText) {
    const char* const pieces[] = {"a",    "word ", "  ", "\t", "\r\n", "longerwordthanaline",
                                  "xy z", " "};
    std::uint32_t seed = 12345;
    auto next = [&](std::uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    for (const int width : {0, 60, 95}) {
        std::string text = "one two three four five six seven\r\neight nine";
        LineLayout layout;
        layout.compute(text, width, fixed_measure);
        for (int step = 0; step < 400; ++step) {
            auto at = static_cast<UINT>(next(static_cast<std::uint32_t>(text.size()) + 1));
            // Never inside a CR LF pair.
            if (at > 0 && at < text.size() && text[at - 1] == '\r') --at;
            UINT removed = 0;
            std::string inserted;
            if (next(2) == 0 && at < text.size()) {
                removed = std::min<UINT>(static_cast<UINT>(next(12)),
                                         static_cast<UINT>(text.size()) - at);
                if (removed > 0 && at + removed < text.size() && text[at + removed - 1] == '\r')
                    ++removed;
            } else {
                inserted = pieces[next(std::size(pieces))];
            }
            text.replace(at, removed, inserted);
            layout.update(text, at, removed, static_cast<UINT>(inserted.size()), width,
                          fixed_measure);
            LineLayout whole;
            whole.compute(text, width, fixed_measure);
            ASSERT_EQ(layout.count(), whole.count()) << "step " << step << " width " << width;
            for (int i = 0; i < whole.count(); ++i) {
                ASSERT_EQ(layout.start(i), whole.start(i)) << "step " << step << " line " << i;
                ASSERT_EQ(layout.end(i), whole.end(i)) << "step " << step << " line " << i;
            }
        }
    }
}

}  // namespace
