// Answers from the Database Administrator: the acknowledgement texts, the
// three outcomes, error reports with the offending text selected, and the
// response file and atom gone afterwards.
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "exchange/acknowledgement_text.h"
#include "exchange/error_report.h"
#include "exchange/response_handling.h"
#include "ky_fixture.h"
#include "platform/kernel/dos/temp_directory.h"
#include "response_files.h"

namespace {

using test::Record;
// Record texts and token lists are terminated with this single NUL.
const std::string kNul(1, '\0');

// An escape byte followed by a count word. In a table text, ESC with count 2 becomes two spaces,
// so "A" + esc(2) + "B" shows as "A  B".
std::string esc(WORD count) {
    return "\x1B" + test::word_bytes(count);
}

// Three words: a zero word, then the start and the length of the offending text in the pad.
std::string span(WORD start, WORD length) {
    return test::word_bytes(0) + test::word_bytes(start) + test::word_bytes(length);
}

class Response : public test::KyFixture {
protected:
    // Writes the records as a response in the private temporary folder, as
    // the DBA does, names it in an atom and hands it to ProcessResponse for `pad`.
    void answer(HWND pad, const std::vector<Record>& records) {
        // GetTempFileName with drive 0 puts the file in the private temporary folder. The name is
        // kept in response_ for the existence checks.
        ASSERT_NE(GetTempFileName(0, "rsp", 0, response_), 0);
        ASSERT_TRUE(test::write_records(response_, records));
        answer_name(pad, response_);
    }
    // Hands ProcessResponse an atom with `name` for `pad`.
    void answer_name(HWND pad, const char* name) {
        atom_ = GlobalAddAtom(name);
        ASSERT_NE(atom_, 0);
        ProcessResponse(pad, atom_);
    }
    // Stays true while the last answer's file has not been deleted.
    bool response_file_exists() {
        OFSTRUCT of;
        return OpenFile(response_, &of, OF_EXIST) >= 0;
    }
    // GlobalGetAtomName gives 0 once ProcessResponse has deleted the atom.
    bool atom_exists() {
        char name[260];
        return GlobalGetAtomName(atom_, name, sizeof name) != 0;
    }
    static std::string report_of(HWND pad, const std::vector<Record>& records) {
        EXPECT_TRUE(test::write_records("C:\\REPORT.TMP", records));
        const HFILE file = _lopen("C:\\REPORT.TMP", OF_READ);
        // ComposeErrorReport reads the records from the open file and returns a local block
        // holding the report text.
        const HLOCAL report = ComposeErrorReport(pad, file);
        _lclose(file);
        EXPECT_NE(report, 0);
        std::string text = report != 0 ? LocalLock(report) : "";
        LocalFree(report);
        return text;
    }

