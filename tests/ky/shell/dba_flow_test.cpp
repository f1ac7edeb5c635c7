// Queries through a Database Administrator as a person sees them: Ctrl+X
// allowed only while the DBA is ready, the acknowledgement, a table in a new
// pad or in the output file, a table too large for memory saved through the
// Save Derived Table dialog, and errors marked in the pad.
#include <filesystem>

#include "shell_fixture.h"
#include "test_dba.h"

namespace test {
namespace {

using DbaFlow = KyShell;

const std::string kNul(1, '\0');

// Builds a run marker, the ESC byte followed by a word count. The expected texts show it turning
// into that many spaces: "ID" + esc(3) + "NAME" reads "ID   NAME".
std::string esc(WORD count) {
    return "\x1B" + word_bytes(count);
}

// Packs the four counts in deleted, inserted, selected, updated order, the order in which the
// acknowledgement lists them.
Record counts(DWORD deleted, DWORD inserted, DWORD selected, DWORD updated) {
    return {RecCounts, dword_bytes(deleted) + dword_bytes(inserted) + dword_bytes(selected) +
                           dword_bytes(updated)};
}

// 61234 appears in every acknowledgement below as "1:01.23".
const Record kElapsed = {RecElapsed, dword_bytes(61234)};

// GetDlgItemText copies at most 299 characters plus the terminator, which is enough for the
// reports compared here.
std::string item_text(HWND dlg, int id) {
    char text[300];
    GetDlgItemText(dlg, id, text, sizeof text);
    return text;
}

// While ready is 0 the menu greys Execute and Ctrl+X sends nothing. Once ready is 1, the same
// keystroke sends the pad's text and its window handle.
TEST_F(DbaFlow, ExecuteIsGreyedWhileTheDbaIsBusyAndSendsThePadWhenReady) {
    TestDba dba(task->instance());
    dba.ready = 0;
    setting("OpenNew", "1");
    step([this] { robot.type("select 1"); });
    step([&] {
        open_menu();
        EXPECT_TRUE(greyed(IDM_EXECUTE));
        EXPECT_GT(dba.status_asked, 0);
        robot.press("Ctrl+X");
    });
    step([&] {
        EXPECT_TRUE(dba.queries.empty()) << "Ctrl+X is dropped while Execute is greyed";
        dba.ready = 1;
        open_menu();
        EXPECT_FALSE(greyed(IDM_EXECUTE));
        robot.press("Ctrl+X");
    });
    step([&] {
        EXPECT_EQ(dba.queries, std::vector<std::string>{"select 1"});
        ASSERT_EQ(dba.pads.size(), 1u);
        EXPECT_EQ(dba.pads[0], App().hwndActivePad);
    });
    run();
}

TEST_F(DbaFlow, AnAcknowledgedTableOpensInANewChangedPad) {
    TestDba dba(task->instance());
    // One query answer: the records the DBA returns, the acknowledgement text expected, and the
    // new pad's text, or null when no table comes back.
    struct Case {
        const char* what;
        std::vector<Record> answer;
        const char* acknowledgement;
        const char* table;  // the new pad's text, or none
    } const cases[] = {
        {"rows selected",
         {counts(0, 0, 2, 0),
          kElapsed,
          {RecText, "ID" + esc(3) + "NAME\r\n1" + esc(4) + "ADAM" + kNul}},
         "  Transaction Complete\n\nExecution Time =   1:01.23",
         "ID   NAME\r\n1    ADAM"},
        {"rows changed",
         {counts(1, 2, 0, 4), kElapsed},
         "       Records Processed\n\n"
         "    1  Deleted           2  Inserted\n"
         "    0  Selected         4  Updated\n\n"
         "     Execution Time =   1:01.23",
         nullptr},
    };
    setting("OpenNew", "1");
    setting("Acknowledge", "1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        dba.answer_next(c.answer);
        HWND query_pad = 0;
        std::vector<std::string> after;
        step([&] {
            query_pad = App().hwndActivePad;
            robot.type("select");
        });
        step([this] { robot.press("Ctrl+X"); });
        expect_box(IDOK);
        step([&] {
            after = pads();
            const HWND pad = App().hwndActivePad;
            // With no table, the active pad must still be the query's own pad, and the pad count
            // stays at one.
            if (c.table == nullptr) {
                EXPECT_EQ(pad, query_pad);
                return;
            }
            EXPECT_NE(pad, query_pad);
            EXPECT_EQ(text_of(pad), c.table);
            // The table pad opens marked changed and untitled, so it counts as unsaved text.
            EXPECT_EQ(GetWindowWord(pad, PAD_CHANGED), 1);
            EXPECT_EQ(GetWindowWord(pad, PAD_UNTITLED), 1);
        });
        run();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.acknowledgement);
        EXPECT_EQ(boxes[0].style, MB_OK | MB_ICONINFORMATION);
        EXPECT_EQ(after.size(), c.table ? 2u : 1u);
    }
    // Checked once after both cases: at least one beep must have happened during the loop.
    EXPECT_FALSE(robot.beeps().empty());
}

TEST_F(DbaFlow, ATableIsAppendedToTheOutputFileChosenInTheDialog) {
    TestDba dba(task->instance());
    write_host("OUT.TXT", "before\r\n");
    setting("OpenNew", "1");
    setting("Acknowledge", "1");
    // The table "x" + esc(1) + "y\r\n" becomes "x y\r\n". Because Append was clicked, it lands
    // after the existing "before\r\n".
    dba.answer_next({counts(0, 0, 2, 0), kElapsed, {RecText, "x" + esc(1) + "y\r\n" + kNul}});
    command(IDM_OUTPUTTOFILE);
    step([this] { robot.click(GetDlgItem(GetActiveWindow(), IDD_OUTPUTTOFILE_APPEND)); });
    step([this] {
        SetFocus(GetDlgItem(GetActiveWindow(), IDD_OUTPUTTOFILE_NAME));
        robot.type("out.txt");
        robot.press(VK_RETURN);
    });
    step([this] { robot.press("Ctrl+X"); });
    expect_box(IDOK);
    std::vector<std::string> after;
    step([&] { after = pads(); });
    run();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "       Records Processed\n\n"
              "    0  Deleted           0  Inserted\n"
              "    2  Selected         0  Updated\n\n"
              "     Execution Time =   1:01.23");
    EXPECT_EQ(read_host("OUT.TXT"), "before\r\nx y\r\n");
    EXPECT_EQ(after.size(), 1u) << "no pad for a table that went to the file";
}

