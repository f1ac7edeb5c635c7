// KY and the DBA as real processes on a private desktop, driven from outside
// with kyrobot: the first run's settings from "dba /setup-demo", AutoStart
// bringing up the DBA, a query giving a table in a new pad, a syntax error
// shown in the pad and in the Error dialog, and a DBA killed mid-query.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "dba_exchange.h"
#include "support/desktop_session.h"

namespace {

class KyDbaSystem : public ::testing::Test {
protected:
    DesktopSession session{KY_BINARY_DIR};

    void SetUp() override {
        ASSERT_TRUE(session.ok()) << "no private folders";
        session.use_robot_script();
        for (const char* program : {"ky/ky", "dba/app/dba", "tools/kyrobot/kyrobot"})
            ASSERT_EQ(::access(session.program(program).c_str(), X_OK), 0)
                << session.program(program) << " is not built";
        // The first run: a demo user, its login in [TamorKy], AutoStart and OpenNew.
        auto setup = session.run("dba/app/dba", {"/setup-demo"});
        ASSERT_EQ(setup.status, 0) << setup.out;
        ASSERT_TRUE(session.start_ky());
        // The desktop exists once KY has connected: ask until its frame is there.
        ASSERT_TRUE(session.showing("Ky")) << "KY's frame never showed";
        // AutoStart starts "dba /s+"; once the DBA has greeted and KY has taken
        // its log-on, Execute is available.
        ASSERT_TRUE(session.showing(DBA_CLASS)) << "no DBA was started";
        ASSERT_EQ(session.robot({"idle", std::string("@") + DBA_CLASS}).status, 0);
        ASSERT_EQ(session.robot({"idle", "@Ky"}).status, 0);
    }

    std::vector<Child> children(const std::string& window) {
        return parse_children(session.robot({"children", window}).out);
    }

    // KY's pads (its MDI children), topmost first.
    std::vector<Child> pads() {
        auto all = children("@Ky");
        std::vector<Child> out;
        std::copy_if(all.begin(), all.end(), std::back_inserter(out),
                     [](const Child& c) { return c.cls == "Dialog"; });
        return out;
    }

    // The handle of a pad's edit control ("" when it has none).
    std::string edit_of(const std::string& pad) {
        auto all = children(pad);
        for (const auto& c : all)
            if (c.cls == "edit") return c.handle;
        return "";
    }

    // A window's text as the robot reads it, without the line kyrobot ends it with.
    std::string text(const std::string& window) {
        auto r = session.robot({"text", window});
        return r.out.empty() ? r.out : r.out.substr(0, r.out.size() - 1);
    }

    // The published windows of KY's own process of a class (its dialogs and message boxes).
    std::vector<std::string> ky_windows(const std::string& cls) {
        std::vector<std::string> out;
        std::istringstream lines(session.robot({"list"}).out);
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            std::string handle, c;
            long pid = 0;
            if (fields >> handle >> pid >> c && c == cls && pid == session.ky_pid())
                out.push_back(handle);
        }
        return out;
    }

    void type_and_execute(const std::string& query) {
        ASSERT_EQ(session.robot({"type", "@Ky", query}).status, 0);
        ASSERT_EQ(session.robot({"key", "@Ky", "Ctrl+X"}).status, 0);
    }
};

TEST_F(KyDbaSystem, QueryGivesTheTableInANewPad) {
    auto before = pads();
    ASSERT_EQ(before.size(), 1u) << "OpenNew gives one empty pad";
    type_and_execute("SELECT 'Alpha' AS name, 42 AS qty UNION ALL SELECT 'Beta', 7 ORDER BY 2");
    ASSERT_TRUE(DesktopSession::wait_until([&] { return pads().size() == 2; }))
        << "no result pad appeared";
    auto all = pads();
    auto result = std::find_if(all.begin(), all.end(),
                               [&](const Child& c) { return c.handle != before.front().handle; });
    ASSERT_NE(result, all.end());
    EXPECT_EQ(result->text, "UNTITLED");
    // The table arrives in the pad's edit control: header, rule, rows, right-aligned numbers.
    std::string table = text(edit_of(result->handle));
    EXPECT_NE(table.find("name   qty"), std::string::npos) << table;
    EXPECT_NE(table.find("-----  ---"), std::string::npos) << table;
    EXPECT_NE(table.find("Beta     7"), std::string::npos) << table;
    EXPECT_NE(table.find("Alpha   42"), std::string::npos) << table;
    EXPECT_LT(table.find("Beta"), table.find("Alpha")) << table;
    EXPECT_TRUE(ky_windows("#32770").empty()) << "no dialog for a good query";
}