    ATOM atom_ = 0;
    char response_[144] = "";
    const Record version_ = {RecVersion, test::word_bytes(1)};
};

TEST_F(Response, ElapsedTimeCutToHundredths) {
    // The time is cut, not rounded: 61234 ms shows as 1:01.23 and 999 ms as 0:00.99. Minutes fill
    // four columns and wrap at 65536, so 3932160000 ms (65536 × 60000) shows as 0:00.00.
    struct Case {
        DWORD ms;
        const char* text;
    } const cases[] = {
        {0, "   0:00.00"},       {60000, "   1:00.00"},       {61234, "   1:01.23"},
        {3599999, "  59:59.99"}, {3932160000u, "   0:00.00"},  // 65,536 minutes
        {999, "   0:00.99"},
    };
    for (const Case& c : cases) {
        char out[32];
        FormatElapsedTime(out, c.ms);
        EXPECT_STREQ(out, c.text) << c.ms;
    }
}

TEST_F(Response, AcknowledgementCountsOnlyWhatChangedOrWentToTheFile) {
    const std::string complete = "  Transaction Complete\n\nExecution Time =   1:01.23";
    const std::string processed =
        "       Records Processed\n\n"
        "    1  Deleted           2  Inserted\n"
        "    3  Selected         4  Updated\n\n"
        "     Execution Time =   1:01.23";
    // Counts run deleted, inserted, selected, updated. The plain "Transaction Complete" text
    // appears when nothing was deleted, inserted or updated and no selected rows went to a file.
    // Any of those three counts, or selected rows written to the file, gives the Records Processed
    // table, zeros included.
    struct Case {
        ROWCOUNTS counts;
        BOOL to_file;
        std::string text;
    } const cases[] = {
        {{0, 0, 3, 0}, FALSE, complete},
        {{0, 0, 0, 0}, TRUE, complete},
        {{1, 2, 3, 4}, FALSE, processed},
        {{1, 2, 3, 4}, TRUE, processed},
        {{0, 0, 3, 0},
         TRUE,
         "       Records Processed\n\n"
         "    0  Deleted           0  Inserted\n"
         "    3  Selected         0  Updated\n\n"
         "     Execution Time =   1:01.23"},
    };
    for (const Case& c : cases) {
        char out[ACK_TEXT_SIZE];
        FormatAcknowledgement(App().hInst, out, &c.counts, 61234, c.to_file);
        EXPECT_EQ(out, c.text);
    }
    // All four counts at their maximum and 65535 minutes, the widest values, give 141 characters,
    // which fit ACK_TEXT_SIZE.
    const ROWCOUNTS most = {4294967295u, 4294967295u, 4294967295u, 4294967295u};
    char out[ACK_TEXT_SIZE];
    FormatAcknowledgement(App().hInst, out, &most, 3932159999u, FALSE);  // 65,535 minutes
    EXPECT_EQ(std::string(out).size(), 141u);
}

TEST_F(Response, ForeignOrOtherVersionAnswersAreRefused) {
    const std::string refusal =
        "These versions of the database administrator and query editor are incompatible. "
        "Be sure you have installed the current version of each.";
    // Version 2, or a version value of a single byte, is refused and its file deleted. An answer
    // whose first record is not RecVersion is refused but its file is kept. In every case the atom
    // is deleted.
    struct Case {
        const char* what;
        std::vector<Record> records;
        bool deleted;
    } const cases[] = {
        {"version 2", {{RecVersion, test::word_bytes(2)}, {RecText, "x" + kNul}}, true},
        {"version value cut", {{RecVersion, "\x01"}}, true},
        {"text first", {{RecText, "x" + kNul}, {RecVersion, test::word_bytes(1)}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        expect_box();
        answer(0, c.records);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, refusal);
        EXPECT_EQ(boxes[0].style, MB_OK | MB_ICONEXCLAMATION);
        EXPECT_EQ(boxes[0].owner, App().hwndFrame);
        EXPECT_FALSE(atom_exists());
        EXPECT_EQ(response_file_exists(), !c.deleted);
    }
    // A name that names nothing is refused the same way.
    boxes.clear();
    expect_box();
    answer_name(0, "C:\\NONE.TMP");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, refusal);
}

TEST_F(Response, OnlyFilesOfThePrivateTemporaryFolderAreReadOrDeleted) {
    // Each name below holds (or leads to) a well-formed answer with a table;
    // none may be read, waited on or deleted: each is refused like a foreign file.
    const std::vector<Record> table = {version_, {RecText, "x" + kNul}};
    char temp[144];
    ASSERT_NE(GetTempFileName(0, "rsp", 0, temp), 0);
    // The folder is the part of a fresh temporary name before its last backslash. The probe file
    // is deleted at once.
    const std::string folder = std::string(temp).substr(0, std::string(temp).rfind('\\'));
    OFSTRUCT of;
    OpenFile(temp, &of, OF_DELETE);
    std::string host_folder;
    ASSERT_EQ(kernel::private_temp_directory(host_folder), 0);
    ASSERT_TRUE(test::write_records("C:\\MINE.SQL", table));
    const std::string mine = read_host("MINE.SQL");
    // Three entries in the private folder that are not ordinary files: a FIFO, a symbolic link to
    // the user's file outside the folder, and a directory.
    ASSERT_EQ(::mkfifo((host_folder + "/PIPE.RSP").c_str(), 0600), 0);
    ASSERT_EQ(::symlink((home_ + "/MINE.SQL").c_str(), (host_folder + "/LINK.RSP").c_str()), 0);
    ASSERT_EQ(::mkdir((host_folder + "/DIR.RSP").c_str(), 0700), 0);
    struct Case {
        const char* what;
        std::string name;
    } const cases[] = {
        {"a user's file elsewhere", "C:\\MINE.SQL"},
        {"a FIFO", folder + "\\PIPE.RSP"},
        {"a link to a user's file", folder + "\\LINK.RSP"},
        {"a folder", folder + "\\DIR.RSP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        expect_box();
        answer_name(0, c.name.c_str());
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].style, MB_OK | MB_ICONEXCLAMATION);
        EXPECT_EQ(App().hwndActivePad, 0) << "no table delivered";
    }
    // The user's file must be unchanged. The lstat checks confirm that none of the three entries,
    // the link itself included, was removed.
    EXPECT_EQ(read_host("MINE.SQL"), mine);
    for (const char* left : {"/PIPE.RSP", "/LINK.RSP", "/DIR.RSP"}) {
        struct stat st {};
        EXPECT_EQ(::lstat((host_folder + left).c_str(), &st), 0) << left;
    }
}

