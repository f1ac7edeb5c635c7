// Keyboard and mouse: the caret and the selection follow the keys and clicks
// a person makes.
#include <functional>

#include "edit_fixture.h"
#include "platform/user/controls/edit/edit_control.h"

namespace {

using test::EditFixture;

class EditInput : public EditFixture {};

// A starting caret with nothing selected, a key chord for the robot, and the selection expected
// after it.
struct KeyCase {
    int start;  // the caret before (no selection)
    const char* keys;
    int sel_start;
    int sel_end;
};

TEST_F(EditInput, KeysMoveAndShiftExtends) {
    //                 0         1          2
    //                 0123456789012 3 4567890123
    const char* text = "select a,  b\r\nfrom t;";
    // In this text the first line has 12 characters, the CR LF sits at 12 and 13, and the second
    // line starts at 14. So Down from 3 keeps column 3 and lands on 17, Right from 12 steps over
    // both characters to 14, and Ctrl+End lands on 21, the text's length.
    const KeyCase cases[] = {
        {3, "Right", 4, 4},
        {3, "Left", 2, 2},
        {12, "Right", 14, 14},  // over CR LF in one step
        {14, "Left", 12, 12},
        {3, "Ctrl+Right", 7, 7},
        {9, "Ctrl+Left", 7, 7},
        {12, "Ctrl+Right", 14, 14},
        {3, "Home", 0, 0},
        {3, "End", 12, 12},
        {16, "Home", 14, 14},
        {3, "Ctrl+End", 21, 21},
        {18, "Ctrl+Home", 0, 0},
        {3, "Down", 17, 17},  // same column on the next line
        {17, "Up", 3, 3},
        {3, "Shift+Right", 3, 4},
        {3, "Shift+Left", 2, 3},
        {0, "Shift+End", 0, 12},
        {0, "Ctrl+Shift+Right", 0, 7},
        {3, "Shift+Down", 3, 17},
        {18, "Ctrl+Shift+Home", 0, 18},
    };
    HWND e = make_edit(kPadStyle, text);
    // The fixed font gives every character one width, so the column-keeping moves Up and Down land
    // where the table says.
    SendMessage(e, WM_SETFONT, static_cast<WPARAM>(GetStockObject(SYSTEM_FIXED_FONT)), FALSE);
    SetFocus(e);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.keys) + " from " + std::to_string(c.start));
        // Each case starts again from a bare caret and checks that no key changed the text.
        set_selection(e, c.start, c.start);
        ASSERT_TRUE(robot.press(c.keys));
        robot.wait_idle();
        EXPECT_EQ(selection(e), std::make_pair(c.sel_start, c.sel_end));
        EXPECT_EQ(text_of(e), text);
    }
}

// Left puts the caret at the selection's start and Right at its end, neither moving one further.
TEST_F(EditInput, ArrowWithoutShiftCollapsesTheSelection) {
    HWND e = make_edit(kPadStyle, "abcdef");
    SetFocus(e);
    set_selection(e, 1, 4);
    robot.press("Left");
    robot.wait_idle();
    EXPECT_EQ(selection(e), std::make_pair(1, 1));
    set_selection(e, 1, 4);
    robot.press("Right");
    robot.wait_idle();
    EXPECT_EQ(selection(e), std::make_pair(4, 4));
}

// "a, b" replaces the '*' at 7 to 8, Enter adds CR LF and Tab adds a tab, so the caret ends at 11
// + 2 + 1 = 14.
TEST_F(EditInput, TypingReplacesTheSelectionAndEnterAndTabGoIn) {
    HWND e = make_edit(kPadStyle, "select * from t");
    SetFocus(e);
    set_selection(e, 7, 8);
    robot.type("a, b");
    robot.press("Enter");
    robot.press("Tab");
    robot.wait_idle();
    EXPECT_EQ(text_of(e), "select a, b\r\n\t from t");
    EXPECT_EQ(selection(e), std::make_pair(14, 14));
    // Backspace takes the tab, then the CR LF as one character.
    robot.press(VK_BACK);
    robot.press(VK_BACK);
    robot.wait_idle();
    EXPECT_EQ(text_of(e), "select a, b from t");
}

TEST_F(EditInput, ShiftDeleteCutsAndShiftInsertPastes) {
    HWND e = make_edit(kPadStyle, "one two");
    SetFocus(e);
    set_selection(e, 0, 4);
    // Cuts "one " (0 to 4); Shift+Insert then pastes it at 3, after "two".
    robot.press("Shift+Del");
    robot.wait_idle();
    EXPECT_EQ(text_of(e), "two");
    set_selection(e, 3, 3);
    // The chord is given as a virtual key with the Shift flag instead of by name.
    robot.press(VK_INSERT, {.shift = true});
    robot.wait_idle();
    EXPECT_EQ(text_of(e), "twoone ");
}

