// Printing a pad through KY's Print command on TEST.DRV: pages, the progress
// texts, the document name, Cancel, and the failures.
#include <string>

#include "test_printer.h"

#include <algorithm>

namespace test {
namespace {

using PrintJob = KyPrinting;

// `count` lines "line 1" ... without a line break after the last.
std::string numbered_lines(int count) {
    // Lines are joined by CR LF with none after the last, so a count of 120 gives the pad 120
    // lines and no trailing empty one.
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "line " + std::to_string(i) + (i < count ? "\r\n" : "");
    return text;
}

// A text as the driver's log quotes it.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    // Backslashes come doubled inside the log's quotes, so "C:\LINES.SQL" is matched as
    // "C:\\LINES.SQL".
    for (char c : text)
        out += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return out + "\"";
}

// The job is over and has left nothing behind.
void expect_job_ended() {
    // After a job the frame is enabled again, App().hDlgPrint is back to 0 and no window captioned
    // "Print File" is left.
    EXPECT_TRUE(IsWindowEnabled(App().hwndFrame));
    EXPECT_EQ(App().hDlgPrint, 0);
    EXPECT_EQ(FindWindow(nullptr, "Print File"), 0) << "a progress dialog stayed";
}

TEST_F(PrintJob, PagesHoldTheLinesThatFitAndTheProgressCountsThem) {
    use_printer("Printer A", {{"PageHeight", "600"}});
    write_host("LINES.SQL", numbered_lines(120));
    // Recording starts in a queued step before the Print command runs, so the first progress text
    // is caught.
    step([this] { record_progress(); });
    command(IDM_PRINT);
    step([] { expect_job_ended(); });
    run("LINES.SQL");
    EXPECT_TRUE(boxes.empty());

    const auto texts = log_of("text ");
    ASSERT_EQ(texts.size(), 120u);
    // 12 lines a page: the 12th ends exactly at the page's foot, the 13th begins page 2.
    EXPECT_EQ(texts[0], "text 0 0 50 \"line 1\"");
    EXPECT_EQ(texts[11], "text 0 550 50 \"line 12\"");
    EXPECT_EQ(texts[12], "text 0 0 50 \"line 13\"");
    EXPECT_EQ(texts[119], "text 0 550 50 \"line 120\"");
    const auto all = log();
    // Gives the index of a line in the whole log. A line that is not there gives all.size(), which
    // makes the ordering checks below fail.
    const auto at = [&all](const std::string& line) {
        return std::find(all.begin(), all.end(), line) - all.begin();
    };
    EXPECT_LT(at("text 0 550 50 \"line 12\""), at("endpage 1"));
    EXPECT_LT(at("endpage 1"), at("text 0 0 50 \"line 13\""));
    EXPECT_EQ(log_of("endpage ").size(), 10u);
    EXPECT_EQ(log_of("enddoc").front(), "enddoc pages=10");
    // The document name is "Ky - " followed by the pad's title, as the driver's log quotes it.
    EXPECT_EQ(log_of("startdoc").front(), "startdoc " + quoted("Ky - C:\\LINES.SQL"));
    EXPECT_TRUE(log_of("abortdoc").empty());

    // The total is an estimate: 120 × 50 ÷ 600 + 1.
    std::vector<std::string> pages;
    // The counter runs from 1 to 10 against an estimate of 11 (120 × 50 ÷ 600 = 10, plus 1),
    // though the tenth page ends the text exactly.
    for (int page = 1; page <= 10; ++page)
        pages.push_back(std::to_string(page) + " of 11 page(s) processed");
    EXPECT_EQ(progress()[IDD_PRINT_PAGES], pages);
    // The title text stops at "on "; the device and port are set on their own line.
    EXPECT_EQ(progress()[IDD_PRINT_TITLE],
              std::vector<std::string>{"Printing 'C:\\LINES.SQL' on "});
    EXPECT_EQ(progress()[IDD_PRINT_DEVICE], std::vector<std::string>{"Printer A on " + log_path()});
}

TEST_F(PrintJob, ALargePadOfLinesWiderThanThePagePrintsEveryLine) {
    use_printer("Printer A", {{"PageHeight", "600"}, {"PageWidth", "400"}});
    // About 28 KB, near what a pad's edit control takes: 140 lines of 200
    // characters, each some five times as wide as the page.
    std::string text;
    for (int i = 1; i <= 140; ++i) {
        std::string line = "line " + std::to_string(i) + " ";
        line.resize(200, 'x');
        text += line + (i < 140 ? "\r\n" : "");
    }
    write_host("WIDE.SQL", text);
    command(IDM_PRINT);
    step([] { expect_job_ended(); });
    run("WIDE.SQL");
    EXPECT_TRUE(boxes.empty());
    const auto texts = log_of("text ");
    ASSERT_EQ(texts.size(), 140u);
    // Every line is printed whole as one call, whether or not it is wider than the page. At 12
    // lines a page, 140 lines fill 11 pages (132 lines) and put 8 on page 12, the last at 7 × 50 =
    // 350.
    EXPECT_EQ(texts[139].rfind("text 0 350 50 \"line 140 x", 0), 0u) << texts[139];
    EXPECT_EQ(log_of("enddoc"), std::vector<std::string>{"enddoc pages=12"});
    EXPECT_TRUE(log_of("abortdoc").empty());
}

TEST_F(PrintJob, AnEmptyPadGivesOneBlankPage) {
    // OpenNew starts an untitled empty pad, so no file is written or named to run.
    setting("OpenNew", "1");
    use_printer("Printer A");
    command(IDM_PRINT);
    step([] { expect_job_ended(); });
    run();
    EXPECT_TRUE(boxes.empty());
    // Any text call that is logged must be the single empty line at the top; the page and document
    // counts below require exactly one page.
    for (const std::string& line : log_of("text "))
        EXPECT_EQ(line, "text 0 0 50 \"\"") << "nothing but the one empty line";
    EXPECT_EQ(log_of("endpage "), std::vector<std::string>{"endpage 1"});
    EXPECT_EQ(log_of("enddoc"), std::vector<std::string>{"enddoc pages=1"});
}

TEST_F(PrintJob, CancelStopsTheJobWithoutAMessage) {
    use_printer("Printer A", {{"PageHeight", "600"}});
    write_host("LINES.SQL", numbered_lines(120));
    step([this] {
        record_progress();
        // A person presses Cancel as page 3 begins.
        on_progress() = [this](int id, const std::string& text) {
            if (id == IDD_PRINT_PAGES && text.rfind("3 of", 0) == 0)
                robot.click(GetDlgItem(App().hDlgPrint, IDCANCEL));
        };
    });
    command(IDM_PRINT);
    step([] { expect_job_ended(); });
    run("LINES.SQL");
    EXPECT_TRUE(boxes.empty()) << boxes.front().text;
    // The press is taken at the next page break: page 2 is never ended.
    EXPECT_EQ(log_of("endpage ").front(), "endpage 1");
    // Page 2 may appear in the log only as stopped, never as ended normally.
    for (const std::string& line : log_of("endpage 2"))
        EXPECT_EQ(line, "endpage 2 stopped");
    // A cancelled job is aborted once, is never ended and shows no message.
    EXPECT_EQ(log_of("abortdoc").size(), 1u);
    EXPECT_TRUE(log_of("enddoc").empty());
    EXPECT_TRUE(log_of("close with").empty());
}

TEST_F(PrintJob, AFailedPageAbortsTheDocumentAndNamesTheWholeTitle) {
    // FailPage makes the driver fail ending page 2, which it logs with -4.
    use_printer("Printer A", {{"PageHeight", "600"}, {"FailPage", "2"}});
    // A title of 40 characters: the document's name keeps 26 of them.
    const std::string file = "FOLDER01\\FOLDER02\\FOLDER03\\REPORT.SQL";
    const std::string title = "C:\\" + file;
    ASSERT_EQ(title.size(), 40u);
    write_host("FOLDER01/FOLDER02/FOLDER03/REPORT.SQL", numbered_lines(30));
    step([this] { record_progress(); });
    command(IDM_PRINT);
    // Queues OK as the answer to the failure message.
    expect_box(IDOK);
    step([] { expect_job_ended(); });
    run(file);
    // The document name keeps 26 of the title's 40 characters, 31 with its "Ky - " prefix. The
    // progress text and the message use the whole title.
    EXPECT_EQ(log_of("startdoc").front(), "startdoc " + quoted("Ky - " + title.substr(0, 26)));
    EXPECT_EQ(progress()[IDD_PRINT_TITLE],
              std::vector<std::string>{"Printing '" + title + "' on "});
    // Page 1 ends normally; the failure at page 2 aborts the document without an enddoc.
    EXPECT_EQ(log_of("endpage "), (std::vector<std::string>{"endpage 1", "endpage 2 failed -4"}));
    EXPECT_EQ(log_of("abortdoc").size(), 1u);
    EXPECT_TRUE(log_of("enddoc").empty());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Can't print '" + title + "'");
    EXPECT_EQ(boxes[0].style, MB_OK | MB_ICONEXCLAMATION);
}

TEST_F(PrintJob, WithoutAUsablePrinterTheJobSaysSoAtOnce) {
    struct Case {
        const char* what;
        std::function<void(PrintJob&)> printer;
    };
    // Covers three unusable printers: no device= entry, a driver with no module behind it, and
    // TEST.DRV refusing to open.
    const Case cases[] = {
        {"no device= entry", [](PrintJob&) {}},
        {"no such driver",
         [](PrintJob&) { WriteProfileString("windows", "device", "Printer A,NOSUCH,LPT1:"); }},
        {"a device that cannot be opened",
         [](PrintJob& t) {
             t.use_printer("Printer A", {{"FailOpen", "1"}});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case runs in the same fixture, so the boxes left by the previous case are dropped
        // first.
        boxes.clear();
        setting("OpenNew", "1");
        c.printer(*this);
        command(IDM_PRINT);
        // The failure comes before any progress dialog is made.
        step([] { EXPECT_EQ(App().hDlgPrint, 0) << "no progress dialog"; });
        expect_box(IDOK);
        step([] { expect_job_ended(); });
        run();
        ASSERT_EQ(boxes.size(), 1u);
        // The untitled pad is named UNTITLED, and the caption is the program's own.
        EXPECT_EQ(boxes[0].text, "Can't print 'UNTITLED'");
        EXPECT_EQ(boxes[0].caption, "Query Editor");
        EXPECT_EQ(boxes[0].style, MB_OK | MB_ICONEXCLAMATION);
        EXPECT_TRUE(log_of("startdoc").empty());
    }
}

}  // namespace
}  // namespace test