TEST_F(Response, SuccessBeepsAcknowledgesThenOpensTheTable) {
    App().fAcknowledge = MF_CHECKED;
    const size_t beeps = robot.beeps().size();
    bool pad_before_box = false;
    // robot.then runs while the message box is up, so this records whether the table's pad existed
    // at that moment.
    robot.then([&] { pad_before_box = App().hwndActivePad != 0; });
    expect_box();
    // Only two rows were selected and nothing goes to a file, so the plain "Transaction Complete"
    // text is shown.
    answer(0, {version_,
               {RecCounts, test::dword_bytes(0) + test::dword_bytes(0) + test::dword_bytes(2) +
                               test::dword_bytes(0)},
               {RecElapsed, test::dword_bytes(61234)},
               {RecText, "A" + esc(2) + "B" + kNul}});
    ASSERT_GE(robot.beeps().size(), beeps + 1);
    // The first beep recorded after the answer has type 0.
    EXPECT_EQ(robot.beeps()[beeps], 0u);
    EXPECT_FALSE(pad_before_box);  // the table comes after the box is closed
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "  Transaction Complete\n\nExecution Time =   1:01.23");
    EXPECT_EQ(boxes[0].style, MB_OK | MB_ICONINFORMATION);
    ASSERT_NE(App().hwndActivePad, 0);
    // esc(2) has become two spaces.
    EXPECT_EQ(text_of(App().hwndActivePad), "A  B");
    EXPECT_FALSE(response_file_exists());
    EXPECT_FALSE(atom_exists());
}

TEST_F(Response, SuccessWithoutTableOrAcknowledgementShowsNothing) {
    App().fAcknowledge = 0;
    // Zero counts and an empty text, with acknowledgement off, give neither a box nor a pad.
    answer(0, {version_, {RecCounts, std::string(16, '\0')}, {RecText, ""}});
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(App().hwndActivePad, 0);
    EXPECT_FALSE(response_file_exists());
    // Acknowledged without its records: counted as zeros.
    App().fAcknowledge = MF_CHECKED;
    expect_box();
    // With only the version record, the counts and the elapsed time are taken as zero.
    answer(0, {version_});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "  Transaction Complete\n\nExecution Time =   0:00.00");
}