TEST_F(EditInput, AltBackspaceUndoes) {
    HWND e = make_edit(kPadStyle, "abc");
    SetFocus(e);
    set_selection(e, 3, 3);
    robot.type("de");
    // One Alt+Backspace takes back both typed letters, not just the last.
    robot.press(VK_BACK, {.alt = true});
    robot.wait_idle();
    EXPECT_EQ(text_of(e), "abc");
}

TEST_F(EditInput, ClickPlacesTheCaretAndShiftClickExtends) {
    HWND e = make_edit(kPadStyle, "select a\r\nfrom t");
    SendMessage(e, WM_SETFONT, static_cast<WPARAM>(GetStockObject(SYSTEM_FIXED_FONT)), FALSE);
    const int cw = fixed_char_width();
    HDC dc = GetDC(e);
    SelectObject(dc, GetStockObject(SYSTEM_FIXED_FONT));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    ReleaseDC(e, dc);
    // The left margin is one pixel; a click nearer the right of a character goes after it.
    robot.click(e, POINT{1 + 3 * cw + cw / 4, tm.tmHeight / 2});
    robot.wait_idle();
    EXPECT_EQ(GetFocus(), e);
    EXPECT_EQ(selection(e), std::make_pair(3, 3));
    // On line two, which starts at 10 after "select a" and CR LF, column 2 plus three quarters
    // lies nearer the right of character 2, so the caret goes after it: 10 + 3 = 13.
    robot.click(e, POINT{1 + 2 * cw + 3 * cw / 4, tm.tmHeight + tm.tmHeight / 2});
    robot.wait_idle();
    EXPECT_EQ(selection(e), std::make_pair(13, 13));
    // Shift stays down through the click, so it extends from the caret at 13 back to 6; EM_GETSEL
    // still answers the smaller end first.
    robot.key_down(VK_SHIFT);
    robot.click(e, POINT{1 + 6 * cw, tm.tmHeight / 2});
    robot.key_up(VK_SHIFT);
    robot.wait_idle();
    EXPECT_EQ(selection(e), std::make_pair(6, 13));
    // Past the end of a line: the line's end.
    robot.click(e, POINT{1 + 30 * cw, tm.tmHeight / 2});
    robot.wait_idle();
    EXPECT_EQ(selection(e), std::make_pair(8, 8));
    // Below the last line: on the last line.
    robot.click(e, POINT{1, 8 * tm.tmHeight});
    robot.wait_idle();
    EXPECT_EQ(selection(e), std::make_pair(10, 10));
}

TEST_F(EditInput, DragSelectsAndDoubleClickSelectsAWord) {
    HWND e = make_edit(kPadStyle, "select name from t");
    SendMessage(e, WM_SETFONT, static_cast<WPARAM>(GetStockObject(SYSTEM_FIXED_FONT)), FALSE);
    const int cw = fixed_char_width();
    SetFocus(e);
    // The messages are sent directly, so the drag runs without the robot; pressing at column 2 and
    // releasing at column 9 selects 2 to 9.
    SendMessage(e, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1 + 2 * cw, 3));
    SendMessage(e, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(1 + 9 * cw, 3));
    SendMessage(e, WM_LBUTTONUP, 0, MAKELPARAM(1 + 9 * cw, 3));
    EXPECT_EQ(selection(e), std::make_pair(2, 9));
    EXPECT_EQ(GetCapture(), 0);
    // Moving after the release selects nothing more.
    SendMessage(e, WM_MOUSEMOVE, 0, MAKELPARAM(1 + 12 * cw, 3));
    EXPECT_EQ(selection(e), std::make_pair(2, 9));
    // Column 8.5 falls inside "name", which spans 7 to 11, so the double click selects that word.
    robot.double_click(e, POINT{1 + 8 * cw + cw / 2, 3});
    robot.wait_idle();
    EXPECT_EQ(selection(e), std::make_pair(7, 11));
}

