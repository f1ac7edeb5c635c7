/*
 * Checks that RowSpool returns exactly what was appended in each of four cases. The bytes may stay
 * in memory, or move to a file once past a memory limit, including when the given folder does not
 * exist. Each case reads the first byte with get and the rest with read, then checks that both
 * report the end.
 */
#include "core/row_spool.h"

#include <gtest/gtest.h>

#include <string>

#include "dba/support/exchange_files.h"

namespace {

TEST(RowSpool, ReadsBackWhatWasWrittenInMemoryOrOnAFile) {
    dba_test::TempDir dir;
    std::string rows;
    for (int i = 0; i < 20000; ++i)
        rows += "row " + std::to_string(i) + '\n';  // some 200 KB
    struct Case {
        const char* what;
        std::string folder;
        // How many bytes the spool may keep in memory; 0 sends even the first bytes to a file.
        std::size_t memory_limit;
        bool on_file;
    } const cases[] = {
        {"in memory", dir.path(), dba::RowSpool::kMemoryLimit, false},
        {"on a file from the first bytes", dir.path(), 0, true},
        {"on a file past a small start", dir.path(), 1000, true},
        {"on a file elsewhere when the folder is gone", dir.file("gone"), 1000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dba::RowSpool spool(c.folder, c.memory_limit);
        // 777-byte slices do not divide 1000, so one append straddles the limit.
        for (std::size_t at = 0; at < rows.size(); at += 777)
            ASSERT_TRUE(spool.append(std::string_view(rows).substr(at, 777))) << spool.error();
        EXPECT_EQ(spool.on_file(), c.on_file);
        ASSERT_TRUE(spool.rewind()) << spool.error();
        std::string back;
        back.push_back(static_cast<char>(spool.get()));
        std::string rest(rows.size() - 1, '\0');
        ASSERT_TRUE(spool.read(rest.data(), rest.size()));
        back += rest;
        EXPECT_EQ(back, rows);
        // Past the end get answers -1 and read fails, yet error stays empty, because reaching the
        // end is not an error.
        EXPECT_EQ(spool.get(), -1);
        char more = 0;
        EXPECT_FALSE(spool.read(&more, 1));
        EXPECT_EQ(spool.error(), "");
    }
}

}  // namespace
