// File > Print Topic of the help viewer with TEST.DRV (a log of every call)
// or PDF.DRV as the default printer, driven through the robot.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "kyx/help_engine.h"
#include "support/desktop_session.h"

namespace {

const std::string kViewer = std::string("@") + HELP_VIEWER_CLASS;
const std::string kSample = std::string(KY_BINARY_DIR) + "/tests/winhelp/SAMPLE.HLP";
const std::string kPrint = std::string(KY_BINARY_DIR) + "/tests/winhelp/PRINT.HLP";

// TEST.DRV at 300 dpi: margins of three quarters of an inch are 225 dots.
constexpr int kMarginDots = 225;
constexpr int kPageHeight = 600;

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class WinHelpPrint : public ::testing::Test {
protected:
    DesktopSession session{KY_BINARY_DIR};
    std::string log;

    void SetUp() override {
        ASSERT_TRUE(session.ok()) << "no private folders";
        log = session.root() + "/print.log";
    }

    void TearDown() override {
        for (pid_t pid : session.pids_of("HelpAsker"))
            if (pid > 0) ::kill(pid, SIGKILL);
    }

    // WIN.INI's lines ("[section]", "key=value"), written before any program starts.
    void win_ini(const std::vector<std::string>& lines) {
        std::ofstream out(session.windir() + "/WIN.INI", std::ios::binary);
        for (const std::string& line : lines)
            out << line << "\r\n";
    }

    // The viewer showing a help file's contents, asked for by a second program.
    void open_help(const std::string& file = kSample) {
        ASSERT_EQ(session.robot({"exec", "HELPASK " + file}).status, 0);
        ASSERT_TRUE(session.showing("HelpAsker"));
        const std::string asker = session.windows_of("HelpAsker").back().first;
        session.robot({"send", asker, "WM_COMMAND", "0"});
        session.robot({"post", asker, "WM_COMMAND", "1"});  // HELP_INDEX
        ASSERT_TRUE(session.showing(HELP_VIEWER_CLASS));
        ASSERT_TRUE(DesktopSession::wait_until([&] {
            session.robot({"idle", kViewer});
            return session.robot({"text", kViewer}).out.find(" Help") != std::string::npos;
        }));
    }

    // The File menu's Print Topic line, read with the menu open (Esc closes it again).
    std::string print_item() {
        session.robot({"key", kViewer, "Alt+F"});
        if (!session.showing("MenuPopup")) return "(no menu)";
        std::istringstream lines(session.robot({"state", "@MenuPopup"}).out);
        std::string line, item = "(no item)";
        while (std::getline(lines, line))
            if (line.find("Print Topic") != std::string::npos) item = line;
        session.robot({"key", kViewer, "Esc"});
        session.robot({"key", kViewer, "Esc"});
        DesktopSession::wait_until([&] {
            return session.robot({"find", "MenuPopup"}).status != 0;
        });
        return item;
    }

    // Chooses File > Print Topic with the keys a person would press.
    void choose_print() {
        session.robot({"key", kViewer, "Alt+F"});
        ASSERT_TRUE(session.showing("MenuPopup"));
        session.robot({"key", "@MenuPopup", "P"});
    }

    bool log_has(const std::string& what) {
        return DesktopSession::wait_until(
            [&] { return read_file(log).find(what) != std::string::npos; },
            std::chrono::seconds(8));
    }
};

TEST_F(WinHelpPrint, WithoutAPrinterPrintTopicIsGreyed) {
    win_ini({"[windows]", "device=Gone,NOSUCH,/tmp/nowhere"});
    open_help();
    EXPECT_NE(print_item().find("grayed=1"), std::string::npos) << "a driver that does not load";
}

TEST_F(WinHelpPrint, PrintsTheTopicsTitleAndTextOnPagesWithinTheMargins) {
    win_ini({"[windows]", "device=Test Printer,TEST," + log, "[Test Printer]",
             "PageHeight=" + std::to_string(kPageHeight)});
    open_help(kPrint);
    EXPECT_NE(print_item().find("grayed=0"), std::string::npos);
    ::unlink(log.c_str());  // the menu's look at the printer logs too
    choose_print();
    ASSERT_TRUE(log_has("enddoc")) << read_file(log);

    std::istringstream lines(read_file(log));
    std::string line, texts;
    int pages = 0, on_page = 0;
    while (std::getline(lines, line)) {
        std::istringstream f(line);
        std::string what;
        f >> what;
        if (what == "startdoc") {
            // The document is named after the title, cut to 31 characters.
            EXPECT_EQ(line, "startdoc \"Printing a Topic Whose Title Is\"");
        }
        if (what == "endpage") {
            EXPECT_GT(on_page, 0) << "page " << pages + 1 << " is blank";
            ++pages;
            on_page = 0;
        }
        if (what != "text") continue;
        int x = 0, y = 0, height = 0;
        f >> x >> y >> height;
        EXPECT_GE(x, kMarginDots) << line;
        EXPECT_GE(y, kMarginDots) << line;
        EXPECT_LE(y + height, kPageHeight - kMarginDots) << line;
        const std::size_t quote = line.find('"');
        texts += line.substr(quote + 1, line.size() - quote - 2);
        ++on_page;
    }
    // The title, the heading, the paragraph with its jump and pop-up as
    // text, both bullets and a row of keys: six lines, at most three to a page here.
    EXPECT_GE(pages, 2) << read_file(log);
    EXPECT_NE(read_file(log).find("enddoc pages=" + std::to_string(pages)), std::string::npos);
    for (const char* words :
         {"Printing a Topic Whose Title Is Long", "Overview", "Read about the keys of the sample",
          "first item", "second item with bold and italic words", "F1", "Help"}) {
        EXPECT_NE(texts.find(words), std::string::npos) << words << " in " << texts;
    }
    EXPECT_TRUE(DesktopSession::wait_until([&] { return session.windows_of("#32770").empty(); }))
        << "no message after a job that worked, and the Printing box is gone";
}

TEST_F(WinHelpPrint, AFailingPageIsToldAndLeavesTheFrameEnabled) {
    win_ini({"[windows]", "device=Test Printer,TEST," + log, "[Test Printer]",
             "PageHeight=" + std::to_string(kPageHeight), "FailPage=2"});
    open_help();
    choose_print();
    // The printer is closed after the Printing box went: the box left is the message.
    ASSERT_TRUE(log_has("abortdoc\nclose\n")) << read_file(log);
    const std::string said = session.dismiss_message_box();
    EXPECT_NE(said.find("Cannot print the topic."), std::string::npos) << said;
    EXPECT_NE(said.find("not enough disk space"), std::string::npos) << said;
    EXPECT_EQ(read_file(log).find("enddoc"), std::string::npos);
    EXPECT_TRUE(session.windows_of("#32770").empty()) << "the Printing box is gone";
    // The frame takes keys again: its menu opens.
    EXPECT_NE(print_item().find("Print Topic"), std::string::npos);
}

TEST_F(WinHelpPrint, PdfPrinterWritesTheTopicsText) {
    const std::string folder = session.root() + "/out";
    std::filesystem::create_directory(folder);
    win_ini({"[windows]", "device=PDF,PDF," + folder + "/"});
    open_help();
    choose_print();
    std::string pdf;
    ASSERT_TRUE(DesktopSession::wait_until(
        [&] {
            for (const auto& e : std::filesystem::directory_iterator(folder))
                if (e.path().extension() == ".pdf") pdf = e.path().string();
            return !pdf.empty();
        },
        std::chrono::seconds(10)));
    const std::string txt = session.root() + "/out.txt";
    ASSERT_EQ(std::system(("pdftotext '" + pdf + "' '" + txt + "'").c_str()), 0);
    const std::string text = read_file(txt);
    for (const char* words : {"Sample Contents", "Read about the keys of the sample", "first item"})
        EXPECT_NE(text.find(words), std::string::npos) << words << " in " << text;
}

}  // namespace
