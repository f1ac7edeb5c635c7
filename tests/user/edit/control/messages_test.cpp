// The edit control's messages: selection, lines, text, limit, undo, and the
// notifications each change sends.
#include <algorithm>
#include <cstring>
#include <functional>

#include "edit_fixture.h"

namespace {

using test::EditFixture;

class EditMessages : public EditFixture {};

TEST_F(EditMessages, SetSelClampsAndGetSelAnswersOrderedEnds) {
    HWND e = make_edit(kPadStyle, "select 1\r\nfrom t");
    // Sixteen characters in all, 8 then CR LF then 6, so 0xE000 is clamped to 16.
    set_selection(e, 0, 0xE000);  // the program's Select All
    EXPECT_EQ(selection(e), std::make_pair(0, 16));
    set_selection(e, 12, 3);
    EXPECT_EQ(selection(e), std::make_pair(3, 12));
    set_selection(e, 9, 9);  // between CR and LF: moved before the pair
    EXPECT_EQ(selection(e), std::make_pair(8, 8));
    EXPECT_TRUE(codes(e).empty());  // selecting is no change
}

TEST_F(EditMessages, LinesOfUnwrappedText) {
    // The lines are "select a" at 0 with 8 characters, an empty line at 10 between two CR LF
    // pairs, and the 39-character line at 12.
    HWND e = make_edit(kPadStyle, "select a\r\n\r\nfrom table_with_a_long_name where x = 1");
    EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 3);
    const int starts[] = {0, 10, 12};
    const int lengths[] = {8, 0, 39};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(SendMessage(e, EM_LINEINDEX, static_cast<WPARAM>(i), 0), starts[i]);
        EXPECT_EQ(SendMessage(e, EM_LINELENGTH, static_cast<WPARAM>(starts[i]), 0), lengths[i]);
        EXPECT_EQ(SendMessage(e, EM_LINEFROMCHAR, static_cast<WPARAM>(starts[i]), 0), i);
    }
    EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 3, 0), -1);
    // -1 means the caret's line.
    set_selection(e, 14, 14);
    EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 0xFFFF, 0), 12);
    // EM_GETLINE: the buffer's first word says how much it takes; no terminator.
    char buf[16] = {};
    const WORD max = 6;
    // The count goes over the buffer's first two bytes; the copied text then overwrites them, and
    // the zeroed rest is not read because the check uses the length 6.
    std::memcpy(buf, &max, sizeof max);
    EXPECT_EQ(SendMessage(e, EM_GETLINE, 2, reinterpret_cast<LPARAM>(buf)), 6);
    EXPECT_EQ(std::string(buf, 6), "from t");
}

TEST_F(EditMessages, LinesOfWrappedTextFollowTheFont) {
    // Ten characters of the fixed font fit on a line (plus the margins).
    const int cw = fixed_char_width();
    ASSERT_GT(cw, 0);
    HWND e = make_edit(kWrapStyle, "", 10 * cw + 2, 200);
    SendMessage(e, WM_SETFONT, static_cast<WPARAM>(GetStockObject(SYSTEM_FIXED_FONT)), TRUE);
    // The text is set after the font so it is wrapped with fixed-font widths.
    SetWindowText(e, "select name from tables\r\nwhere averyveryverylongword = 1");
    struct Line {
        int start;
        int length;
    };
    // "select " "name from " "tables" / "where " "averyveryv" "erylongwor" "d = 1"
    const Line want[] = {{0, 7}, {7, 10}, {17, 6}, {25, 6}, {31, 10}, {41, 10}, {51, 5}};
    // Breaks come after spaces, the space staying on its line, and a word longer than ten is cut
    // at ten; "tables" ends at 23, the CR LF takes 23 and 24, and "where " starts at 25.
    ASSERT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 7);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(SendMessage(e, EM_LINEINDEX, static_cast<WPARAM>(i), 0), want[i].start);
        EXPECT_EQ(SendMessage(e, EM_LINELENGTH, static_cast<WPARAM>(want[i].start), 0),
                  want[i].length);
        EXPECT_EQ(SendMessage(e, EM_LINEFROMCHAR, static_cast<WPARAM>(want[i].start), 0), i);
    }
    // A wider control needs fewer lines; the text itself has no soft breaks.
    MoveWindow(e, 0, 0, 40 * cw + 2, 200, TRUE);
    EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 2);
    EXPECT_EQ(text_of(e), "select name from tables\r\nwhere averyveryverylongword = 1");
}

