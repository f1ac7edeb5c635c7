// The viewer's parts that need no window: the request text WinHelp sends,
// the askers of open help files, the layout of a topic and its pages, and
// the default printer's setting.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "default_printer.h"
#include "help_request.h"
#include "help_session.h"
#include "topic_layout.h"
#include "topic_pages.h"

namespace {

using winhelp::HelpRequest;

TEST(HelpRequestText, ReadsWellFormedAndRefusesTheRest) {
    struct Case {
        const char* text;
        bool ok;
        unsigned command;
        std::uint32_t data;
        const char* file;
        const char* key;
    } const cases[] = {
        {"0003 00000000\tC:\\KY\\KY.HLP\t", true, 3, 0, "C:\\KY\\KY.HLP", ""},
        {"0101 00000000\tKY.HLP\tkeyboard", true, 0x101, 0, "KY.HLP", "keyboard"},
        {"0001 0000002A\tKY.HLP\t", true, 1, 42, "KY.HLP", ""},
        {"0105 00000000\tKY.HLP\tkey words", true, 0x105, 0, "KY.HLP", "key words"},
        {"0003 00000000\t\t", false, 0, 0, "", ""},            // no file
        {"0003 00000000\tKY.HLP", false, 0, 0, "", ""},        // no key field
        {"0003\tKY.HLP\t", false, 0, 0, "", ""},               // no data
        {"10003 00000000\tKY.HLP\t", false, 0, 0, "", ""},     // command too wide
        {"00G3 00000000\tKY.HLP\t", false, 0, 0, "", ""},      // not hex
        {"0003 00000000\tKY.HLP\ta\tb", false, 0, 0, "", ""},  // a tab in the key
        {"", false, 0, 0, "", ""},
    };
    for (const Case& c : cases) {
        auto r = winhelp::parse_request(c.text);
        ASSERT_EQ(r.has_value(), c.ok) << c.text;
        if (!r) continue;
        EXPECT_EQ(r->command, c.command) << c.text;
        EXPECT_EQ(r->data, c.data) << c.text;
        EXPECT_EQ(r->file, c.file) << c.text;
        EXPECT_EQ(r->key, c.key) << c.text;
    }
}

std::shared_ptr<const help::HelpFile> tiny_file() {
    help::Document d;
    d.contents = "index";
    help::Topic t;
    t.context = "index";
    t.title = "Index";
    d.topics.push_back(t);
    return std::make_shared<const help::HelpFile>(d);
}

TEST(HelpSession, FilesCloseWhenTheirLastLivingAskerQuits) {
    winhelp::HelpSession s;
    std::set<unsigned> alive{0x101, 0x102, 0x103};
    auto is_alive = [&](unsigned w) { return alive.count(w) != 0; };
    auto& ky = s.open("C:\\KY\\KY.HLP", tiny_file());
    s.add_asker(ky, 0x101);
    s.add_asker(ky, 0x102);
    s.add_asker(ky, 0x101);  // asking again counts once
    auto& other = s.open("C:\\KY\\WINHELP.HLP", tiny_file());
    s.add_asker(other, 0x101);
    auto& user = s.open("C:\\MINE.HLP", tiny_file());
    user.opened_by_user = true;

    // One of two askers quits: KY.HLP stays; 0x101 was WINHELP.HLP's only asker.
    EXPECT_EQ(s.quit(0x101, is_alive), std::vector<std::string>{"C:\\KY\\WINHELP.HLP"});
    ASSERT_NE(s.find("c:\\ky\\ky.hlp"), nullptr);  // names without regard to case
    // A window that quits without having asked changes nothing.
    EXPECT_TRUE(s.quit(0x103, is_alive).empty());
    // The other asker died: any quit now closes KY.HLP; the user's own file stays.
    alive.erase(0x102);
    EXPECT_EQ(s.quit(0x103, is_alive), std::vector<std::string>{"C:\\KY\\KY.HLP"});
    ASSERT_EQ(s.files().size(), 1u);
    EXPECT_EQ(s.files()[0].name, "C:\\MINE.HLP");
}

// Every character 6 pixels wide, 20 for headings; lines 10 and 16 high.
class FixedMeasure : public winhelp::TextMeasure {
public:
    int width(std::string_view text, const winhelp::TextStyle& style) override {
        return static_cast<int>(text.size()) * (style.heading ? 20 : 6);
    }
    int line_height(const winhelp::TextStyle& style) override { return style.heading ? 16 : 10; }
};

help::Span text(const char* s) {
    help::Span span;
    span.text = s;
    return span;
}

help::Span hot(const char* s, help::SpanKind kind, const char* target) {
    help::Span span = text(s);
    span.kind = kind;
    span.target = target;
    return span;
}

TEST(TopicLayout, WrapsWordsAndKeepsHotSpotsWhole) {
    help::Topic t;
    t.title = "T";
    help::Block p;
    p.spans = {text("aaaa bbbb "), hot("cc dd", help::SpanKind::Jump, "keys"), text(" eeee."),
               hot("term", help::SpanKind::Popup, "pad")};
    t.blocks.push_back(p);
    FixedMeasure m;
    // 8 px margins: lines hold (100 - 16) / 6 = 14 characters.
    winhelp::Layout l = winhelp::lay_out(t, 100, m, false);
    std::vector<std::string> lines;
    int y = -1;
    for (const auto& piece : l.pieces) {
        if (piece.y != y) lines.emplace_back();
        y = piece.y;
        lines.back() += piece.text;
        EXPECT_LE(piece.x + static_cast<int>(piece.text.find_last_not_of(' ') + 1) * 6, 100 - 8)
            << piece.text;
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"aaaa bbbb cc ", "dd eeee.term"}));
    ASSERT_EQ(l.hotspots.size(), 2u);
    EXPECT_EQ(l.hotspots[0].target, "keys");
    EXPECT_EQ(l.hotspots[0].pieces.size(), 2u);  // split across two lines, one piece on each
    EXPECT_EQ(l.hotspots[1].kind, help::SpanKind::Popup);
    EXPECT_EQ(l.pieces[static_cast<std::size_t>(l.hotspots[1].pieces[0])].text, "term");
    EXPECT_GE(l.height, 20);
}

