// The result decoder and the output file: runs of spaces, the end of the
// text, and appending to or writing over the file.
#include <string>

#include "exchange/result_delivery.h"
#include "exchange/result_reader.h"
#include "ky_fixture.h"
#include "response_files.h"

namespace {

using test::Record;

// Builds a run of spaces as the decoder reads it: the escape byte 0x1B followed by the count as a
// word. For example, esc(3) between "A" and "B" decodes to "A   B", and esc(0) adds nothing.
std::string esc(WORD count) {
    return "\x1B" + test::word_bytes(count);
}

// Each helper writes C:\RESP.TMP afresh, so every decode starts from a new file. The RecElapsed
// record after the text means there are bytes past RecText that the decoder must not read into.
class ResultDecoder : public test::KyFixture {
protected:
    // Writes a response with `text` as its RecText (and more records behind
    // it) and opens it, positioned at the text; `length` gets its length.
    HFILE open_result(const std::string& text, LONG* length) {
        // The trailing record is what makes the "no NUL: ends at the budget" case meaningful.
        // Without it, the text would end at the end of the file rather than at the length RecText
        // gives.
        EXPECT_TRUE(
            test::write_records("C:\\RESP.TMP", {{RecVersion, test::word_bytes(1)},
                                                 {RecText, text},
                                                 {RecElapsed, test::dword_bytes(0x41414141)}}));
        const HFILE file = _lopen("C:\\RESP.TMP", OF_READ);
        *length = FindRecord(file, RecText);
        return file;
    }

