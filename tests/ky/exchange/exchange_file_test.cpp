// The exchange file's records: the writer, the lookup and reading data.
#include <cstring>
#include <string>
#include <vector>

#include "exchange/exchange_file.h"
#include "support/dos_sandbox.h"

namespace {

using Bytes = std::vector<unsigned char>;

// One record as it is to lie in a file; `next` overrides the proper offset.
struct Raw {
    // type is written as the record's type word and data is written verbatim. A next of -1 means
    // open_raw computes the proper offset.
    WORD type;
    std::string data;
    long long next = -1;
};

// The six header bytes are the type, low byte first, then next as a 32-bit little-endian value.
// For example, a next of 8 gives 8, 0, 0, 0 after the type.
Bytes header(WORD type, DWORD next) {
    return {LOBYTE(type),
            HIBYTE(type),
            static_cast<unsigned char>(next),
            static_cast<unsigned char>(next >> 8),
            static_cast<unsigned char>(next >> 16),
            static_cast<unsigned char>(next >> 24)};
}

class ExchangeFile : public DosSandbox {
protected:
    // Writes the records to C:\X.DAT (each next as given or the proper one,
    // the end record's 0) and opens the file for reading.
    HFILE open_raw(const std::vector<Raw>& records, const Bytes& tail = {}) {
        Bytes bytes;
        for (const Raw& r : records) {
            // The proper next is the offset just past this record's data. A first record with two
            // data bytes gets 0 + 6 + 2 = 8. The end record's 0 closes the chain.
            const DWORD proper =
                r.type == RecEnd ? 0 : static_cast<DWORD>(bytes.size() + 6 + r.data.size());
            const Bytes h = header(r.type, r.next < 0 ? proper : static_cast<DWORD>(r.next));
            bytes.insert(bytes.end(), h.begin(), h.end());
            bytes.insert(bytes.end(), r.data.begin(), r.data.end());
        }
        // The tail bytes follow the last record and no record points to them, which lets a case
        // end the file in a header cut short.
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        write_host("x.dat", std::string(bytes.begin(), bytes.end()));
        return _lopen("C:\\X.DAT", OF_READ);
    }