// A named action run on "abcd ef" with the caret at 2, and the text expected after it.
struct ChangeCase {
    const char* name;
    std::function<void(HWND, user::Robot&)> act;
    const char* text;
};

TEST_F(EditMessages, EveryChangeSendsUpdateThenChange) {
    // Backspace at 2 takes 'b' and Delete takes 'c'; cut removes 0 to 3; paste copies "ab" and
    // puts it at the end, 8.
    const ChangeCase cases[] = {
        {"typing", [](HWND, user::Robot& r) { r.type("x"); }, "abxcd ef"},
        {"Enter", [](HWND, user::Robot& r) { r.press("Enter"); }, "ab\r\ncd ef"},
        {"Backspace", [](HWND, user::Robot& r) { r.press(VK_BACK); }, "acd ef"},
        {"Delete", [](HWND, user::Robot& r) { r.press("Del"); }, "abd ef"},
        {"EM_REPLACESEL",
         [](HWND e, user::Robot&) {
             SendMessage(e, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("ZZ"));
         },
         "abZZcd ef"},
        {"cut",
         [](HWND e, user::Robot&) {
             SendMessage(e, EM_SETSEL, 0, MAKELPARAM(0, 3));
             SendMessage(e, WM_CUT, 0, 0);
         },
         "d ef"},
        {"clear",
         [](HWND e, user::Robot&) {
             SendMessage(e, EM_SETSEL, 0, MAKELPARAM(5, 8));
             SendMessage(e, WM_CLEAR, 0, 0);
         },
         "abcd "},
        {"paste",
         [](HWND e, user::Robot&) {
             SendMessage(e, EM_SETSEL, 0, MAKELPARAM(0, 2));
             SendMessage(e, WM_COPY, 0, 0);
             SendMessage(e, EM_SETSEL, 0, MAKELPARAM(8, 8));
             SendMessage(e, WM_PASTE, 0, 0);
         },
         "abcd efab"},
        {"undo", [](HWND e, user::Robot&) { SendMessage(e, EM_UNDO, 0, 0); }, "abcd ef"},
        {"WM_SETTEXT", [](HWND e, user::Robot&) { SetWindowText(e, "new"); }, "new"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Id 77 rather than the default, so the check on every notice's id shows the control sends
        // its own id.
        HWND e = make_edit(kPadStyle, "abcd ef", 300, 200, 77);
        SetFocus(e);
        set_selection(e, 2, 2);
        robot.wait_idle();
        // The undo case needs something to undo, which it then changes back.
        if (std::strcmp(c.name, "undo") == 0)
            SendMessage(e, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("q"));
        // Cleared after the setup so only the action's notices are counted.
        forget_notices();
        c.act(e, robot);
        robot.wait_idle();
        EXPECT_EQ(text_of(e), c.text);
        // Exactly one pair, even for a cut of three characters or a paste.
        EXPECT_EQ(codes(e), (std::vector<WORD>{EN_UPDATE, EN_CHANGE}));
        for (const auto& n : notices())
            EXPECT_EQ(n.id, 77);
        DestroyWindow(e);
    }
}

TEST_F(EditMessages, MarkingBySpaceInsertAndRemoveLeavesTheTextAndSelects) {
    // A program marks text as changed and selects it: a space in, the space
    // out, then the selection.
    HWND e = make_edit(kPadStyle, "select nme from t");
    const LPARAM at = MAKELPARAM(7, 7);
    SendMessage(e, EM_SETSEL, 0, at);
    SendMessage(e, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(" "));
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(7, 8));
    SendMessage(e, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(""));
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(7, 10));
    EXPECT_EQ(text_of(e), "select nme from t");
    EXPECT_EQ(selection(e), std::make_pair(7, 10));
    // One pair per change: the space going in and the space coming out. The text ends as it began,
    // but the modify flag stays set.
    EXPECT_EQ(codes(e), (std::vector<WORD>{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE}));
    EXPECT_NE(SendMessage(e, EM_GETMODIFY, 0, 0), FALSE);
}

