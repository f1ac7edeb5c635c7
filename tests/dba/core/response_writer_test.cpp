/*
 * Tests ResponseWriter, which builds a response file from typed records and makes it appear only
 * on commit. A streamed record of 200000 bytes must come back byte for byte, with owner-only
 * permissions. A disk that fills at various offsets must leave neither the response nor any other
 * entry in the folder. Reset must discard what was written before. disk_of injects the write
 * primitive, so a full disk needs no real device.
 */
#include "core/response_writer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "dba/support/exchange_files.h"

namespace {

// Takes a byte limit; answers a write primitive that behaves like a disk that
// is full beyond that offset.
dba::PwriteFn disk_of(off_t limit) {
    // A write that starts at or past the limit fails with ENOSPC; one that starts before it is cut
    // to the room left. With a limit of 100 and 5000 bytes at offset 0, 100 bytes are written, and
    // the next call at offset 100 fails.
    return [limit](int fd, const void* data, std::size_t size, off_t offset) -> ssize_t {
        if (offset >= limit) {
            errno = ENOSPC;
            return -1;
        }
        std::size_t room = static_cast<std::size_t>(limit - offset);
        return ::pwrite(fd, data, size < room ? size : room, offset);
    };
}

// Counts directory entries, to show that nothing besides the committed response is left in the
// folder.
std::size_t entries(const std::string& dir) {
    std::size_t n = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir))
        ++n;
    return n;
}

TEST(ResponseWriter, WritesACompleteChainWithAStreamedRecord) {
    dba_test::TempDir dir;
    const std::string big(200000, 'x');  // passes the writer's buffer several times
    {
        dba::ResponseWriter out(dir.file("resp"));
        out.open_record(RecText);
        for (std::size_t i = 0; i < big.size(); i += 1000)
            out.append_data(big.data() + i, 1000);
        out.close_record();
        out.add_dwords(RecElapsed, {42});
        EXPECT_FALSE(dba_test::file_exists(dir.file("resp")));  // nothing before commit
        ASSERT_TRUE(out.commit()) << out.error();
    }
    auto response = dba_test::parse_response(dba_test::read_file(dir.file("resp")));
    ASSERT_EQ(response.records.size(), 4u);
    EXPECT_EQ(response.records[1].type, RecText);
    EXPECT_EQ(response.records[1].data, big);
    EXPECT_EQ(response.word(RecElapsed, 0, 4), 42u);
    EXPECT_EQ(::access(dir.file("resp").c_str(), F_OK), 0);
    struct stat info {};
    ::stat(dir.file("resp").c_str(), &info);
    // The committed file may be read and written only by its owner.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The response is the only entry, so no working file remains after commit.
    EXPECT_EQ(entries(dir.path()), 1u);
}

TEST(ResponseWriter, AFullDiskLeavesNoFileBehind) {
    // Each limit makes the 150000 queued bytes run out of space at a different point, from the
    // very first byte onwards.
    for (off_t limit : {0, 7, 100, 70000}) {
        dba_test::TempDir dir;
        {
            dba::ResponseWriter out(dir.file("resp"), disk_of(limit));
            const std::string chunk(5000, 'y');
            out.open_record(RecText);
            for (int i = 0; i < 30; ++i)
                out.append_data(chunk.data(), chunk.size());
            // The failure surfaces at commit, and the error carries the system text for ENOSPC.
            EXPECT_FALSE(out.commit()) << limit;
            EXPECT_NE(out.error().find("No space left on device"), std::string::npos) << limit;
        }
        EXPECT_FALSE(dba_test::file_exists(dir.file("resp"))) << limit;
        EXPECT_EQ(entries(dir.path()), 0u) << limit;
    }
}

TEST(ResponseWriter, ResetReplacesWhatWasWritten) {
    dba_test::TempDir dir;
    dba::ResponseWriter out(dir.file("resp"));
    out.open_record(RecText);
    const std::string chunk(100000, 'z');
    out.append_data(chunk.data(), chunk.size());
    // Reset drops the 100000 bytes of the open record, so the file holds the error record and the
    // same two other records as in the first test.
    out.reset();
    out.add_text_record(RecErrorText, "failed");
    ASSERT_TRUE(out.commit());
    auto response = dba_test::parse_response(dba_test::read_file(dir.file("resp")));
    ASSERT_EQ(response.records.size(), 3u);
    EXPECT_EQ(response.error_text(), "failed");
}

}  // namespace
