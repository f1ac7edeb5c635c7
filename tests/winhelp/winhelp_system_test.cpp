// The help viewer as a program of the desktop: KY's Help menu and F1 through
// WinHelp, a second program asking for the same file, an unreadable file,
// and reading help (jumps, Back, a pop-up, Search) through the robot.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "help_file.h"
#include "kyx/help_engine.h"
#include "support/desktop_session.h"

namespace {

const std::string kViewer = std::string("@") + HELP_VIEWER_CLASS;
const std::string kKyHelp = std::string(KY_BINARY_DIR) + "/ky/KY.HLP";
const std::string kHelpOnHelp = std::string(KY_BINARY_DIR) + "/winhelp/WINHELP.HLP";
const std::string kSample = std::string(KY_BINARY_DIR) + "/tests/winhelp/SAMPLE.HLP";

// WM_COMMAND numbers of KY's Help menu and of the viewer's buttons.
constexpr int kHelpIndex = 97, kHelpCommands = 98, kHelpKeyboard = 99, kHelpProcedures = 100,
              kHelpUsing = 101;
constexpr int kBack = 102;

class WinHelpSystem : public ::testing::Test {
protected:
    DesktopSession session{KY_BINARY_DIR};

    void SetUp() override {
        ASSERT_TRUE(session.ok()) << "no private folders";
        for (const char* program : {"ky/ky", "winhelp/winhelp", "tools/kyrobot/kyrobot"})
            ASSERT_EQ(::access(session.program(program).c_str(), X_OK), 0)
                << session.program(program) << " is not built";
    }

    void TearDown() override {
        // The session ends KY, the DBA and the viewer; the second program is ours.
        for (pid_t pid : session.pids_of("HelpAsker"))
            if (pid > 0) ::kill(pid, SIGKILL);
    }

    void start_ky() {
        ASSERT_TRUE(session.start_ky());
        ASSERT_TRUE(session.showing("Ky")) << "KY's frame never showed";
        ASSERT_EQ(session.robot({"idle", "@Ky"}).status, 0);
    }

    bool viewer_gone() {
        return DesktopSession::wait_until(
            [&] {
                return session.robot({"find", HELP_VIEWER_CLASS}).status != 0;
            },
            std::chrono::seconds(8));
    }

    std::string text(const std::string& window) {
        auto r = session.robot({"text", window});
        return r.out.empty() ? r.out : r.out.substr(0, r.out.size() - 1);
    }

    std::string child_of_class(const std::string& window, const std::string& cls) {
        for (const Child& c : parse_children(session.robot({"children", window}).out))
            if (c.cls == cls) return c.handle;
        return "";
    }

    std::string topic_area() { return child_of_class(kViewer, "KyHelpTopic"); }

    // The title of the topic shown, once the viewer is there and idle.
    std::string shown_title() {
        if (!session.showing(HELP_VIEWER_CLASS)) return "(no viewer)";
        session.robot({"idle", kViewer});
        const std::string all = text(topic_area());
        return all.substr(0, all.find('\n'));
    }

    bool title_becomes(const std::string& title) {
        return DesktopSession::wait_until([&] { return shown_title() == title; });
    }

    // Starts the second program asking for `host_file` and waits for its window.
    std::string start_asker(const std::string& host_file) {
        if (session.robot({"exec", "HELPASK " + host_file}).status != 0) return "";
        if (!session.showing("HelpAsker")) return "";
        return session.windows_of("HelpAsker").back().first;
    }

    // Has the asker make one request and answers WinHelp's answer.
    std::string ask(const std::string& asker, int what) {
        session.robot({"send", asker, "WM_COMMAND", "0"});
        session.robot({"post", asker, "WM_COMMAND", std::to_string(what)});
        std::string title;
        DesktopSession::wait_until(
            [&] {
                title = text(asker);
                return title.rfind("answer", 0) == 0;
            },
            std::chrono::seconds(12));
        return title;
    }

    // Clicks a window named by a line of kyrobot's output.
    void click(const std::string& line) {
        session.robot({"click", line.substr(0, line.find('\n'))});
    }