TEST_F(EditMessages, NoChangeNoNotification) {
    HWND e = make_edit(kPadStyle, "abc");
    SetFocus(e);
    set_selection(e, 0, 0);
    robot.wait_idle();
    forget_notices();
    robot.press(VK_BACK);            // nothing before the caret
    robot.press("Ctrl+X");           // the program's accelerator, not the control's
    SendMessage(e, WM_CLEAR, 0, 0);  // nothing selected
    robot.wait_idle();
    EXPECT_EQ(text_of(e), "abc");
    EXPECT_TRUE(codes(e).empty());
}

TEST_F(EditMessages, FocusNotificationsArePackedTheWin16Way) {
    HWND e = make_edit(kPadStyle, "", 300, 200, 512);
    HWND other = make_edit(kPadStyle, "", 300, 200, 513);
    // Focus goes to e, then to other: e reports EN_SETFOCUS, then EN_KILLFOCUS before other's
    // EN_SETFOCUS. At least three are needed, and only the first three are checked, in order.
    SetFocus(e);
    SetFocus(other);
    ASSERT_GE(notices().size(), 3u);
    EXPECT_EQ(notices()[0].id, 512);
    EXPECT_EQ(notices()[0].control, e);
    EXPECT_EQ(notices()[0].code, EN_SETFOCUS);
    EXPECT_EQ(notices()[1].control, e);
    EXPECT_EQ(notices()[1].code, EN_KILLFOCUS);
    EXPECT_EQ(notices()[2].control, other);
    EXPECT_EQ(notices()[2].code, EN_SETFOCUS);
}

// A named action run on "select 1" with the caret at 8, and the text expected after it.
struct UndoCase {
    const char* name;
    std::function<void(HWND, user::Robot&)> act;
    const char* after;
};

