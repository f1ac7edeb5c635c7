// The desktop's clipboard file: what one writer puts there, another reads
// once; a damaged file is no news and harms nothing.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/desktop/clipboard_file.h"

namespace {

// Each test gets a fresh folder from mkdtemp under /tmp, so one test never sees the clipboard file
// of another. TearDown removes the folder and ignores any error it reports.
class ClipboardFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char base[] = "/tmp/kyclipfile-XXXXXX";
        ASSERT_NE(::mkdtemp(base), nullptr);
        folder_ = base;
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    // Writes raw bytes straight into the file that ClipboardFile uses, without going through a
    // writer, so a test can plant damaged contents.
    void put(const std::string& bytes) {
        std::ofstream(folder_ + "/clipboard", std::ios::binary) << bytes;
    }
    std::string folder_;
};

TEST_F(ClipboardFileTest, WrittenByOneReadOnceByAnother) {
    desktop::ClipboardFile writer(folder_), reader(folder_);
    // Before any write there is no file, and the reader reports nothing.
    EXPECT_FALSE(reader.read_if_newer().has_value()) << "no file yet";
    const desktop::ClipboardFile::Contents contents{{1, "select 1\r\n"},
                                                    {2, std::string("\0\1", 2)}};
    ASSERT_TRUE(writer.write(contents));
    // A writer does not count its own write as news; only another object over the same folder
    // reads it.
    EXPECT_FALSE(writer.read_if_newer().has_value()) << "its own contents are no news";
    EXPECT_EQ(reader.read_if_newer(), contents);
    EXPECT_FALSE(reader.read_if_newer().has_value()) << "read once";
    // Writing empty contents is still news: the other side reads back an empty Contents rather
    // than nothing.
    ASSERT_TRUE(reader.write({}));  // emptied
    EXPECT_EQ(writer.read_if_newer(), desktop::ClipboardFile::Contents{});
    // Only the owner may read and write the file (0600), with no group or other bits.
    EXPECT_EQ(
        std::filesystem::status(folder_ + "/clipboard").permissions() & std::filesystem::perms::all,
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(ClipboardFileTest, DamagedFilesAreNoNews) {
    const char* damaged[] = {
        "",
        "garbage",
        "KYCLIP \n",
        "KYCLIP 7",
        "KYCLIP 7\n1 100\nshort",
        "KYCLIP 7\nx 1\na",
        "KYCLIP 7\n0 1\na",
        "KYCLIP 7\n70000 1\na",
        "KYCLIP 99999999999999999999999\n",
    };
    // One reader is kept across the rejected read and the good write, which shows that a bad file
    // leaves nothing behind that blocks the next valid one.
    for (const char* bytes : damaged) {
        put(bytes);
        desktop::ClipboardFile reader(folder_);
        EXPECT_FALSE(reader.read_if_newer().has_value()) << bytes;
        // A writer replaces it whole.
        ASSERT_TRUE(desktop::ClipboardFile(folder_).write({{1, "ok"}}));
        EXPECT_EQ(reader.read_if_newer(), (desktop::ClipboardFile::Contents{{1, "ok"}})) << bytes;
    }
}

}  // namespace