TEST_F(KyDbaSystem, SyntaxErrorSelectsTheTokenAndListsExpectedTokens) {
    std::string edit = edit_of(pads().at(0).handle);
    ASSERT_FALSE(edit.empty());
    type_and_execute("SELECT FROM customers");
    std::vector<std::string> dialogs;
    ASSERT_TRUE(DesktopSession::wait_until([&] {
        dialogs = ky_windows("#32770");
        return !dialogs.empty();
    })) << "no Error dialog";
    std::string dialog = dialogs.front();
    auto parts = children(dialog);
    auto has_text = [&](const std::string& needle) {
        return std::any_of(parts.begin(), parts.end(), [&](const Child& c) {
            return c.text.find(needle) != std::string::npos;
        });
    };
    EXPECT_TRUE(has_text("near \"FROM\": syntax error")) << session.robot({"children", dialog}).out;
    EXPECT_TRUE(has_text("Database Administrator was expecting:"));
    auto list =
        std::find_if(parts.begin(), parts.end(), [](const Child& c) { return c.cls == "listbox"; });
    ASSERT_NE(list, parts.end());
    std::string items = session.robot({"state", list->handle}).out;
    for (const char* token :
         {"item *", "item DISTINCT", "item ALL", "item identifier", "item number", "item string"})
        EXPECT_NE(items.find(token), std::string::npos) << token << " in\n" << items;
    EXPECT_EQ(items.find("item FROM\n"), std::string::npos) << "FROM cannot stand there";

    // The offending word, "FROM" at characters 7 to 11, is selected in the pad.
    auto ok = std::find_if(parts.begin(), parts.end(),
                           [](const Child& c) { return c.cls == "button" && c.text == "OK"; });
    ASSERT_NE(ok, parts.end());
    ASSERT_EQ(session.robot({"click", ok->handle}).status, 0);
    ASSERT_TRUE(DesktopSession::wait_until([&] { return ky_windows("#32770").empty(); }));
    EXPECT_NE(session.robot({"state", edit}).out.find("selection=7,11"), std::string::npos)
        << session.robot({"state", edit}).out;
    EXPECT_EQ(pads().size(), 1u) << "an error makes no pad";
}

TEST_F(KyDbaSystem, RobotTypesWholeLinesAndReadsTheMarksOfAnOpenMenu) {
    std::string edit = edit_of(pads().at(0).handle);
    ASSERT_FALSE(edit.empty());
    ASSERT_EQ(session.robot({"type", "@Ky", "  SELECT 1\n  FROM t"}).status, 0);
    ASSERT_EQ(session.robot({"idle", "@Ky"}).status, 0);
    EXPECT_EQ(text(edit), "  SELECT 1\r\n  FROM t");
    auto refused = session.robot({"type", "@Ky", "bell\a"});
    EXPECT_NE(refused.status, 0) << "a character no key types is refused";
    ASSERT_EQ(session.robot({"idle", "@Ky"}).status, 0);
    EXPECT_EQ(text(edit), "  SELECT 1\r\n  FROM t") << "a refused text types nothing";

    // Nothing selected and an empty clipboard: Cut, Copy, Delete and Paste are greyed.
    ASSERT_EQ(session.robot({"key", "@Ky", "Alt+E"}).status, 0);
    ASSERT_TRUE(session.showing("MenuPopup"));
    std::string state = session.robot({"state", "@MenuPopup"}).out;
    for (const char* line : {"item grayed=1 disabled=0 checked=0 Cut\tShift+Del\n",
                             "item grayed=1 disabled=0 checked=0 Copy\tCtrl+Ins\n",
                             "item grayed=1 disabled=0 checked=0 Paste\tShift+Ins\n",
                             "item grayed=0 disabled=0 checked=0 Select All\n"})
        EXPECT_NE(state.find(line), std::string::npos) << line << " in\n" << state;
    ASSERT_EQ(session.robot({"key", "@Ky", "Esc"}).status, 0);
    ASSERT_EQ(session.robot({"key", "@Ky", "Esc"}).status, 0);
}

TEST_F(KyDbaSystem, DbaKilledMidQueryLeavesKyRunningWithExecuteGreyed) {
    auto dbas = session.pids_of(DBA_CLASS);
    ASSERT_EQ(dbas.size(), 1u);
    type_and_execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000000) "
        "SELECT count(*) FROM n");
    // The DBA answers TamorStatus with 0 while the query runs: kill it then.
    ASSERT_TRUE(DesktopSession::wait_until([&] {
        return session.robot({"send", std::string("@") + DBA_CLASS, DBA_MSG_STATUS, "@Ky"}).out ==
               "0\n";
    })) << "the query never started";
    ASSERT_EQ(::kill(dbas.front(), SIGKILL), 0);
    ASSERT_TRUE(DesktopSession::wait_until([&] {
        return session.robot({"find", DBA_CLASS}).status != 0;
    })) << "the killed DBA's window stayed on the desktop";

    // KY is still there and answers; Execute is greyed: Ctrl+X sends nothing,
    // so no result pad and no message box appear.
    ASSERT_TRUE(session.ky_running());
    ASSERT_EQ(session.robot({"idle", "@Ky"}).status, 0);
    ASSERT_EQ(session.robot({"key", "@Ky", "Ctrl+X"}).status, 0);
    ASSERT_EQ(session.robot({"idle", "@Ky"}).status, 0);
    EXPECT_TRUE(session.ky_running());
    EXPECT_EQ(pads().size(), 1u);
    EXPECT_TRUE(ky_windows("#32770").empty()) << session.robot({"list"}).out;
}

}  // namespace
