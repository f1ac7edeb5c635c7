// The help files the build ships, held against the program they describe:
// KY's Help menu finds its topics, and every menu command, shortcut key and
// dialog of KY's resources is described.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "help_file.h"
#include "text_case.h"

namespace {

// A file that can't be opened yields an empty text, which makes the later searches fail.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Throws the reader's own message, so a bad shipped file fails the test with its reason.
help::HelpFile open(const std::string& path) {
    std::string error;
    auto file = help::HelpFile::open(path, error);
    if (!file) throw std::runtime_error(error);
    return std::move(*file);
}

std::string text_of(const std::vector<help::Span>& spans) {
    std::string out;
    for (const auto& s : spans)
        out += s.text;
    return out;
}

// The title, then one line per block: spans run together and each key-table cell ends with a tab.
// Whole-topic searches for a caption or "(key)" work on this text.
std::string text_of(const help::Topic& topic) {
    std::string out = topic.title + "\n";
    for (const auto& b : topic.blocks) {
        out += text_of(b.spans);
        for (const auto& c : b.cells)
            out += text_of(c) + "\t";
        out += "\n";
    }
    return out;
}

// The first cells of a topic's key-table rows.
std::set<std::string> first_cells(const help::Topic& topic) {
    std::set<std::string> out;
    for (const auto& b : topic.blocks)
        if (b.kind == help::BlockKind::KeyRow) out.insert(text_of(b.cells.front()));
    return out;
}

// The matches point into `text`, so the string must outlive them; each caller keeps it in a local
// variable for that reason.
std::vector<std::smatch> all(const std::string& text, const std::regex& re) {
    return {std::sregex_iterator(text.begin(), text.end(), re), std::sregex_iterator()};
}

const std::string kRc = KY_SOURCE_DIR "/ky/res/ky.rc";

TEST(ShippedHelp, KyHelpMenuFindsOneTopicPerKeyword) {
    auto file = open(KY_BINARY_DIR "/ky/KY.HLP");
    const std::string commands = slurp(KY_SOURCE_DIR "/ky/shell/frame_command.cpp");
    // Exactly three keyword lookups in the frame's commands are expected.
    auto keys = all(commands, std::regex(R"(HELP_KEY,\s*"([^"]+)\")"));
    ASSERT_EQ(keys.size(), 3u);
    for (const auto& m : keys) {
        const help::KeywordEntry* entry = file.keyword(m[1].str());
        ASSERT_NE(entry, nullptr) << m[1];
        // Each keyword names one topic, whose context equals the keyword without regard to case.
        EXPECT_EQ(entry->topics.size(), 1u) << m[1];  // the viewer goes straight to it
        EXPECT_EQ(help::compare_without_case(entry->topics[0], m[1].str()), 0) << m[1];
    }
    EXPECT_EQ(file.contents().title, "KY Help Index");
}

TEST(ShippedHelp, EveryMenuCommandAndItsKeyIsDescribed) {
    auto file = open(KY_BINARY_DIR "/ky/KY.HLP");
    const help::Topic& commands = *file.topic("commands");
    const std::string topic = text_of(commands);
    std::set<std::string> bold;  // the commands' names stand in bold at the start of their rows
    for (const auto& b : commands.blocks)
        if (b.kind == help::BlockKind::KeyRow && !b.cells[0].empty() && b.cells[0][0].bold)
            bold.insert(b.cells[0][0].text);
    const std::string rc = slurp(kRc);
    auto items = all(rc, std::regex(R"(MENUITEM\s+"([^"]+)\")"));
    ASSERT_GT(items.size(), 30u);
    for (const auto& m : items) {
        // The "&" marks are removed, and the text is split at a literal backslash-t, two
        // characters in the .rc file. For example, "&Save\tCtrl+S" gives the command "Save" and
        // the key "Ctrl+S", and the topic must then contain "(Ctrl+S)".
        std::string text = std::regex_replace(m[1].str(), std::regex("&"), "");
        std::string key;
        if (auto tab = text.find("\\t"); tab != std::string::npos) {
            key = text.substr(tab + 2);
            text.resize(tab);
        }
        EXPECT_TRUE(bold.count(text)) << text;
        if (!key.empty()) {
            EXPECT_NE(topic.find("(" + key + ")"), std::string::npos) << key;
        }
    }
}

TEST(ShippedHelp, EveryShortcutKeyIsInTheKeyboardTopic) {
    auto file = open(KY_BINARY_DIR "/ky/KY.HLP");
    const auto rows = first_cells(*file.topic("keyboard"));
    const std::string rc = slurp(kRc);
    // The table runs from ACCELERATORS to the first END after it.
    const std::size_t begin = rc.find("ACCELERATORS");
    const std::string table = rc.substr(begin, rc.find("END", begin) - begin);
    const std::map<std::string, std::string> names = {
        {"VK_BACK", "BkSp"}, {"VK_DELETE", "Del"}, {"VK_INSERT", "Ins"}, {"VK_F1", "F1"},
        {"VK_F3", "F3"},     {"VK_F4", "F4"},      {"VK_F5", "F5"}};
    int seen = 0;
    // Each entry line starts with either a quoted "^" and a letter (group 2, meaning Ctrl+letter)
    // or a VK_ name (group 1).
    for (const auto& m : all(table, std::regex(R"re(\n\s*("\^(\w)"|VK_\w+),[^\n]*)re"))) {
        std::string line = m[0].str(), name;
        if (m[2].matched) {
            name = "Ctrl+" + m[2].str();
        } else {
            // A VK_ name missing from the map stops the test, so the map must grow with the table.
            ASSERT_TRUE(names.count(m[1].str())) << m[1];
            name = names.at(m[1].str());
            // Shift is added first, then Ctrl, then Alt, so SHIFT and CONTROL on VK_F4 give
            // "Ctrl+Shift+F4".
            if (line.find("SHIFT") != std::string::npos) name = "Shift+" + name;
            if (line.find("CONTROL") != std::string::npos) name = "Ctrl+" + name;
            if (line.find("ALT") != std::string::npos) name = "Alt+" + name;
        }
        EXPECT_TRUE(rows.count(name)) << name;
        ++seen;
    }
    // The table must have exactly nine entries, so one the regex failed to match would show up
    // here.
    EXPECT_EQ(seen, 9);
}

TEST(ShippedHelp, EveryDialogHasATopic) {
    auto file = open(KY_BINARY_DIR "/ky/KY.HLP");
    const std::string rc = slurp(kRc);
    auto captions = all(rc, std::regex(R"(CAPTION\s+"([^"]+)\")"));
    // Each of the nine dialog captions must appear in some topic whose context starts with "dlg_".
    ASSERT_EQ(captions.size(), 9u);
    for (const auto& m : captions) {
        bool found = false;
        for (const auto& t : file.topics())
            if (t.context.starts_with("dlg_") && text_of(t).find(m[1].str()) != std::string::npos)
                found = true;
        EXPECT_TRUE(found) << m[1];
    }
}

// Every topic can be reached from the contents: by jumps, pop-ups or browsing.
TEST(ShippedHelp, NoTopicIsOutOfReach) {
    for (const char* path : {KY_BINARY_DIR "/ky/KY.HLP", KY_BINARY_DIR "/winhelp/WINHELP.HLP"}) {
        auto file = open(path);
        std::set<std::string> seen;
        // Depth-first over a stack of topics, starting at the contents and following next,
        // previous and every span's target, in paragraphs and in key-table cells alike.
        std::vector<const help::Topic*> todo{&file.contents()};
        auto reach = [&](const std::string& context) {
            const help::Topic* t = file.topic(context);
            // A topic is pushed only when the lookup finds it and its own context is new. Links
            // that differ only in case therefore lead to one visit.
            if (t && seen.insert(t->context).second) todo.push_back(t);
        };
        // The contents is marked before the loop so that a link back to it doesn't push it again.
        seen.insert(file.contents().context);
        while (!todo.empty()) {
            const help::Topic* t = todo.back();
            todo.pop_back();
            reach(t->next);
            reach(t->previous);
            for (const auto& b : t->blocks) {
                for (const auto& s : b.spans)
                    reach(s.target);
                for (const auto& c : b.cells)
                    for (const auto& s : c)
                        reach(s.target);
            }
        }
        // Any topic never visited is out of reach from the contents.
        for (const auto& t : file.topics())
            EXPECT_TRUE(seen.count(t.context)) << path << " " << t.context;
    }
}

TEST(ShippedHelp, HelpOnHelpBesideKyAndTheViewer) {
    // The WINHELP.HLP beside KY must be the same bytes as the viewer's own.
    const std::string ky = slurp(KY_BINARY_DIR "/ky/WINHELP.HLP");
    EXPECT_EQ(ky, slurp(KY_BINARY_DIR "/winhelp/WINHELP.HLP"));
    auto file = open(KY_BINARY_DIR "/ky/WINHELP.HLP");
    EXPECT_EQ(file.contents().title, "How to Use Help");
    ASSERT_FALSE(file.keywords_with_prefix("key").empty());
}

}  // namespace
