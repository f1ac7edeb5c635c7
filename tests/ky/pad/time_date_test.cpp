// Command Time/Date: the stamp at the caret, and the length limit.
#include <string>

#include "ky_fixture.h"
#include "pad/date_time_stamp.h"
#include "pad/time_date.h"

namespace {

// Stands in for the stamp clock during each test, so every stamp reads the same moment, which
// kStamp shows formatted.
void march_fifth(STAMPTIME* now) {
    *now = STAMPTIME{1992, 3, 5, 18, 47, 20};
}

class TimeDate : public test::KyFixture {
protected:
    void SetUp() override {
        KyFixture::SetUp();
        // SetStampClock answers the clock it replaces; keeping it lets TearDown put it back, so
        // later tests see the previous clock again.
        previous_ = SetStampClock(march_fifth);
    }
    void TearDown() override {
        SetStampClock(previous_);
        KyFixture::TearDown();
    }
    STAMPCLOCK previous_ = nullptr;
};

const std::string kStamp = "03/05/1992 06:47:20 PM";  // 22 characters

TEST_F(TimeDate, StampGoesInAtTheCaret) {
    const HWND pad = make_pad("ab");
    select(pad, 1, 1);
    InsertDateTimeStamp(pad);
    EXPECT_EQ(text_of(pad), "a" + kStamp + "b");
    // The caret lands after the stamp, at 1 + 22 = 23, with nothing selected.
    EXPECT_EQ(selection_of(pad), std::make_pair(23, 23));
    EXPECT_EQ(GetWindowWord(pad, PAD_CHANGED), 1);
}

// A text of length L takes the stamp only while L + 22 <= STAMP_TEXT_LIMIT. One character more is
// refused with a beep, even when a 30-character selection would be replaced.
TEST_F(TimeDate, TextAndStampMayNotExceedTheLimit) {
    struct Case {
        int length;
        int selected;
        bool inserted;
    } const cases[] = {
        {STAMP_TEXT_LIMIT - 22, 0, true},
        {STAMP_TEXT_LIMIT - 21, 0, false},
        {STAMP_TEXT_LIMIT - 21, 30, false},  // a selection it would replace does not count
        {40000, 0, false},
    };
    for (const Case& c : cases) {
        const HWND pad = make_pad(std::string(c.length, 'x'));
        select(pad, 0, c.selected);
        const size_t beeps = robot.beeps().size();
        InsertDateTimeStamp(pad);
        EXPECT_EQ(GetWindowTextLength(edit_of(pad)) != c.length, c.inserted) << c.length;
        EXPECT_EQ(robot.beeps().size(), beeps + (c.inserted ? 0 : 1)) << c.length;
        if (c.inserted) {
            // A stamp accepted at limit − 22 fills the text exactly to the limit.
            EXPECT_EQ(GetWindowTextLength(edit_of(pad)), STAMP_TEXT_LIMIT);
        }
        DestroyWindow(pad);
    }
}

}  // namespace
