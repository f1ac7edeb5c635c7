// Find: forward and backward from the selection, never wrapping, letter case
// folded only for A-Z; the not-found message.
#include <cstring>
#include <string>

#include "ky_fixture.h"
#include "pad/search.h"

namespace {

class Search : public test::KyFixture {};

TEST_F(Search, CandidatesFromTheSelection) {
    struct Case {
        const char* text;
        const char* find;
        UINT start, end;
        BOOL backward, case_sensitive;
        LONG found;
    } const cases[] = {
        {"abc abc", "abc", 0, 0, FALSE, FALSE, 0},
        {"abc abc", "abc", 0, 3, FALSE, FALSE, 4},
        {"abc abc", "abc", 4, 7, FALSE, FALSE, -1},
        {"abc abc", "abc", 4, 7, TRUE, FALSE, 0},
        {"abc abc", "abc", 0, 3, TRUE, FALSE, -1},   // must end at or before the start
        {"abc abc", "abc", 7, 7, FALSE, FALSE, -1},  // caret at the end
        {"abc abc", "abc", 0, 0, TRUE, FALSE, -1},   // caret at 0
        {"xx abc", "abc", 0, 0, FALSE, FALSE, 3},    // ends exactly at the end
        {"abc xx", "abc", 6, 6, TRUE, FALSE, 0},     // begins at 0
        {"abcabc", "abc", 0, 6, FALSE, FALSE, -1},   // the selection itself is not found again
        {"ab", "abc", 0, 0, FALSE, FALSE, -1},       // longer than the text
        {"SELECT Select", "select", 0, 0, FALSE, FALSE, 0},
        {"SELECT Select", "select", 0, 1, FALSE, FALSE, 7},
        {"SELECT Select", "select", 0, 0, FALSE, TRUE, -1},
        {"\xE4", "\xC4", 0, 0, FALSE, FALSE, -1},  // a-umlaut is not A-umlaut
        {"{", "[", 0, 0, FALSE, FALSE, -1},
        {"abc", "", 1, 2, FALSE, FALSE, 2},  // empty: forward at the end
        {"abc", "", 1, 2, TRUE, FALSE, 1},   // backward at the start
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindInText(c.text, std::strlen(c.text), c.find, std::strlen(c.find), c.start,
                             c.end, c.backward, c.case_sensitive),
                  c.found)
            << c.text << " / " << c.find << " " << c.start << "-" << c.end
            << (c.backward ? " backward" : " forward");
    }
}

TEST_F(Search, SearchingThePadSelectsOrSaysSo) {
    const HWND pad = make_pad("abc abc");
    lstrcpy(App().szFindText, "abc");
    select(pad, 0, 0);
    SearchPad(App().hwndFrame, FALSE);
    EXPECT_EQ(selection_of(pad), std::make_pair(0, 3));
    SearchPad(App().hwndFrame, FALSE);
    EXPECT_EQ(selection_of(pad), std::make_pair(4, 7));
    EXPECT_TRUE(boxes.empty());

    expect_box();
    SearchPad(pad, FALSE);
    EXPECT_EQ(selection_of(pad), std::make_pair(4, 7));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Cannot find text: abc");
    EXPECT_EQ(boxes[0].caption, "Query Editor");
    EXPECT_EQ(boxes[0].owner, App().hwndFrame);  // a box is owned by the pad's top-level window
    EXPECT_EQ(boxes[0].style, MB_OK | MB_ICONEXCLAMATION);

    SearchPad(App().hwndFrame, TRUE);
    EXPECT_EQ(selection_of(pad), std::make_pair(0, 3));
}

TEST_F(Search, TheActivePadIsSearchedAndALongTextWhole) {
    const std::string find(64, 'k');
    const HWND first = make_pad("..." + find);
    const HWND second = make_pad("zz" + find + "k");
    EXPECT_EQ(App().hwndActivePad, second);
    lstrcpy(App().szFindText, find.c_str());
    App().fCaseSensitive = 1;
    SearchPad(App().hwndFrame, FALSE);
    EXPECT_EQ(selection_of(second), std::make_pair(2, 66));
    EXPECT_EQ(selection_of(first), std::make_pair(0, 0));
}

// Every place of a long text, from every selection, in both directions and
// both case rules, against the plain definition of a match: long texts are
// searched many places at a time, so matches near the edges of those blocks
// and letters in either case at both ends of the search text are the cases
// that go wrong.
TEST_F(Search, LongTextsAnswerWhatComparingEveryPlaceAnswers) {
    std::string text;
    for (int i = 0; i < 7; ++i)
        text += "Select sELECT selecT \xC4\xE4[{ xselectx ";
    auto expected = [&](const std::string& find, UINT start, UINT end, bool backward, bool exact) {
        auto same = [&](std::size_t p) {
            for (std::size_t i = 0; i < find.size(); ++i) {
                auto low = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
                if (exact ? text[p + i] != find[i] : low(text[p + i]) != low(find[i])) return false;
            }
            return true;
        };
        const LONG last = static_cast<LONG>(text.size() - find.size());
        if (backward) {
            for (LONG p = static_cast<LONG>(start) - static_cast<LONG>(find.size()); p >= 0; --p)
                if (p <= last && same(static_cast<std::size_t>(p))) return p;
        } else {
            for (LONG p = end; p <= last; ++p)
                if (same(static_cast<std::size_t>(p))) return p;
        }
        return LONG{-1};
    };
    for (const std::string find : {"select", "SELECT", "t s", "\xC4", "[{", "x", "xselectx "}) {
        for (UINT at = 0; at <= text.size(); at += 3) {
            for (const bool backward : {false, true}) {
                for (const bool exact : {false, true}) {
                    EXPECT_EQ(FindInText(text.data(), static_cast<UINT>(text.size()), find.data(),
                                         static_cast<UINT>(find.size()), at, at, backward, exact),
                              expected(find, at, at, backward, exact))
                        << find << " at " << at << (backward ? " backward" : " forward")
                        << (exact ? " exact" : " folded");
                }
            }
        }
    }
}

}  // namespace