    static std::string title_of_keyword(const help::HelpFile& file, const char* keyword) {
        const help::KeywordEntry* k = file.keyword(keyword);
        if (!k || k->topics.empty()) return std::string("(no keyword ") + keyword + ")";
        return file.topic(k->topics.front())->title;
    }
};

TEST_F(WinHelpSystem, KysHelpMenuAndF1OpenTheirTopicsAndExitEndsTheViewer) {
    std::string error;
    auto ky_help = help::HelpFile::open(kKyHelp, error);
    ASSERT_TRUE(ky_help) << error;
    auto help_on_help = help::HelpFile::open(kHelpOnHelp, error);
    ASSERT_TRUE(help_on_help) << error;
    start_ky();

    ASSERT_EQ(session.robot({"key", "@Ky", "F1"}).status, 0);
    ASSERT_TRUE(title_becomes(ky_help->contents().title)) << shown_title();
    EXPECT_EQ(session.windows_of(HELP_VIEWER_CLASS).size(), 1u);

    const struct {
        int command;
        std::string title;
    } items[] = {
        {kHelpCommands, title_of_keyword(*ky_help, "commands")},
        {kHelpKeyboard, title_of_keyword(*ky_help, "keyboard")},
        {kHelpProcedures, title_of_keyword(*ky_help, "procedures")},
        {kHelpUsing, help_on_help->contents().title},
        {kHelpIndex, ky_help->contents().title},
    };
    for (const auto& item : items) {
        session.robot({"post", "@Ky", "WM_COMMAND", std::to_string(item.command)});
        EXPECT_TRUE(title_becomes(item.title)) << item.command << ": " << shown_title();
    }
    EXPECT_EQ(session.windows_of(HELP_VIEWER_CLASS).size(), 1u)
        << "one viewer serves every request";
    EXPECT_TRUE(session.windows_of("#32770").empty()) << "no complaint about a known keyword";

    // Exit: KY's frame quits help, and no one else uses the viewer.
    session.robot({"post", "@Ky", "WM_CLOSE"});
    ASSERT_TRUE(viewer_gone()) << session.robot({"list"}).out;
    // The viewer kept its size and place for the next time.
    std::ifstream ini(session.windir() + "/WIN.INI");
    std::string settings((std::istreambuf_iterator<char>(ini)), std::istreambuf_iterator<char>());
    EXPECT_NE(settings.find("[KyHelp]\r\nWindow="), std::string::npos) << settings;
}

TEST_F(WinHelpSystem, AnotherProgramsQuitLeavesKysFileOpen) {
    start_ky();
    ASSERT_EQ(session.robot({"key", "@Ky", "F1"}).status, 0);
    ASSERT_TRUE(session.showing(HELP_VIEWER_CLASS));
    const std::string kys_title = shown_title();

    const std::string asker = start_asker(kKyHelp);
    ASSERT_FALSE(asker.empty());
    EXPECT_EQ(ask(asker, 1), "answer 1");
    EXPECT_EQ(ask(asker, 2), "answer 1");  // HELP_QUIT
    ASSERT_TRUE(session.showing(HELP_VIEWER_CLASS)) << "KY still uses the file";
    EXPECT_EQ(shown_title(), kys_title);

    // Now KY quits too: nobody needs the file any more.
    session.robot({"post", "@Ky", "WM_CLOSE"});
    EXPECT_TRUE(viewer_gone());
}

TEST_F(WinHelpSystem, AnUnreadableFileIsRefusedWithAMessage) {
    const std::string missing = session.root() + "/NOSUCH.HLP";
    const std::string asker = start_asker(missing);
    ASSERT_FALSE(asker.empty());
    // WinHelp answers at once; the viewer says why afterwards.
    EXPECT_EQ(ask(asker, 1), "answer 0");
    EXPECT_NE(session.dismiss_message_box().find("Cannot find the file NOSUCH.HLP"),
              std::string::npos);
    EXPECT_TRUE(viewer_gone()) << "a viewer with no file left ends";
}

TEST_F(WinHelpSystem, ABareNameNotBesideTheProgramIsFoundInTheWindowsDirectory) {
    // Only the Windows directory has it, under a name in small letters.
    std::filesystem::copy_file(kSample, session.windir() + "/other.hlp");
    const std::string asker = start_asker("OTHER.HLP");
    ASSERT_FALSE(asker.empty());
    EXPECT_EQ(ask(asker, 1), "answer 1");
    EXPECT_EQ(shown_title(), "Sample Contents");
}

TEST_F(WinHelpSystem, JumpsBackPopUpAndSearch) {
    const std::string asker = start_asker(kSample);
    ASSERT_FALSE(asker.empty());
    ASSERT_EQ(ask(asker, 1), "answer 1");
    ASSERT_EQ(shown_title(), "Sample Contents");
    const std::string area = topic_area();
    const std::string spots = session.robot({"state", area}).out;
    EXPECT_NE(spots.find("item jump keys "), std::string::npos) << spots;
    EXPECT_NE(spots.find(" keys of the sample\nitem popup term "), std::string::npos) << spots;

    // Tab walks to the jump, Enter follows it; Back returns.
    session.robot({"key", area, "Tab"});
    session.robot({"key", area, "Enter"});
    EXPECT_TRUE(title_becomes("Sample Keys")) << shown_title();
    session.robot({"post", kViewer, "WM_COMMAND", std::to_string(kBack)});
    EXPECT_TRUE(title_becomes("Sample Contents")) << shown_title();

    // The second hot spot is a pop-up: a small window with the definition,
    // closed by a key.
    session.robot({"key", area, "Tab"});
    session.robot({"key", area, "Tab"});
    session.robot({"key", area, "Enter"});
    ASSERT_TRUE(session.showing("KyHelpTopic")) << session.robot({"list"}).out;
    const std::string popup =
        std::to_string(std::stoul(session.windows_of("KyHelpTopic").front().first, nullptr, 16));
    // A top-level window's text is its title; the pop-up's own robot reads the topic.
    const std::string definition = session.robot({"robot", popup, "text", popup}).out;
    EXPECT_NE(definition.find("A pad is one document"), std::string::npos) << definition;
    session.robot({"key", popup, "Escape"});
    EXPECT_TRUE(
        DesktopSession::wait_until([&] { return session.windows_of("KyHelpTopic").empty(); }));
    EXPECT_EQ(shown_title(), "Sample Contents");
    EXPECT_NE(session.robot({"state", area}).out.find("focused=1"), std::string::npos)
        << "the keys go back to the topic";

    // Search: typing "key" moves the keyword list to "keyboard"; Go To shows its topic.
    const std::string search_button = session.robot({"control", kViewer, "&Search"}).out;
    ASSERT_EQ(session.robot({"click", search_button.substr(0, search_button.size() - 1)}).status,
              0);
    std::vector<std::pair<std::string, long>> dialogs;
    ASSERT_TRUE(DesktopSession::wait_until([&] {
        dialogs = session.windows_of("#32770");
        return !dialogs.empty();
    }));
    const std::string dialog = dialogs.front().first;
    session.robot({"type", child_of_class(dialog, "edit"), "key"});
    click(session.robot({"control", dialog, "&Show Topics"}).out);
    std::string lists;
    for (const Child& c : parse_children(session.robot({"children", dialog}).out))
        if (c.cls == "listbox") lists += session.robot({"state", c.handle}).out;
    EXPECT_NE(lists.find("item keyboard"), std::string::npos) << lists;
    EXPECT_NE(lists.find("item Sample Keys"), std::string::npos) << lists;
    click(session.robot({"control", dialog, "&Go To"}).out);
    EXPECT_TRUE(title_becomes("Sample Keys")) << shown_title();

    // History lists the topics seen, newest first; Go To returns to one.
    click(session.robot({"control", kViewer, "His&tory"}).out);
    ASSERT_TRUE(DesktopSession::wait_until([&] { return !session.windows_of("#32770").empty(); }));
    const std::string history = session.windows_of("#32770").front().first;
    const std::string seen = session.robot({"state", child_of_class(history, "listbox")}).out;
    EXPECT_NE(seen.find("item Sample Keys\nitem Sample Contents"), std::string::npos) << seen;
    session.robot({"key", child_of_class(history, "listbox"), "Down"});
    click(session.robot({"control", history, "&Go To"}).out);
    EXPECT_TRUE(title_becomes("Sample Contents")) << shown_title();

    // HELP_PARTIALKEY opens Search with the text typed in.
    EXPECT_EQ(ask(asker, 7), "answer 1");
    ASSERT_TRUE(DesktopSession::wait_until([&] { return !session.windows_of("#32770").empty(); }));
    const std::string partial = session.windows_of("#32770").front().first;
    EXPECT_EQ(text(child_of_class(partial, "edit")), "key");
    session.robot({"key", partial, "Escape"});
    ASSERT_TRUE(DesktopSession::wait_until([&] { return session.windows_of("#32770").empty(); }));

    // An unknown context number shows the contents, with a message.
    EXPECT_EQ(ask(asker, 5), "answer 1");
    EXPECT_NE(session.dismiss_message_box().find("does not exist"), std::string::npos);
    EXPECT_EQ(shown_title(), "Sample Contents");
}

}  // namespace