    // The text of the record `type` as FindRecord and ReadRecordData give it,
    // or "absent".
    static std::string find_text(HFILE file, WORD type) {
        // FindRecord answers the data length, or a negative value when the record is absent, and
        // leaves the file at the data. From there ReadRecordData reads length bytes into a new
        // global block that the caller frees.
        const LONG length = FindRecord(file, type);
        if (length < 0) return "absent";
        const HGLOBAL block = ReadRecordData(file, length);
        // ReadRecordData gives no block for a zero length, so a record without data reads as empty
        // text.
        if (block == 0) return "";
        std::string text(GlobalLock(block), static_cast<std::size_t>(length));
        GlobalUnlock(block);
        GlobalFree(block);
        return text;
    }
};

TEST_F(ExchangeFile, WritesTheRequestOfTheWorkedExample) {
    char name[144];
    ASSERT_NE(GetTempFileName(0, "ky", 0, name), 0);
    const HFILE file = _lopen(name, OF_WRITE);
    ASSERT_GE(file, 0);
    const WORD version = 1;
    // Each length counts the NUL: "ADAM" is 5, the empty password 1 and "SELECT 1" 9. The offsets
    // then run 0, 0+6+2 = 8, 8+6+5 = 19, 19+6+1 = 26 and 26+6+9 = 41. The bare end header brings
    // the file to 47 bytes.
    AppendRecord(file, RecVersion, &version, sizeof version);
    AppendRecord(file, RecUserId, "ADAM", 5);
    AppendRecord(file, RecPassword, "", 1);
    AppendRecord(file, RecText, "SELECT 1", 9);
    AppendRecord(file, RecEnd, nullptr, 0);
    _lclose(file);

    const Bytes expected = {
        0x0C, 0x00, 0x08, 0x00, 0x00, 0x00, 0x01, 0x00,                    // 0: RecVersion
        0x0A, 0x00, 0x13, 0x00, 0x00, 0x00, 0x41, 0x44, 0x41, 0x4D, 0x00,  // 8: RecUserId
        0x0B, 0x00, 0x1A, 0x00, 0x00, 0x00, 0x00,                          // 19: RecPassword
        0x07, 0x00, 0x29, 0x00, 0x00, 0x00, 0x53, 0x45, 0x4C, 0x45, 0x43,  // 26: RecText
        0x54, 0x20, 0x31, 0x00,                                            //
        0x06, 0x00, 0x00, 0x00, 0x00, 0x00,                                // 41: RecEnd
    };
    const HFILE in = _lopen(name, OF_READ);
    ASSERT_GE(in, 0);
    Bytes actual(64);
    // Up to 64 bytes are read and the buffer is cut to the count read, so any byte beyond the
    // expected 47 fails the comparison.
    actual.resize(_lread(in, actual.data(), 64));
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(find_text(in, RecUserId), std::string("ADAM", 5));
    EXPECT_EQ(find_text(in, RecText), std::string("SELECT 1", 9));
    // The lookup leaves the file at the password's data: its header at 19 plus 6 gives 25.
    EXPECT_EQ(FindRecord(in, RecPassword), 1);
    EXPECT_EQ(_llseek(in, 0, 1), 25);
    _lclose(in);
}

TEST_F(ExchangeFile, AppendTakesNoDataForANullPointer) {
    const HFILE file = _lcreat("C:\\N.DAT", 0);
    AppendRecord(file, RecExpected, nullptr, 40);
    AppendRecord(file, RecEnd, "ignored", 0);
    _lclose(file);
    // Only two six-byte headers remain. A null pointer adds no data despite a length of 40, and a
    // length of 0 adds none despite a pointer.
    EXPECT_EQ(read_host("N.DAT"),
              std::string("\x01\x00\x06\x00\x00\x00\x06\x00\x00\x00\x00\x00", 12));
}

TEST_F(ExchangeFile, LooksUpRecordsAlongTheChain) {
    const Raw version{RecVersion, std::string("\x01\x00", 2)};
    const Raw end{RecEnd, ""};
    // The chain faults must each end the lookup with "absent" rather than loop or read a wrong
    // record: next past the file (5000), next back to 0, next at the record's own header (8, right
    // after the 8-byte version record), next inside that header (10), and 0x80000000, above the
    // largest signed 32-bit value. A file without an end record is still searched up to its last
    // whole record.
    const struct {
        const char* what;
        std::vector<Raw> records;
        Bytes tail;
        WORD type;
        std::string found;
    } cases[] = {
        {"absent type", {version, {RecText, "Q"}, end}, {}, RecErrorText, "absent"},
        {"present type", {version, {RecText, "Q"}, end}, {}, RecText, "Q"},
        {"record without data", {version, {RecExpected, ""}, end}, {}, RecExpected, ""},
        {"first of two",
         {{RecErrorSource, "one"}, {RecErrorSource, "two"}, end},
         {},
         RecErrorSource,
         "one"},
        {"unknown types passed over",
         {{2, "xx"}, {13, "yyy"}, {0xFFFF, ""}, {RecElapsed, "abcd"}, end},
         {},
         RecElapsed,
         "abcd"},
        {"no end record", {version, {RecText, "Q"}}, {}, RecCounts, "absent"},
        {"no end record, present type", {version, {RecText, "Q"}}, {}, RecText, "Q"},
        {"a header cut short", {version}, {0x07, 0x00, 0x20}, RecText, "absent"},
        {"next past the end",
         {version, {RecUserId, "U", 5000}, {RecText, "Q"}, end},
         {},
         RecText,
         "absent"},
        {"next loops back to the start",
         {version, {RecUserId, "U", 0}, end},
         {},
         RecText,
         "absent"},
        {"next at its own header", {version, {RecUserId, "U", 8}, end}, {}, RecText, "absent"},
        {"next inside its own header", {version, {RecText, "U", 10}, end}, {}, RecText, "absent"},
        {"next beyond the signed range",
         {version, {RecText, "U", 0x80000000LL}, end},
         {},
         RecText,
         "absent"},
        {"empty file", {}, {}, RecVersion, "absent"},
    };
    for (const auto& c : cases) {
        const HFILE file = open_raw(c.records, c.tail);
        ASSERT_GE(file, 0) << c.what;
        EXPECT_EQ(find_text(file, c.type), c.found) << c.what;
        // Each lookup starts again from the start, whatever the position.
        _llseek(file, 3, 0);
        EXPECT_EQ(find_text(file, c.type), c.found) << c.what;
        _lclose(file);
    }
}

// A record without data has length 0. ReadRecordData gives no block for 0 or for a negative
// length.
TEST_F(ExchangeFile, NoBlockForNoData) {
    const HFILE file = open_raw({{RecExpected, ""}, {RecEnd, ""}});
    EXPECT_EQ(FindRecord(file, RecExpected), 0);
    EXPECT_EQ(ReadRecordData(file, 0), 0);
    EXPECT_EQ(ReadRecordData(file, -1), 0);
    _lclose(file);
}

TEST_F(ExchangeFile, ReadsLargeDataInChunksAndTheRest) {
    // The lengths sit at 16384, one past it and four times it, plus one short length. This
    // exercises whole pieces, a one-byte remainder and a read smaller than one piece.
    for (LONG length : {16384, 16385, 65536, 100}) {
        std::string data(static_cast<std::size_t>(length), '\0');
        // The values cycle through 1 to 251 and are never 0. A piece read to the wrong place
        // therefore shows, and the zero at bytes[length] can only come from the block itself.
        for (LONG i = 0; i < length; ++i)
            data[i] = static_cast<char>(1 + (i * 7) % 251);
        const HFILE file =
            open_raw({{RecVersion, std::string("\x01\x00", 2)}, {RecText, data}, {RecEnd, ""}});
        ASSERT_EQ(FindRecord(file, RecText), length);
        const HGLOBAL block = ReadRecordData(file, length);
        ASSERT_NE(block, 0) << length;
        // The read ends just past the data. The version record's 8 bytes plus the text header's 6
        // give 14 bytes before it.
        EXPECT_EQ(_llseek(file, 0, 1), 14 + length) << length;
        EXPECT_GE(GlobalSize(block), static_cast<DWORD>(length));
        // ReadRecordData must hand back the block unlocked.
        EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 0u) << "returned unlocked";
        const char* bytes = GlobalLock(block);
        EXPECT_EQ(std::memcmp(bytes, data.data(), data.size()), 0) << length;
        // A text without its terminator still ends inside the block.
        EXPECT_EQ(bytes[length], '\0');
        GlobalUnlock(block);
        GlobalFree(block);
        _lclose(file);
    }
}

TEST_F(ExchangeFile, BytesTheFileDoesNotHoldStayZero) {
    // A lone record whose next says 40000. FindRecord takes the length as next minus the data
    // start, 40000 - 6 = 39994, though the file holds only "abc" after the header. The bytes it
    // cannot read come back as zero.
    const HFILE file = open_raw({{RecText, "abc", 40000}});
    ASSERT_EQ(FindRecord(file, RecText), 40000 - 6);
    const HGLOBAL block = ReadRecordData(file, 40000 - 6);
    ASSERT_NE(block, 0);
    const char* bytes = GlobalLock(block);
    EXPECT_EQ(std::string(bytes, 3), "abc");
    for (int i = 3; i < 40000 - 6; ++i)
        ASSERT_EQ(bytes[i], '\0') << i;
    GlobalUnlock(block);
    GlobalFree(block);
    _lclose(file);
}

}  // namespace
