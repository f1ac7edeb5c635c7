/*
 * Checks read_request against request files built by the test helper. A well-formed request yields
 * its user, an empty password and the text. Each damaged variant, and a missing file, is refused
 * with an error that names the broken rule.
 */
#include <gtest/gtest.h>

#include "core/request.h"
#include "dba/support/exchange_files.h"

namespace {

using dba_test::request_bytes;

TEST(RequestReader, ReadsTheRequestKyWrites) {
    dba_test::TempDir dir;
    const std::string bytes = request_bytes("ADAM", "", "SELECT 1");
    // The size pins the layout the helper produces, so a change in framing fails here before the
    // offset-based cases below.
    ASSERT_EQ(bytes.size(), 47u);
    dba_test::write_file(dir.file("req"), bytes);
    auto read = dba::read_request(dir.file("req"));
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.request.user, "ADAM");
    EXPECT_EQ(read.request.password, "");
    EXPECT_EQ(read.request.text, "SELECT 1");
}

TEST(RequestReader, RefusesEverythingElse) {
    const std::string good = request_bytes("ADAM", "pw", "SELECT 1");
    // Overwrites bytes at an offset in a copy of the good request; the copy keeps its length.
    auto with = [&](std::size_t at, std::string bytes) {
        std::string copy = good;
        copy.replace(at, bytes.size(), bytes);
        return copy;
    };
    // Offsets in good: RecVersion 0, RecUserId 8, RecPassword 19, RecText 28, RecEnd 43.
    struct Case {
        const char* name;
        std::string bytes;
        // A fragment the error must contain, so the exact wording may change around it.
        const char* reason;
    } cases[] = {
        {"empty", "", "ends before RecVersion"},
        {"truncated", good.substr(0, good.size() - 1), "ends before RecEnd"},
        {"cut inside text", good.substr(0, 38), "RecText is truncated"},
        {"version 2", with(6, std::string("\2\0", 2)), "version is not 1"},
        {"foreign first record", with(0, std::string("\2\0", 2)), "record 1 is not RecVersion"},
        {"password before user", with(8, std::string("\x0B\0", 2)), "record 2 is not RecUserId"},
        {"next points back", with(10, std::string("\0\0\0\0", 4)), "does not lead forward"},
        {"next past the end", with(10, std::string("\xFF\0\0\0", 4)), "RecUserId is truncated"},
        {"text without NUL", with(42, "X"), "RecText is not a text"},
        {"NUL inside text", with(36, std::string(1, '\0')), "RecText is not a text"},
        {"bytes after RecEnd", good + "x", "bytes follow RecEnd"},
        {"RecEnd with next", with(45, "\x01"), "RecEnd has a next offset"},
    };
    // One file is rewritten for every case, so each read sees only that case's bytes.
    dba_test::TempDir dir;
    for (const auto& c : cases) {
        dba_test::write_file(dir.file("req"), c.bytes);
        auto read = dba::read_request(dir.file("req"));
        EXPECT_FALSE(read.ok) << c.name;
        EXPECT_NE(read.error.find(c.reason), std::string::npos) << c.name << ": " << read.error;
    }
    // A path never written exercises the open failure.
    auto missing = dba::read_request(dir.file("nothing"));
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.error.find("cannot open"), std::string::npos);
}

}  // namespace