TEST_F(Response, TableGoesToTheOutputFileWhenAsked) {
    App().fOutputToFile = 1;
    // With fOverwrite at 0 the table is added after the existing content, and esc(1) becomes one
    // space.
    App().fOverwrite = 0;
    lstrcpy(App().szOutputPath, "C:\\OUT.TXT");
    write_host("OUT.TXT", "before\r\n");
    answer(0, {version_, {RecText, "x" + esc(1) + "y\r\n" + kNul}});
    EXPECT_EQ(read_host("OUT.TXT"), "before\r\nx y\r\n");
    EXPECT_EQ(App().hwndActivePad, 0);
    // A missing output file is reported and the result lost.
    lstrcpy(App().szOutputPath, "C:\\gone.txt");
    expect_box();
    answer(0, {version_, {RecText, "x" + kNul}});
    ASSERT_EQ(boxes.size(), 1u);
    // The box names the missing file in upper case, and the response file is deleted even though
    // the result is lost.
    EXPECT_EQ(boxes[0].text, "C:\\GONE.TXT cannot be found");
    EXPECT_FALSE(response_file_exists());
}

TEST_F(Response, ErrorWithoutExpectedTokensShowsTheReportAndMarksThePad) {
    const HWND pad = make_pad("SELECT *\r\nFORM T");
    std::pair<int, int> marked_behind_box;
    // The span must already be marked while the box is showing.
    robot.then([&] { marked_behind_box = selection_of(pad); });
    expect_box();
    // In "SELECT *\r\nFORM T", offset 10 lies past "SELECT *" (8) and the line break (2), so
    // span(10, 4) marks "FORM". The box text comes from the text, source and line records.
    answer(pad, {version_,
                 {RecErrorText, "syntax error" + kNul},
                 {RecErrorSource, "parser" + kNul},
                 {RecErrorLine, test::word_bytes(2)},
                 {RecErrorSpan, span(10, 4)}});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "ERROR syntax error. Error detected at line 2 of parser");
    EXPECT_EQ(boxes[0].style, MB_OK | MB_ICONHAND);
    EXPECT_EQ(boxes[0].owner, App().hwndFrame);
    EXPECT_EQ(text_of(pad), "SELECT *\r\nFORM T");
    EXPECT_EQ(selection_of(pad), std::make_pair(10, 14));
    EXPECT_EQ(marked_behind_box, std::make_pair(10, 14));
    EXPECT_EQ(GetWindowWord(pad, PAD_CHANGED), 0) << "marking is no edit";
    EXPECT_FALSE(response_file_exists());
}