// The answer carries two markers of 40000, so the expanded table is 80003 bytes (A, spaces, B,
// spaces, C). The test expects it to go through the Save Derived Table dialog rather than into a
// pad.
TEST_F(DbaFlow, ATableTooLargeForMemoryIsSavedWholeUnderTheNameGiven) {
    TestDba dba(task->instance());
    write_host("BIG.TXT", "an older and longer file");
    setting("OpenNew", "1");
    const std::string run_of = std::string(40000, ' ');
    const std::string table = "A" + run_of + "B" + run_of + "C";
    const std::vector<Record> answer = {
        {RecText, "A" + esc(40000) + "B" + esc(40000) + "C" + kNul}};
    dba.answer_next(answer);
    HWND dlg = 0;
    step([this] { robot.press("Ctrl+X"); });
    step([&] {
        dlg = GetActiveWindow();
        EXPECT_EQ(robot.text(dlg), "Save Derived Table");
        EXPECT_EQ(GetFocus(), GetDlgItem(dlg, IDD_OUTPUTSAVEAS_NAME));
        // OK stays disabled until a name is typed.
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, IDOK)));
        robot.type("big.txt");
    });
    step([&] {
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, IDOK)));
        robot.press(VK_RETURN);
    });
    // Cancel on the replace prompt must leave the dialog open with focus on the name and BIG.TXT
    // untouched. The next Enter asks again, and OK replaces the file.
    expect_box(IDCANCEL);
    step([&] {
        EXPECT_EQ(GetActiveWindow(), dlg) << "the dialog stays after Cancel";
        EXPECT_EQ(GetFocus(), GetDlgItem(dlg, IDD_OUTPUTSAVEAS_NAME));
        EXPECT_EQ(read_host("BIG.TXT"), "an older and longer file");
        robot.press(VK_RETURN);
    });
    expect_box(IDOK);
    std::vector<std::string> after;
    step([&] { after = pads(); });
    run();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Replace existing 'big.txt'?");
    EXPECT_EQ(boxes[0].style, MB_OKCANCEL | MB_ICONQUESTION);
    EXPECT_EQ(boxes[0].owner, dlg);
    // Uses EXPECT_TRUE with == so that a mismatch does not print two strings of 80003 bytes.
    EXPECT_TRUE(read_host("BIG.TXT") == table) << "the table whole, with nothing in front";
    EXPECT_EQ(after.size(), 1u);

    // Delete discards the table: nothing is written.
    dba.answer_next(answer);
    step([this] { robot.press("Ctrl+X"); });
    step([this] {
        SetFocus(GetDlgItem(GetActiveWindow(), IDD_OUTPUTSAVEAS_NAME));
        robot.type("other.txt");
        robot.click(robot.find_control(GetActiveWindow(), "Delete"));
    });
    step([this] { EXPECT_EQ(GetActiveWindow(), App().hwndFrame); });
    run();
    // Delete leaves no file under home_ for the typed name.
    EXPECT_FALSE(std::filesystem::exists(home_ + "/OTHER.TXT"));
}