    // Everything ResultGetChar gives until its 0.
    std::string decode(const std::string& text) {
        LONG length = 0;
        const HFILE file = open_result(text, &length);
        // The reader refills this RESULT_CHUNK buffer from the file as it goes, so texts longer
        // than the buffer are read in pieces.
        BYTE buffer[RESULT_CHUNK];
        ResultReader reader;
        StartResultReader(&reader, buffer, static_cast<DWORD>(length));
        std::string out;
        // A result of 0 ends the loop. A NUL in the text gives 0, and so does running out of the
        // budget, so nothing past either one is collected.
        for (int c; (c = ResultGetChar(file, &reader)) != 0;)
            out += static_cast<char>(c);
        _lclose(file);
        return out;
    }
};

TEST_F(ResultDecoder, RunsOfSpacesAndTheEnd) {
    // The escape lands at offset 1022 and its two count bytes at 1023 and 1024. The second count
    // byte therefore lies in the next piece.
    const std::string bulk(1022, 'x');  // puts a run across the first 1024-byte piece
    struct Case {
        const char* what;
        std::string encoded;
        std::string decoded;
    } const cases[] = {
        {"example", "A" + esc(3) + "B" + std::string(1, '\0'), "A   B"},
        {"run of 0", "A" + esc(0) + "B" + std::string(1, '\0'), "AB"},
        {"run of 1", esc(1) + "B" + std::string(1, '\0'), " B"},
        {"run of 65,535", "<" + esc(65535) + ">" + std::string(1, '\0'),
         "<" + std::string(65535, ' ') + ">"},
        {"two runs in a row", esc(2) + esc(3) + "Z" + std::string(1, '\0'), "     Z"},
        {"run before the NUL", "AB" + esc(2) + std::string(1, '\0'), "AB  "},
        {"nothing after the NUL", "AB" + std::string(1, '\0') + "CD", "AB"},
        {"no NUL: ends at the budget", "ABC", "ABC"},
        {"run across a piece", bulk + esc(4) + "!" + std::string(1, '\0'), bulk + "    !"},
        {"CR LF kept", "a\r\nb" + std::string(1, '\0'), "a\r\nb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(decode(c.encoded), c.decoded);
        // A run that ends at the NUL, as in "run before the NUL", must still leave no spaces
        // pending for the next text decoded.
        EXPECT_EQ(App().pendingSpaces, 0);
    }
}

// The second record's header claims more bytes than the file holds. The reader stops when a read
// comes up short and keeps only what was there.
TEST_F(ResultDecoder, ATextCutShortOfItsRecordEndsAtTheFilesEnd) {
    // RecText claims 50 bytes but the file ends after 3 of them.
    write_host("cut.tmp", std::string("\x0C\x00\x08\x00\x00\x00\x01\x00", 8) +
                              std::string("\x07\x00\x40\x00\x00\x00", 6) + "ABC");
    const HFILE file = _lopen("C:\\CUT.TMP", OF_READ);
    const LONG length = FindRecord(file, RecText);
    // FindRecord reports the length the record claims, not what the file can supply.
    ASSERT_EQ(length, 50);
    BYTE buffer[RESULT_CHUNK];
    ResultReader reader;
    StartResultReader(&reader, buffer, static_cast<DWORD>(length));
    std::string out;
    for (int c; (c = ResultGetChar(file, &reader)) != 0;)
        out += static_cast<char>(c);
    _lclose(file);
    EXPECT_EQ(out, "ABC");
}

TEST_F(ResultDecoder, OutputFileAppendedToOrWrittenOver) {
    // This decodes to "n  1\r\n". The two spaces come from esc(2), and the trailing NUL ends the
    // text.
    const std::string encoded = "n" + esc(2) + "1\r\n" + std::string(1, '\0');
    const std::string decoded = "n  1\r\n";
    struct Case {
        BOOL overwrite;
        std::string before;
        std::string after_one;
    } const cases[] = {
        {FALSE, "OLD\r\n", "OLD\r\n" + decoded},
        {TRUE, std::string(3000, 'z'), decoded},
        {TRUE, "", decoded},
    };
    for (const Case& c : cases) {
        write_host("out.txt", c.before);
        // With overwrite FALSE, the second pass appends a second decoded copy after the first.
        // With TRUE, each pass leaves exactly one copy.
        for (int pass = 0; pass < 2; ++pass) {
            LONG length = 0;
            const HFILE file = open_result(encoded, &length);
            // The 7 leftover spaces never reach the file, because the expected contents start at
            // "n". WriteResultFile must therefore start its decoding with no spaces pending.
            App().pendingSpaces = 7;  // left over from an earlier answer
            char name[] = "C:\\OUT.TXT";
            // OF_WRITE opens without cutting the file. In the 3000-byte case, the old 'z' bytes
            // would show after the text unless overwriting shortens the file.
            const HFILE out = _lopen(name, OF_WRITE);
            EXPECT_EQ(WriteResultFile(out, name, file, c.overwrite, length), 1);
            _lclose(out);
            _lclose(file);
            EXPECT_EQ(read_host("out.txt"),
                      pass == 0 || c.overwrite ? c.after_one : c.after_one + decoded);
        }
    }
    // A successful write shows no message box.
    EXPECT_TRUE(boxes.empty());
}

// 900 rows of 9 encoded bytes decode to 11 bytes each, 9900 in all. That is far past one 1024-byte
// piece, so both the reading and the writing go in several pieces.
TEST_F(ResultDecoder, LargeResultGoesOutInPieces) {
    std::string encoded, decoded;
    for (int i = 0; i < 900; ++i) {
        encoded += "row" + esc(5) + "|\r\n";
        decoded += "row     |\r\n";
    }
    encoded += std::string(1, '\0');
    LONG length = 0;
    const HFILE file = open_result(encoded, &length);
    char name[] = "C:\\BIG.TXT";
    const HFILE out = _lcreat(name, 0);
    EXPECT_EQ(WriteResultFile(out, name, file, TRUE, length), 1);
    _lclose(out);
    _lclose(file);
    EXPECT_EQ(read_host("BIG.TXT"), decoded);
}

TEST_F(ResultDecoder, OutputFileThatDidNotOpenIsReported) {
    LONG length = 0;
    const HFILE file = open_result("x" + std::string(1, '\0'), &length);
    // The directory does not exist, so the open fails with a negative handle.
    char name[] = "C:\\nodir\\out.txt";
    const HFILE out = _lopen(name, OF_WRITE);
    ASSERT_LT(out, 0);
    expect_box();
    // The bad handle is reported with a box, and WriteResultFile returns 0. It writes the name
    // back in capitals into the caller's array.
    EXPECT_EQ(WriteResultFile(out, name, file, FALSE, length), 0);
    _lclose(file);
    ASSERT_EQ(boxes.size(), 1u);
    const test::ShownBox& box = boxes[0];
    EXPECT_EQ(box.owner, App().hwndFrame);
    EXPECT_EQ(box.text, "C:\\NODIR\\OUT.TXT cannot be found");
    EXPECT_EQ(box.caption, "Query Editor");
    EXPECT_EQ(box.style, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_STREQ(name, "C:\\NODIR\\OUT.TXT");  // the caller's copy is in capitals too
}

}  // namespace