TEST_F(Response, ErrorWithExpectedTokensShowsThemSortedInTheErrorDialog) {
    // Tokens are NUL-separated with an extra NUL at the end, and they are listed sorted, ","
    // before letters. Each case closes the dialog a different way: Enter, Esc or a click on OK.
    struct Case {
        std::string tokens;  // as the record holds them
        std::vector<std::string> shown;
        const char* close;  // how the user closes the dialog
    } const cases[] = {
        {"WHERE" + kNul + "FROM" + kNul + "," + kNul + kNul, {",", "FROM", "WHERE"}, "Enter"},
        {"FROM" + kNul + kNul, {"FROM"}, "Esc"},
        {"GROUP" + kNul + "BY" + kNul + kNul, {"BY", "GROUP"}, "click"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.close);
        const HWND pad = make_pad("SELECT a b");
        struct Seen {
            HWND owner = 0;
            std::string caption, report;
            std::vector<std::string> items;
            LRESULT selected = -1;
            bool list_focused = false;
            RECT rect{};
            LPARAM file = -1, window = 0;
            std::pair<int, int> marked;
            UINT close_state = 0, move_state = 0;
        } seen;
        // Runs while the dialog is up. Control 49 is the token list and 50 the report, and two
        // window properties carry the open response file and the pad.
        robot.then([&] {
            const HWND dlg = GetActiveWindow();
            seen.owner = GetWindow(dlg, GW_OWNER);
            seen.caption = robot.text(dlg);
            seen.report = robot.text(GetDlgItem(dlg, 50));
            const HWND list = GetDlgItem(dlg, 49);
            seen.items = robot.items(list).value_or(std::vector<std::string>{});
            seen.selected = SendMessage(list, LB_GETCURSEL, 0, 0);
            seen.list_focused = GetFocus() == list;
            GetWindowRect(dlg, &seen.rect);
            seen.file = GetProp(dlg, "DialogErrorFileHandleProperty");
            seen.window = GetProp(dlg, "DialogErrorWindowProperty");
            seen.marked = selection_of(pad);
            const HMENU system = GetSystemMenu(dlg, FALSE);
            seen.close_state = GetMenuState(system, SC_CLOSE, MF_BYCOMMAND);
            seen.move_state = GetMenuState(system, SC_MOVE, MF_BYCOMMAND);
            if (std::string(c.close) == "click")
                robot.click(robot.find_control(dlg, "OK"));
            else
                robot.press(c.close);
        });
        answer(pad, {version_,
                     {RecErrorText, "unexpected word" + kNul},
                     {RecErrorSource, "parser" + kNul},
                     {RecErrorLine, test::word_bytes(1)},
                     {RecErrorSpan, span(9, 1)},
                     {RecExpected, c.tokens}});
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(seen.owner, App().hwndFrame);
        EXPECT_EQ(seen.caption, "Query Editor");
        EXPECT_EQ(seen.report, "ERROR unexpected word. Error detected at line 1 of parser");
        EXPECT_EQ(seen.items, c.shown);
        EXPECT_EQ(seen.selected, 0);
        EXPECT_TRUE(seen.list_focused);
        const int w = seen.rect.right - seen.rect.left;
        const int h = seen.rect.bottom - seen.rect.top;
        // The left edge is centred and then rounded to the nearest multiple of 8. With a 640
        // screen and a 300 dialog, (340 / 2 + 4) & ~7 gives 168. The top is centred exactly.
        EXPECT_EQ(seen.rect.left, ((GetSystemMetrics(SM_CXSCREEN) - w) / 2 + 4) & ~7);
        EXPECT_EQ(seen.rect.top, (GetSystemMetrics(SM_CYSCREEN) - h) / 2);
        EXPECT_GE(seen.file, 0);
        EXPECT_EQ(seen.window, pad);
        // In "SELECT a b", span(9, 1) marks the "b".
        EXPECT_EQ(seen.marked, std::make_pair(9, 10));
        EXPECT_EQ(seen.close_state, static_cast<UINT>(-1));  // no Close in the system menu
        EXPECT_NE(seen.move_state, static_cast<UINT>(-1));   // the rest stays
        EXPECT_EQ(text_of(pad), "SELECT a b");
        // Once the dialog is closed, no window titled "Query Editor" may remain other than the
        // frame.
        EXPECT_FALSE(IsWindow(FindWindow(nullptr, "Query Editor")) &&
                     FindWindow(nullptr, "Query Editor") != App().hwndFrame);
        EXPECT_FALSE(response_file_exists());
        DestroyWindow(pad);
    }
}

TEST_F(Response, ALongExpectedListIsCutAndSaysSo) {
    // 9,000 tokens, T8999 down to T0000: the first 256 of the record are
    // listed, sorted, and a last line tells how many more there were.
    std::string tokens;
    // Each token is NUL-terminated, and one more NUL ends the record when it is built below.
    for (int i = 8999; i >= 0; --i) {
        char token[8];
        wsprintf(token, "T%04d", i);
        tokens += token + kNul;
    }
    const HWND pad = make_pad("SELECT a b");
    std::vector<std::string> items;
    robot.then([&] {
        items = robot.items(GetDlgItem(GetActiveWindow(), 49)).value_or(std::vector<std::string>{});
        robot.press("Enter");
    });
    answer(pad, {version_,
                 {RecErrorText, "unexpected word" + kNul},
                 {RecErrorSpan, span(9, 1)},
                 {RecExpected, tokens + kNul}});
    // The first 256 tokens in record order are T8999 down to T8744. Sorted, T8744 comes first and
    // T8999 sits at 255, and 9000 - 256 = 8744 are left unlisted.
    ASSERT_EQ(items.size(), 257u);
    EXPECT_EQ(items.front(), "T8744");
    EXPECT_EQ(items[255], "T8999");
    EXPECT_EQ(items.back(), "... (8744 more not listed)");
    DestroyWindow(pad);
}