TEST_F(EditInput, ADragEndsWhenTheButtonCameUpUnheardOrTheMouseWentElsewhere) {
    HWND e = make_edit(kPadStyle, "select name from t");
    SendMessage(e, WM_SETFONT, static_cast<WPARAM>(GetStockObject(SYSTEM_FIXED_FONT)), FALSE);
    const int cw = fixed_char_width();
    SetFocus(e);
    // Each case starts a drag from column 2 to 5, then breaks it: in the first the next move
    // carries no button flag, in the second the parent has taken the capture; either way the move
    // to column 12 must not extend the selection.
    struct Case {
        const char* name;
        std::function<void()> meanwhile;
        WPARAM keys;  // of the next move
    } const cases[] = {
        {"the button came up unheard", nullptr, 0},
        {"another window took the mouse", [&] { SetCapture(parent); }, MK_LBUTTON},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SendMessage(e, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1 + 2 * cw, 3));
        SendMessage(e, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(1 + 5 * cw, 3));
        if (c.meanwhile) c.meanwhile();
        SendMessage(e, WM_MOUSEMOVE, c.keys, MAKELPARAM(1 + 12 * cw, 3));
        EXPECT_EQ(selection(e), std::make_pair(2, 5));
        EXPECT_NE(GetCapture(), e);
        // Frees the capture the second case gave the parent, so each case starts with none.
        ReleaseCapture();
    }
}

TEST_F(EditInput, PageKeysMoveByAWindowful) {
    std::string text;
    for (int i = 0; i < 50; ++i)
        text += "row\r\n";
    HWND e = make_edit(kPadStyle, text.c_str(), 300, 100);
    SetFocus(e);
    RECT client;
    GetClientRect(e, &client);
    HDC dc = GetDC(e);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    ReleaseDC(e, dc);
    // One line less than fits in the client area, the division dropping any partial line; if six
    // whole lines fit, page is 5.
    const int page = client.bottom / tm.tmHeight - 1;
    ASSERT_GT(page, 0);
    set_selection(e, 1, 1);
    robot.press("PgDn");
    robot.wait_idle();
    // 0xFFFF asks for the caret's line. Each "row\r\n" is five characters, so column 1 of line
    // page is 5 * page + 1: for page 5, PgDn moves the caret from 1 to 26.
    EXPECT_EQ(SendMessage(e, EM_LINEFROMCHAR, 0xFFFF, 0), page);
    EXPECT_EQ(selection(e).first, 5 * page + 1);  // the same column
    robot.press("PgUp");
    robot.wait_idle();
    EXPECT_EQ(selection(e), std::make_pair(1, 1));
}

TEST_F(EditInput, DragHeldBelowTheTextKeepsSelectingDownwards) {
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "row\r\n";
    HWND e = make_edit(kPadStyle, text.c_str(), 300, 100);
    SetFocus(e);
    RECT client;
    GetClientRect(e, &client);
    SendMessage(e, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
    // The move goes two pixels below the client area and stays there, so from here only timer
    // ticks push the selection on.
    SendMessage(e, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(1, static_cast<WORD>(client.bottom + 2)));
    const int first = static_cast<int>(SendMessage(e, EM_LINEFROMCHAR, selection(e).second, 0));
    // Each tick of the drag timer reaches one line further.
    for (int tick = 1; tick <= 3; ++tick) {
        SendMessage(e, WM_TIMER, user::edit::EditControl::kDragTimer, 0);
        EXPECT_EQ(SendMessage(e, EM_LINEFROMCHAR, selection(e).second, 0), first + tick);
    }
    EXPECT_EQ(selection(e).first, 0);
    SendMessage(e, WM_LBUTTONUP, 0, MAKELPARAM(1, static_cast<WORD>(client.bottom + 2)));
    const auto done = selection(e);
    SendMessage(e, WM_TIMER, user::edit::EditControl::kDragTimer, 0);
    EXPECT_EQ(selection(e), done);  // the drag is over
}

TEST_F(EditInput, CaretFollowsAndTheViewScrollsToIt) {
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    HWND e = make_edit(kPadStyle, text.c_str(), 300, 100);
    SetFocus(e);
    RECT client;
    GetClientRect(e, &client);
    const int pos = static_cast<int>(SendMessage(e, EM_LINEINDEX, 80, 0));
    // Selecting far down scrolls the view so the caret shows within the client area.
    set_selection(e, pos, pos + 4);
    POINT caret;
    GetCaretPos(&caret);
    EXPECT_GE(caret.y, 0);
    EXPECT_LT(caret.y, client.bottom);
    // Scrolling through the scroll bar tells the parent first.
    forget_notices();
    SendMessage(e, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(codes(e), std::vector<WORD>{EN_VSCROLL});
    GetCaretPos(&caret);
    EXPECT_GT(caret.y, client.bottom);  // the caret stays at its line, now out of view
    SendMessage(e, EM_LINESCROLL, 0, MAKELPARAM(80, 0));
    GetCaretPos(&caret);
    EXPECT_EQ(caret.y, 0);
}

}  // namespace