TEST_F(EditMessages, UndoOfEachKindAndUndoOfUndo) {
    const char* before = "select 1";
    // Cut of 0 to 7 leaves "1"; paste copies "select" (0 to 6) and puts it at 8; clear takes " 1"
    // (6 to 8).
    const UndoCase cases[] = {
        {"typing", [](HWND, user::Robot& r) { r.type(" + 2"); }, "select 1 + 2"},
        {"backspaces",
         [](HWND, user::Robot& r) {
             r.press(VK_BACK);
             r.press(VK_BACK);
         },
         "select"},
        {"cut",
         [](HWND e, user::Robot&) {
             SendMessage(e, EM_SETSEL, 0, MAKELPARAM(0, 7));
             SendMessage(e, WM_CUT, 0, 0);
         },
         "1"},
        {"paste",
         [](HWND e, user::Robot&) {
             SendMessage(e, EM_SETSEL, 0, MAKELPARAM(0, 6));
             SendMessage(e, WM_COPY, 0, 0);
             SendMessage(e, EM_SETSEL, 0, MAKELPARAM(8, 8));
             SendMessage(e, WM_PASTE, 0, 0);
         },
         "select 1select"},
        {"clear",
         [](HWND e, user::Robot&) {
             SendMessage(e, EM_SETSEL, 0, MAKELPARAM(6, 8));
             SendMessage(e, WM_CLEAR, 0, 0);
         },
         "select"},
        {"replace",
         [](HWND e, user::Robot&) {
             SendMessage(e, EM_SETSEL, 0, MAKELPARAM(0, 6));
             SendMessage(e, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("SELECT"));
         },
         "SELECT 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HWND e = make_edit(kPadStyle, before);
        SetFocus(e);
        set_selection(e, 8, 8);
        robot.wait_idle();
        // Creating the control with its text leaves nothing to undo.
        EXPECT_EQ(SendMessage(e, EM_CANUNDO, 0, 0), FALSE);
        c.act(e, robot);
        robot.wait_idle();
        ASSERT_EQ(text_of(e), c.after);
        EXPECT_NE(SendMessage(e, EM_CANUNDO, 0, 0), FALSE);
        // The first undo restores "select 1"; the second undoes that undo and brings the change
        // back.
        SendMessage(e, EM_UNDO, 0, 0);
        EXPECT_EQ(text_of(e), before);
        SendMessage(e, EM_UNDO, 0, 0);
        EXPECT_EQ(text_of(e), c.after);
        DestroyWindow(e);
    }
}

TEST_F(EditMessages, ModifyFlag) {
    HWND e = make_edit(kPadStyle, "abc");
    EXPECT_EQ(SendMessage(e, EM_GETMODIFY, 0, 0), FALSE);
    // Creating with text leaves the flag clear; the first change sets it.
    SendMessage(e, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("x"));
    EXPECT_NE(SendMessage(e, EM_GETMODIFY, 0, 0), FALSE);
    SendMessage(e, EM_SETMODIFY, FALSE, 0);
    EXPECT_EQ(SendMessage(e, EM_GETMODIFY, 0, 0), FALSE);
}

TEST_F(EditMessages, LimitStopsTypingWithMaxText) {
    HWND e = make_edit(kPadStyle);
    SendMessage(e, EM_LIMITTEXT, 5, 0);
    SetFocus(e);
    // Of seven typed letters five fit, each sending its own EN_CHANGE; each of the two refused
    // letters sends EN_MAXTEXT.
    robot.type("abcdefg");
    robot.wait_idle();
    EXPECT_EQ(text_of(e), "abcde");
    const auto got = codes(e);
    EXPECT_EQ(std::count(got.begin(), got.end(), EN_MAXTEXT), 2);
    EXPECT_EQ(std::count(got.begin(), got.end(), EN_CHANGE), 5);
}

TEST_F(EditMessages, DefaultLimitIsThirtyThousand) {
    HWND e = make_edit(kPadStyle);
    const std::string big(30010, 'x');
    // A single insert past the default limit is cut down to it rather than refused whole, and
    // EN_MAXTEXT is the first notice it sends.
    SendMessage(e, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(big.c_str()));
    EXPECT_EQ(GetWindowTextLength(e), 30000);
    EXPECT_EQ(codes(e).front(), EN_MAXTEXT);
}

TEST_F(EditMessages, SingleLineTakesOneLineAndMasksPasswords) {
    // Without ES_MULTILINE, text set with a CR LF keeps only what comes before it.
    HWND e = make_edit(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, "");
    SetWindowText(e, "first\r\nsecond");
    EXPECT_EQ(text_of(e), "first");
    EXPECT_EQ(SendMessage(e, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS, 0);
    SendMessage(e, EM_SETPASSWORDCHAR, '*', 0);
    // Only robot.text sees the mask; WM_GETTEXT still answers the real text.
    EXPECT_EQ(robot.text(e), "*****");
    EXPECT_EQ(text_of(e), "first");
    // A password is not copied to the clipboard.
    set_selection(e, 0, 5);
    SendMessage(e, WM_COPY, 0, 0);
    // The fixture resets the clipboard after each test, so nothing is there for this copy to have
    // left.
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
}

}  // namespace