TEST_F(Response, ReportMarksOnlyWhatIsStillThere) {
    const std::string text = "SELECT 1";
    // Spans are clipped to the 8-character text: start 6 with length 40 ends at 8, and start 50
    // puts the caret at 8. Length 0 leaves a caret at the start.
    struct Case {
        const char* what;
        WORD start, length;
        std::pair<int, int> selection;
    } const cases[] = {
        {"inside", 7, 1, {7, 8}},
        {"length 0: the caret", 3, 0, {3, 3}},
        {"span past the end", 6, 40, {6, 8}},
        {"start past the end", 50, 2, {8, 8}},
        {"at 0", 0, 6, {0, 6}},
    };
    const std::vector<Record> base = {{RecErrorText, "bad" + kNul},
                                      {RecErrorSource, "lexer" + kNul},
                                      {RecErrorLine, test::word_bytes(1)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HWND pad = make_pad(text);
        std::vector<Record> records = base;
        records.push_back({RecErrorSpan, span(c.start, c.length)});
        // The report text is the same in every case, since the span is not part of it.
        EXPECT_EQ(report_of(pad, records), "ERROR bad. Error detected at line 1 of lexer");
        EXPECT_EQ(text_of(pad), text);
        EXPECT_EQ(selection_of(pad), c.selection);
        DestroyWindow(pad);
    }
}

TEST_F(Response, ReportLeavesAFullPadByteForByte) {
    // A pad at the edit control's limit refuses any insertion: marking the
    // error must not change its text in any other way either.
    std::string text;
    // Lines are added until there are at least 30000 characters and then cut to exactly that. The
    // span starts at the last "SELECT".
    for (int line = 0; text.size() < 30000; ++line)
        text += "SELECT " + std::to_string(line) + " FROM t;\r\n";
    text.resize(30000);
    const std::vector<Record> base = {{RecErrorText, "bad" + kNul}};
    const int start = static_cast<int>(text.rfind("SELECT"));
    for (WORD length : {WORD{6}, WORD{0}}) {
        SCOPED_TRACE(length);
        const HWND pad = make_pad(text);
        ASSERT_EQ(text_of(pad).size(), 30000u);
        std::vector<Record> records = base;
        records.push_back({RecErrorSpan, span(static_cast<WORD>(start), length)});
        report_of(pad, records);
        EXPECT_TRUE(text_of(pad) == text) << "the text changed";
        EXPECT_EQ(selection_of(pad), std::make_pair(start, start + length));
        EXPECT_EQ(GetWindowWord(pad, PAD_CHANGED), 0);
        // A positive thumb position shows the control was scrolled down from the top to bring the
        // span into view.
        EXPECT_GT(SendMessage(edit_of(pad), EM_GETTHUMB, 0, 0), 0) << "scrolled to the span";
        DestroyWindow(pad);
    }
}

TEST_F(Response, ReportOfAPadThatIsGoneOrNoPadTouchesNothing) {
    const HWND pad = make_pad("SELECT 1");
    select(pad, 1, 2);
    const std::vector<Record> records = {{RecErrorText, "bad" + kNul}, {RecErrorSpan, span(0, 3)}};
    // Not a pad: the frame, and the pad's own edit control.
    for (HWND not_pad : {App().hwndFrame, edit_of(pad)})
        EXPECT_EQ(report_of(not_pad, records), "ERROR bad. Error detected at line 0 of ");
    EXPECT_EQ(selection_of(pad), std::make_pair(1, 2));
    EXPECT_EQ(GetWindowWord(pad, PAD_CHANGED), 0);
    DestroyWindow(pad);
    // A destroyed pad gets the same report and nothing else happens.
    EXPECT_EQ(report_of(pad, records), "ERROR bad. Error detected at line 0 of ");
    // No span: the pad is left as it is.
    const HWND other = make_pad("SELECT 2");
    select(other, 2, 4);
    // With no RecErrorSpan record, the selection stays as it was.
    report_of(other, {{RecErrorText, "bad" + kNul}});
    EXPECT_EQ(selection_of(other), std::make_pair(2, 4));
}

}  // namespace
