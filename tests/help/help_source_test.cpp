// Help sources read into documents, and the errors of bad sources.
#include <gtest/gtest.h>

#include <string>

#include "help_render.h"
#include "help_source.h"

namespace {

using help_test::render;

const char kHead[] = "@topic index\n@title Index\n@contents\n";

help::SourceResult read(const std::string& body) {
    return help::read_help_source(kHead + body);
}

// Each error is formatted as hc prints it, under the name T.HLS, one per line.
std::string errors_of(const help::SourceResult& r) {
    std::string out;
    for (const auto& e : r.errors)
        out += help::format_error("T.HLS", e) + "\n";
    return out;
}

TEST(HelpSource, BlocksAndSpans) {
    struct Case {
        const char* source;  // the body of the contents topic
        const char* blocks;
    } const cases[] = {
        {"one\ntwo\n\nthree\n", "P:one two\nP:three"},
        {"  indented   \n\tand tabbed\n", "P:indented and tabbed"},
        {"== Heading\ntext\n", "H:Heading\nP:text"},
        {"a **bold** b //it// c\n", "P:a *bold* b /it/ c"},
        {"**bold //both// bold**\n",
         "P:*bold *"
         "*/both/*"
         "* bold*"},
        {"**across\nlines**\n", "P:*across lines*"},
        {"see [[index|here]] now\n", "P:see {here>index} now"},
        {"a [[?INDEX|term]].\n", "P:a {term?INDEX}."},
        {"[[index|**bold jump**]]\n", "P:{*bold jump*>index}"},
        {"- one\n  more\n- two\nafter\n", "B:one more\nB:two after"},
        {"- item\n\npara\n", "B:item\nP:para"},
        {"| Ctrl+X | Execute |\n| F1 | Help [[index|here]] |\n",
         "K:Ctrl+X | Execute\nK:F1 | Help {here>index}"},
        {"| a \\| b | c |\n", "K:a | b | c"},
        {"\\*\\*not bold\\*\\* \\[[no jump]] a\\b 5\\-3\n", "P:**not bold** [[no jump]] a\\b 5-3"},
        {"\\- not a bullet\n\\@not a directive\n\\== no heading\n",
         "P:- not a bullet @not a directive == no heading"},
        {"# a comment\ntext # not a comment\n", "P:text # not a comment"},
        {"caf\xC3\xA9 \xE2\x80\x94 \xE2\x82\xAC\n", "P:caf\xE9 \x97 \x80"},
    };
    for (const auto& c : cases) {
        auto r = read(c.source);
        ASSERT_TRUE(r.errors.empty()) << c.source << errors_of(r);
        EXPECT_EQ(render(r.document.topics.at(0)), c.blocks) << c.source;
    }
}

TEST(HelpSource, ByteOrderMarkAndCarriageReturns) {
    // The byte order mark is skipped and CR LF endings act as LF.
    auto r = help::read_help_source(
        "\xEF\xBB\xBF@topic i\r\n@title I\r\n@contents\r\none\r\ntwo\r\n\r\n| a | b |\r\n");
    ASSERT_TRUE(r.errors.empty()) << errors_of(r);
    EXPECT_EQ(r.document.topics.at(0).context, "i");
    EXPECT_EQ(render(r.document.topics.at(0)), "P:one two\nK:a | b");
}

TEST(HelpSource, TopicsKeywordsBrowseAndFileTitle) {
    auto r = help::read_help_source(
        "@title My Help\n"
        "@topic index 10\n@title Contents\n@contents\n@keywords zeta; Alpha\n"
        "@topic b\n@title B\n@keywords alpha; beta;; \n@browse main:20\n"
        "@topic a 11\n@title A\n@keywords ALPHA\n@browse main:5\n"
        "@topic c\n@title C\n@browse main:30\n@browse other:1\n");
    ASSERT_EQ(r.errors.size(), 1u) << errors_of(r);  // the second @browse of c
    EXPECT_EQ(r.errors[0].line, 17);
    const help::Document& d = r.document;
    EXPECT_EQ(d.title, "My Help");
    EXPECT_EQ(d.contents, "index");
    ASSERT_EQ(d.topics.size(), 4u);
    EXPECT_EQ(d.topics[0].number, 10u);
    EXPECT_EQ(d.topics[2].number, 11u);
    // The index: sorted without regard to case, first spelling kept, topics in file order.
    ASSERT_EQ(d.keywords.size(), 3u);
    // "Alpha", "alpha" and "ALPHA" merge under the first spelling met. Its topics are listed in
    // file order: index, b, a. The empty items in "beta;; " are dropped.
    EXPECT_EQ(d.keywords[0], (help::KeywordEntry{"Alpha", {"index", "b", "a"}}));
    EXPECT_EQ(d.keywords[1], (help::KeywordEntry{"beta", {"b"}}));
    EXPECT_EQ(d.keywords[2], (help::KeywordEntry{"zeta", {"index"}}));
    // A topic's own keyword list uses the kept spelling too.
    EXPECT_EQ(d.topics[1].keywords, (std::vector<std::string>{"Alpha", "beta"}));
    // Browse order by number, not by place in the file.
    struct Neighbours {
        const char *previous, *next;
    } const want[] = {{"", ""}, {"a", "c"}, {"", "b"}, {"b", ""}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(d.topics[i].previous, want[i].previous) << i;
        EXPECT_EQ(d.topics[i].next, want[i].next) << i;
    }
}

TEST(HelpSource, ErrorsNameTheirLines) {
    struct Case {
        const char* source;  // a whole file
        const char* error;   // the first error, as hc prints it
    } const cases[] = {
        {"text\n@topic i\n@title I\n@contents\n", "T.HLS(1): text before the first @topic"},
        {"@keywords a\n@topic i\n@title I\n@contents\n",
         "T.HLS(1): '@keywords' before the first @topic"},
        {"@topic i\n@title I\n@contents\n@colour red\n", "T.HLS(4): unknown directive '@colour'"},
        {"@topic i\n@title I\n@contents\n\nsee [[foo|it]]\n",
         "T.HLS(5): unknown context 'foo' in a jump"},
        {"@topic i\n@title I\n@contents\none\ntwo [[?bar|it]]\n",
         "T.HLS(5): unknown context 'bar' in a pop-up"},
        {"@topic i\n@title I\n@contents\n**open\nstill\n", "T.HLS(4): '**' is not closed"},
        {"@topic i\n@title I\n@contents\nx //open\n", "T.HLS(4): '//' is not closed"},
        {"@topic i\n@title I\n@contents\n[[i|open\n", "T.HLS(4): '[[' is not closed by ']]'"},
        {"@topic i\n@title I\n@contents\n[[i]]\n", "T.HLS(4): a hot spot needs '[[context|text]]'"},
        {"@topic i\n@title I\n@contents\n[[i|]]\n", "T.HLS(4): a hot spot without text"},
        {"@topic i\n@title I\n@contents\n[[i|a [[i|b]]]]\n",
         "T.HLS(4): a hot spot inside a hot spot"},
        {"@topic i\n@title I\n@contents\n| a | b\n", "T.HLS(4): a key-table row must end with '|'"},
        {"@topic i\n@title I\n@contents\n| a |\n", "T.HLS(4): a key-table row has 2 to 8 cells"},
        {"@topic i\n@title I\n@contents\n@topic I\n@title J\n",
         "T.HLS(4): a second topic named 'I'"},
        {"@topic i 3\n@title I\n@contents\n@topic j 3\n@title J\n",
         "T.HLS(4): a second topic with the number 3"},
        {"@topic i 0\n@title I\n@contents\n",
         "T.HLS(1): the context number must be a whole number from 1"},
        {"@topic i\n@contents\n", "T.HLS(1): the topic 'i' has no @title"},
        {"@topic bad-name\n@title I\n@contents\n",
         "T.HLS(1): 'bad-name' is not a valid context name (letters, digits, '_' and '.')"},
        {"@topic i\n@title I\n", "T.HLS: no contents topic (mark one with @contents)"},
        {"", "T.HLS: no topics"},
        {"@topic i\n@title I\n@contents\n@topic j\n@title J\n@contents\n",
         "T.HLS(4): a second @contents topic"},
        {"@topic i\n@title I\n@contents\n@browse main\n",
         "T.HLS(4): @browse needs 'sequence:number'"},
        {"@topic i\n@title I\n@contents\nbad \xC3\n",
         "T.HLS(4): a character that is not UTF-8 or has no place in the help's character set"},
        {"@topic i\n@title I\n@contents\nno \xE2\x86\x92 here\n",
         "T.HLS(4): a character that is not UTF-8 or has no place in the help's character set"},
        {"@topic i\n@title I\n@contents\nbell \x07\n", "T.HLS(4): a control character"},
        {"@topic i\n@title I\n@contents\n==\n", "T.HLS(4): an empty heading or item"},
    };
    for (const auto& c : cases) {
        auto r = help::read_help_source(c.source);
        // ASSERT, so front() is never called on an empty list.
        ASSERT_FALSE(r.errors.empty()) << c.source;
        EXPECT_EQ(help::format_error("T.HLS", r.errors.front()), c.error) << c.source;
    }
}

TEST(HelpSource, EveryErrorIsReportedNotOnlyTheFirst) {
    auto r = read("[[nowhere|a]]\n\n[[?elsewhere|b]]\n@frobnicate\n");
    EXPECT_EQ(errors_of(r),
              "T.HLS(4): unknown context 'nowhere' in a jump\n"
              "T.HLS(6): unknown context 'elsewhere' in a pop-up\n"
              "T.HLS(7): unknown directive '@frobnicate'\n");
}

}  // namespace
