/*
 * Tests the text form of query results. RunEncoder packs runs of spaces as an escape byte and a
 * count. TableWriter lays results out as padded columns under a header and a dash rule, cuts and
 * cleans long or unusual values, and turns text into CP1252. Each case writes into a RecText
 * record of a fresh response file through text_record and compares the record's bytes.
 */
#include "core/table_writer.h"

#include <gtest/gtest.h>

#include "core/run_encoder.h"
#include "dba/support/exchange_files.h"

namespace {

using Kind = dba::CellView::Kind;

// Takes a function that fills the open text record; answers the record's data.
template <typename Fill>
std::string text_record(Fill fill) {
    // The writer lives in an inner block so the response is committed and closed before it is read
    // back. A missing RecText yields a marker that no expectation matches.
    dba_test::TempDir dir;
    {
        dba::ResponseWriter out(dir.file("resp"));
        fill(out, dir.path());
        EXPECT_TRUE(out.commit()) << out.error();
    }
    auto response = dba_test::parse_response(dba_test::read_file(dir.file("resp")));
    const dba_test::Record* text = response.find(RecText);
    return text ? text->data : "(no RecText)";
}

TEST(RunEncoder, EncodesRunsAsEscapeAndCount) {
    struct Case {
        // Up to three spaces stay literal; four or more become ESC plus a little-endian 16-bit
        // count. So 300 = 0x012C gives 2C 01, and 65536 exceeds 65535, so it splits into a run of
        // 65535 and a run of 1.
        std::size_t spaces;
        std::string bytes;
    } cases[] = {
        {0, "ab"},
        {1, "a b"},
        {3, "a   b"},
        {4, std::string("a\x1B\x04\x00"
                        "b",
                        5)},
        {300, std::string("a\x1B\x2C\x01"
                          "b",
                          5)},
        {65535, std::string("a\x1B\xFF\xFF"
                            "b",
                            5)},
        {65536, std::string("a\x1B\xFF\xFF\x1B\x01\x00"
                            "b",
                            8)},
    };
    for (const auto& c : cases) {
        std::string data = text_record([&](dba::ResponseWriter& out, const std::string&) {
            out.open_record(RecText);
            dba::RunEncoder encoder(out);
            encoder.write("a");
            encoder.spaces(c.spaces);
            encoder.write("b");
            encoder.finish();
            out.close_record();
        });
        // The record ends in a single NUL byte after the encoded text.
        EXPECT_EQ(data, c.bytes + std::string(1, '\0')) << c.spaces;
    }
    std::string trailing = text_record([&](dba::ResponseWriter& out, const std::string&) {
        out.open_record(RecText);
        dba::RunEncoder encoder(out);
        encoder.write("x     ");
        // The five trailing spaces come out as a run at finish, before the record closes.
        encoder.finish();
        out.close_record();
    });
    EXPECT_EQ(trailing, std::string("x\x1B\x05\x00\x00", 5));
}

TEST(TableWriter, LaysOutColumnsNamesRuleAndRows) {
    std::string data = text_record([](dba::ResponseWriter& out, const std::string& dir) {
        dba::TableWriter table(out, dir);
        table.begin_result({"id", "name", "price"});
        std::vector<dba::CellView> row1 = {
            {Kind::Number, "7"}, {Kind::Text, "Claw hammer"}, {Kind::Number, "14.95"}};
        std::vector<dba::CellView> row2 = {
            {Kind::Number, "12"}, {Kind::Text, "Caf\xC3\xA9"}, {Kind::Null, ""}};
        table.add_row(row1);
        table.add_row(row2);
        table.end_result();
        table.begin_result({"n"});
        std::vector<dba::CellView> row3 = {{Kind::Number, "2"}};
        table.add_row(row3);
        table.end_result();
        table.finish();
    });
    // Numbers are right-aligned, text left-aligned, with two spaces between columns and CR LF line
    // ends. An empty line separates the two results. After Café, padding to the 11-wide name
    // column gives 7 spaces, plus 2 between columns. NULL right-aligned in the 5-wide price column
    // adds 1, for 10 in all.
    EXPECT_EQ(dba_test::decode_text(data),
              "id  name         price\r\n"
              "--  -----------  -----\r\n"
              " 7  Claw hammer  14.95\r\n"
              "12  Caf\xE9          NULL\r\n"
              "\r\n"
              "n\r\n"
              "-\r\n"
              "2\r\n");
    EXPECT_EQ(data.back(), '\0');
    // Ten spaces after the name travel as one run.
    EXPECT_NE(data.find(std::string("Caf\xE9\x1B\x0A\x00NULL", 9)), std::string::npos);
}

TEST(TableWriter, CutsLongValuesAndCleansThem) {
    struct Case {
        std::string utf8, shown;
    } cases[] = {
        {std::string(40, 'a'), std::string(40, 'a')},
        {std::string(41, 'a'), std::string(37, 'a') + "..."},
        {std::string(100000, 'b'), std::string(37, 'b') + "..."},
        {"line\r\none\ttab", "line  one tab"},
        {"esc\x1B"
         "nul",
         "esc?nul"},
        {"\xE6\x97\xA5 \xE2\x82\xAC", "? \x80"},
    };
    // Values of up to 40 characters stay whole; longer ones become their first 37 characters and
    // three dots, still 40. CR and LF each become a space, a tab one space, and ESC or a character
    // outside CP1252 a question mark. The euro sign becomes its CP1252 byte.
    for (const auto& c : cases)
        EXPECT_EQ(dba::TableWriter::display_text(c.utf8), c.shown);
}

TEST(TableWriter, AnEmptyResultStillShowsItsColumns) {
    std::string data = text_record([](dba::ResponseWriter& out, const std::string& dir) {
        dba::TableWriter table(out, dir);
        table.begin_result({"company", "city"});
        table.end_result();
        table.finish();
    });
    // With no rows the widths come from the names alone, and the rule is still written.
    EXPECT_EQ(dba_test::decode_text(data), "company  city\r\n-------  ----\r\n");
}

}  // namespace
