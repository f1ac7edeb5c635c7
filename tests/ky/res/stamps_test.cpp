// KY's three build stamps: found by type name and resource name through the
// name table, each one line ended by CR LF and then zero bytes.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "platform/kernel/module/module_registry.h"

namespace {

// One stamp to check: its resource name, its type given both as a name and as a number, and a
// regular expression that the whole text before CR LF must match.
struct StampCase {
    const char* name;
    const char* type_name;
    std::uint16_t type_number;
    const char* pattern;  // the line before its CR LF
};

// Each test loops over all three entries. The version pattern ends in a space, so that line must
// keep a trailing blank before its CR.
const StampCase kStamps[] = {
    {"KyDateStamp", "TEXT_DATE_STAMP", 28679,
     "(January|February|March|April|May|June|July|August|September|October|November|December)"
     " [1-9][0-9]?, [0-9]{4}"},
    {"KyTimeStamp", "TEXT_TIME_STAMP", 28680, "(0[1-9]|1[0-2]):[0-5][0-9]:[0-5][0-9] (AM|PM)"},
    {"KyVersion", "TEXT_VERSION", 28681, "Version 1\\.0 \\(Standard\\) "},
};

// Looks the module up on every call and throws instead of dereferencing null, so a missing
// registration fails the test with a message.
const kernel::Module& ky() {
    const kernel::Module* m = kernel::find_module("KY");
    if (m == nullptr) throw std::runtime_error("module KY is not registered");
    return *m;
}

TEST(KyStamps, FoundByNameAndByNumberAlike) {
    for (const auto& s : kStamps) {
        SCOPED_TRACE(s.name);
        const auto* by_name = ky().find(kernel::ResourceId(std::string_view(s.type_name)),
                                        kernel::ResourceId(std::string_view(s.name)));
        // The numeric lookup pairs each type number with resource number 1. Equal pointers show
        // that the name pair and the number pair reach the same entry.
        const auto* by_number =
            ky().find(kernel::ResourceId(s.type_number), kernel::ResourceId(std::uint16_t{1}));
        ASSERT_NE(by_name, nullptr);
        EXPECT_EQ(by_name, by_number);
        // "#28679" is the number written as a name.
        EXPECT_EQ(
            ky().find(kernel::ResourceId(std::string_view("#" + std::to_string(s.type_number))),
                      kernel::ResourceId(std::string_view(s.name))),
            by_number);
    }
}

TEST(KyStamps, OneLineEndedByCarriageReturnLineFeedThenZeros) {
    for (const auto& s : kStamps) {
        SCOPED_TRACE(s.name);
        const auto* r = ky().find(kernel::ResourceId(std::string_view(s.type_name)),
                                  kernel::ResourceId(std::string_view(s.name)));
        ASSERT_NE(r, nullptr);
        const std::string bytes(reinterpret_cast<const char*>(r->data.data()), r->data.size());
        // Only the first LF counts. For a time stamp such as "07:30:15 PM\r\n\0\0", lf is 12, the
        // CR is at 11, and the line is the first 11 bytes.
        const auto lf = bytes.find('\n');
        ASSERT_NE(lf, std::string::npos);
        // Keeps bytes[lf - 1] from reading before the start when the data begins with LF.
        ASSERT_GE(lf, 1u);
        EXPECT_EQ(bytes[lf - 1], '\r');
        const std::string line = bytes.substr(0, lf - 1);
        EXPECT_TRUE(std::regex_match(line, std::regex(s.pattern))) << line;
        EXPECT_LE(lf, 33u);  // the line and its CR fit the 34-byte fields with their terminator
        const std::string rest = bytes.substr(lf + 1);
        // At least one zero byte must follow the LF, so data that ends right after the LF fails.
        EXPECT_FALSE(rest.empty());
        EXPECT_EQ(rest, std::string(rest.size(), '\0'));
    }
}

// Pairs a real type with another stamp's name, then an unknown type with a real name. A hit needs
// both ids to match, not just one.
TEST(KyStamps, UnknownNamesAreNotFound) {
    EXPECT_EQ(ky().find(kernel::ResourceId(std::string_view("TEXT_DATE_STAMP")),
                        kernel::ResourceId(std::string_view("KyTimeStamp"))),
              nullptr);
    EXPECT_EQ(ky().find(kernel::ResourceId(std::string_view("TEXT_NO_STAMP")),
                        kernel::ResourceId(std::string_view("KyDateStamp"))),
              nullptr);
}

}  // namespace