TEST(TopicLayout, TitleBulletsAndKeyColumns) {
    help::Topic t;
    t.title = "Keys";
    help::Block bullet;
    bullet.kind = help::BlockKind::Bullet;
    bullet.spans = {text("one")};
    help::Block row;
    row.kind = help::BlockKind::KeyRow;
    row.cells = {{text("F1")}, {text("Help")}};
    t.blocks = {bullet, row};
    FixedMeasure m;
    winhelp::Layout l = winhelp::lay_out(t, 316, m, true);
    ASSERT_EQ(l.pieces.size(), 4u);
    EXPECT_TRUE(l.pieces[0].style.heading);
    EXPECT_EQ(l.pieces[0].text, "Keys");
    ASSERT_EQ(l.bullets.size(), 1u);
    EXPECT_EQ(l.pieces[1].x, winhelp::kMargin + winhelp::kIndent);  // the bullet's text is indented
    EXPECT_EQ(l.bullets[0].y, l.pieces[1].y);
    // The key and its meaning share a row; the meaning starts a column to the right.
    EXPECT_EQ(l.pieces[2].y, l.pieces[3].y);
    EXPECT_EQ(l.pieces[2].x, winhelp::kMargin);
    EXPECT_EQ(l.pieces[3].x, winhelp::kMargin + 100);
    EXPECT_GT(l.pieces[2].y, l.pieces[1].y);
    EXPECT_EQ(winhelp::plain_text(t), "Keys\n* one\nF1\tHelp");
}

// Lines 10 high at the given tops; a page of 30 holds three of them.
winhelp::Layout lines_at(std::initializer_list<std::pair<int, int>> tops_and_heights) {
    winhelp::Layout l;
    for (auto [y, h] : tops_and_heights)
        l.pieces.push_back(winhelp::Piece{0, y, 5, h, "w", {}, -1});
    return l;
}

TEST(TopicPages, ALineThatWouldCrossTheBottomStartsTheNextPage) {
    const struct {
        const char* what;
        winhelp::Layout layout;
        std::vector<int> tops;
    } cases[] = {
        {"nothing", lines_at({}), {0}},
        {"exactly one page", lines_at({{0, 10}, {10, 10}, {20, 10}}), {0}},
        {"the fourth line", lines_at({{0, 10}, {10, 10}, {20, 10}, {30, 10}}), {0, 30}},
        {"a line across the bottom", lines_at({{0, 10}, {12, 10}, {25, 10}, {35, 10}}), {0, 25}},
        {"two pieces of one line", lines_at({{0, 10}, {20, 10}, {20, 12}, {40, 10}}), {0, 20}},
        // A row of keys: the second column's pieces come after the first's lower lines.
        {"columns", lines_at({{0, 10}, {10, 10}, {20, 10}, {30, 10}, {0, 10}, {10, 10}}), {0, 30}},
        {"a line taller than a page", lines_at({{0, 10}, {10, 50}, {60, 10}}), {0, 10, 60}},
    };
    for (const auto& c : cases) {
        const std::vector<int> tops = winhelp::page_tops(c.layout, 30);
        EXPECT_EQ(tops, c.tops) << c.what;
        // Every line is drawn on the page that begins at or above it, within the page.
        for (const winhelp::Piece& p : c.layout.pieces) {
            const int top = tops[static_cast<std::size_t>(winhelp::page_of(tops, p.y))];
            EXPECT_GE(p.y, top) << c.what;
            if (p.height <= 30) {
                EXPECT_LE(p.y + p.height - top, 30) << c.what << " at " << p.y;
            }
        }
    }
}

TEST(DefaultPrinter, SplitsDeviceDriverAndPort) {
    const struct {
        const char* setting;
        const char* device;  // null: no printer
        const char* driver;
        const char* port;
    } cases[] = {
        {"Test Printer,TEST,/tmp/log", "Test Printer", "TEST", "/tmp/log"},
        {" PDF Writer , PDF , C:\\OUT\\ ", "PDF Writer", "PDF", "C:\\OUT\\"},
        {"Printer,DRV,LPT1:,extra", "Printer", "DRV", "LPT1:,extra"},
        {"", nullptr, nullptr, nullptr},
        {"Printer,DRV", nullptr, nullptr, nullptr},
        {"Printer,,LPT1:", nullptr, nullptr, nullptr},
        {",DRV,LPT1:", nullptr, nullptr, nullptr},
        {"Printer,DRV, ", nullptr, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        const auto name = winhelp::parse_printer(c.setting);
        if (!c.device) {
            EXPECT_FALSE(name) << c.setting;
            continue;
        }
        ASSERT_TRUE(name) << c.setting;
        EXPECT_EQ(name->device, c.device);
        EXPECT_EQ(name->driver, c.driver);
        EXPECT_EQ(name->port, c.port);
    }
}

}  // namespace