TEST_F(DbaFlow, AnErrorInAFullPadLosesNothingWhenThePadIsSaved) {
    // 30,000 characters: the edit control takes no more.
    std::string text;
    // Appends lines like "SELECT 0 FORM t;\r\n" (18 characters) until the text reaches 30000, then
    // cuts it to exactly 30000, so the last line may be partial.
    for (int line = 0; text.size() < 30000; ++line)
        text += "SELECT " + std::to_string(line) + " FORM t;\r\n";
    text.resize(30000);
    write_host("FULL.SQL", text);
    // rfind runs after the cut, so the offset lies inside the 30000 characters and fits in a WORD.
    const WORD start = static_cast<WORD>(text.rfind("FORM"));
    TestDba dba(task->instance());
    // The span record's second and third words give where the marked range starts and how long it
    // is; the selection check below expects start to start + 4.
    dba.answer_next({{RecErrorText, "syntax error" + kNul},
                     {RecErrorSource, "parser" + kNul},
                     {RecErrorLine, word_bytes(1)},
                     {RecErrorSpan, word_bytes(0) + word_bytes(start) + word_bytes(4)}});
    step([this] { robot.press("Ctrl+X"); });
    expect_box(IDOK);
    step([&] {
        // The selection must cover the span, and PAD_CHANGED must stay 0. Marking a full pad
        // alters no text, so saving writes back the same 30000 characters.
        EXPECT_EQ(robot.selection(App().hwndActiveEdit), std::make_pair(long{start}, start + 4L));
        EXPECT_EQ(GetWindowWord(App().hwndActivePad, PAD_CHANGED), 0);
    });
    command(IDM_SAVE);
    run("FULL.SQL");
    EXPECT_TRUE(read_host("FULL.SQL") == text) << "the saved file differs";
}

TEST_F(DbaFlow, AnErrorMarksTheTextInThePadAndShowsTheReport) {
    TestDba dba(task->instance());
    write_host("Q.SQL", "SELECT *\r\nFORM T");
    const std::vector<Record> error = {
        {RecErrorText, "syntax error" + kNul},
        {RecErrorSource, "parser" + kNul},
        {RecErrorLine, word_bytes(2)},
        {RecErrorSpan, word_bytes(0) + word_bytes(10) + word_bytes(4)}};
    // Built from the error text, the line word 2 and the source name.
    const std::string report = "ERROR syntax error. Error detected at line 2 of parser";

    // Without expected tokens: a message box, the text marked behind it.
    dba.answer_next(error);
    std::pair<long, long> marked{-1, -1};
    step([this] { robot.press("Ctrl+X"); });
    // value_or keeps {-1, -1} when there is no selection, so that case fails the later comparison.
    step([&] { marked = robot.selection(App().hwndActiveEdit).value_or(marked); });
    expect_box(IDOK);
    step([] {
        EXPECT_EQ(text_of(App().hwndActivePad), "SELECT *\r\nFORM T");
        EXPECT_EQ(GetWindowWord(App().hwndActivePad, PAD_CHANGED), 0) << "marking is no edit";
    });
    run("Q.SQL");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, report);
    EXPECT_EQ(boxes[0].style, MB_OK | MB_ICONHAND);
    EXPECT_EQ(boxes[0].owner, App().hwndFrame);
    // "SELECT *\r\n" is ten characters, so offsets 10 to 14 cover "FORM".
    EXPECT_EQ(marked, std::make_pair(10L, 14L));

    // With expected tokens: the Error dialog, its list sorted, the first
    // entry selected and focused, and no Close in its system menu.
    std::vector<Record> with_tokens = error;
    // Each token ends in a NUL, and one more NUL closes the list. The dialog sorts them, so
    // "WHERE", "FROM", "," shows as ",", "FROM", "WHERE".
    with_tokens.push_back({RecExpected, "WHERE" + kNul + "FROM" + kNul + "," + kNul + kNul});
    dba.answer_next(with_tokens);
    bool shown = false;
    step([this] { robot.press("Ctrl+X"); });
    step([&] {
        const HWND dlg = GetActiveWindow();
        const HWND list = GetDlgItem(dlg, IDD_ERROR_EXPECTED);
        shown = true;
        EXPECT_EQ(robot.text(dlg), "Query Editor");
        EXPECT_EQ(item_text(dlg, IDD_ERROR_REPORT), report);
        EXPECT_EQ(robot.items(list), (std::vector<std::string>{",", "FROM", "WHERE"}));
        EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0);
        EXPECT_TRUE(robot.focused(list));
        // GetMenuState returns -1 for an item that is not in the menu, so this checks that the
        // system menu has no Close.
        EXPECT_EQ(GetMenuState(GetSystemMenu(dlg, FALSE), SC_CLOSE, MF_BYCOMMAND),
                  static_cast<UINT>(-1));
        EXPECT_EQ(robot.selection(App().hwndActiveEdit), std::make_pair(10L, 14L));
        robot.press(VK_RETURN);
    });
    step([this] { EXPECT_EQ(GetActiveWindow(), App().hwndFrame); });
    run("Q.SQL");
    EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace test
