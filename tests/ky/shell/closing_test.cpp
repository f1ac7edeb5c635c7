// Closing pads and the program: the close prompt's three answers and Close
// All stopping at the pad that refuses.
#include <algorithm>
#include <string>
#include <vector>

#include "pad/pad_files.h"
#include "shell_fixture.h"

namespace test {
namespace {

using Closing = KyShell;

// Each case rewrites A.SQL to "old", types "+" after it and answers the prompt. Yes saves "old+"
// and closes, No closes without saving, and Cancel keeps both the pad and the file.
TEST_F(Closing, ThePromptOfAChangedPadAndItsThreeAnswers) {
    struct Case {
        int answer;
        bool pad_stays;
        const char* file_after;
    } const cases[] = {
        {IDYES, false, "old+"},
        {IDNO, false, "old"},
        {IDCANCEL, true, "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        write_host("A.SQL", "old");
        setting("WarnOnClose", "1");
        // boxes keeps what earlier runs collected, so it is cleared in each case for the count of
        // one to hold.
        boxes.clear();
        std::vector<std::string> after;
        step([this] {
            // Offset 3 is just past "old", so the typed "+" appends.
            SendMessage(App().hwndActiveEdit, EM_SETSEL, 0, MAKELPARAM(3, 3));
            robot.type("+");
        });
        step([this] { robot.press("Ctrl+F4"); });
        expect_box(c.answer);
        step([&] { after = pads(); });
        run("A.SQL");
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "'C:\\A.SQL' has been changed. Save file before closing?");
        EXPECT_EQ(boxes[0].style, MB_YESNOCANCEL | MB_ICONQUESTION);
        EXPECT_EQ(after.size(), c.pad_stays ? 1u : 0u);
        EXPECT_EQ(read_host("A.SQL"), c.file_after);
    }
}

// Typing goes into the untitled pad that OpenNew gives. Without WarnOnClose, Ctrl+F4 closes it
// with no box, and the active pad and edit handles return to 0.
TEST_F(Closing, WithoutWarnOnCloseAChangedPadClosesAtOnce) {
    setting("OpenNew", "1");
    // Starts non-empty so that an empty result proves the step ran.
    std::vector<std::string> after{"x"};
    step([this] { robot.type("dropped"); });
    step([this] { robot.press("Ctrl+F4"); });
    step([&] {
        after = pads();
        EXPECT_EQ(App().hwndActivePad, 0);
        EXPECT_EQ(App().hwndActiveEdit, 0);
    });
    run();
    EXPECT_TRUE(after.empty());
    EXPECT_TRUE(boxes.empty());
}

// All three pads are changed. The first prompt is answered No and the second Cancel, and closing
// stops there: two boxes only, and all three pads are still open, the one answered No included.
TEST_F(Closing, CloseAllStopsAtThePadThatRefuses) {
    for (const char* name : {"A.SQL", "B.SQL", "C.SQL"})
        write_host(name, name);
    setting("WarnOnClose", "1");
    for (const char* name : {"A.SQL", "B.SQL", "C.SQL"}) {
        step([name] { OpenPad(name); });
        step([this] { robot.type("!"); });
    }
    command(IDM_CLOSEALL);
    expect_box(IDNO);      // the first pad asked lets its changes go
    expect_box(IDCANCEL);  // the second refuses
    std::vector<std::string> after;
    step([&] { after = pads(); });
    run();
    ASSERT_EQ(boxes.size(), 2u) << "the third pad is not asked";
    EXPECT_EQ(after.size(), 3u);
}

TEST_F(Closing, EachPromptBringsItsPadForwardFirst) {
    // Three changed untitled pads, the first of them minimized: each question
    // shows with the pad it is about active and open.
    setting("OpenNew", "1");
    setting("WarnOnClose", "1");
    step([this] { robot.type("one"); });
    for (const char* text : {"two", "three"}) {
        command(IDM_NEW);
        step([this, text] { robot.type(text); });
    }
    // Steps back from the bottom of the client's child list past any window that has an owner, and
    // minimizes the first ownerless one found.
    step([] {
        HWND first = GetWindow(App().hwndClient, GW_HWNDLAST);
        while (GetWindow(first, GW_OWNER) != 0)
            first = GetWindow(first, GW_HWNDPREV);
        ShowWindow(first, SW_MINIMIZE);
    });
    struct Seen {
        std::string text;
        bool iconic;
    };
    std::vector<Seen> seen;
    command(IDM_CLOSEALL);
    // Queues one recording step and one No answer for each pad, so each step records the pad that
    // is active when its prompt comes up.
    for (int i = 0; i < 3; ++i) {
        step([&] {
            const HWND pad = App().hwndActivePad;
            seen.push_back({text_of(pad), IsIconic(pad) != 0});
        });
        expect_box(IDNO);
    }
    run();
    ASSERT_EQ(boxes.size(), 3u);
    ASSERT_EQ(seen.size(), 3u);
    std::vector<std::string> texts;
    for (const Seen& s : seen) {
        texts.push_back(s.text);
        EXPECT_FALSE(s.iconic) << s.text;
    }
    // Sorted before the comparison so that only which pads were asked is fixed, not their order.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"one", "three", "two"}));
    EXPECT_TRUE(pads().empty());
}

// Only minimized pads remain, yet Close All stays enabled and leaves the client with no child
// windows at all, owned ones included.
TEST_F(Closing, CloseAllWithOnlyIconsDestroysEveryPad) {
    setting("OpenNew", "1");
    command(IDM_NEW);
    step([] {
        for (HWND pad = GetWindow(App().hwndClient, GW_CHILD); pad != 0;
             pad = GetWindow(pad, GW_HWNDNEXT))
            if (GetWindow(pad, GW_OWNER) == 0) ShowWindow(pad, SW_MINIMIZE);
        EXPECT_EQ(pads().size(), 2u);
        open_menu();
        EXPECT_FALSE(greyed(IDM_CLOSEALL));
    });
    command(IDM_CLOSEALL);
    // A value of -1 shows that the counting step never ran.
    int children = -1;
    step([&] {
        children = 0;
        for (HWND h = GetWindow(App().hwndClient, GW_CHILD); h != 0; h = GetWindow(h, GW_HWNDNEXT))
            ++children;
        EXPECT_EQ(App().hwndActivePad, 0);
    });
    run();
    EXPECT_EQ(children, 0) << "the icon titles went with their pads";
}

}  // namespace
}  // namespace test
