// KY reading a response file of the Database Administrator: the record walk,
// record data, the counts and time of the acknowledgement, the error report
// with its span marked in the pad, and the list of expected tokens. The pad's
// text must come out of it unchanged.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "exchange/acknowledgement_text.h"
#include "exchange/error_report.h"
#include "exchange/exchange_file.h"
#include "shell/app_state.h"
#include "support/ky_session.h"

namespace {

const std::string kPadText = "SELECT name\r\n  FROM customers\r\n WHERE city = 'Oslo'";

// Reads every record the way KY's readers do and touches all of its bytes.
void read_records(HFILE file) {
    for (WORD type = 0; type <= RecVersion + 1; ++type) {
        const LONG length = FindRecord(file, type);
        if (length < 0) continue;
        const HGLOBAL block = ReadRecordData(file, length);
        const char* data = block != 0 ? GlobalLock(block) : nullptr;
        if (data == nullptr) continue;
        // Texts one after another, ended by an empty one, as in RecExpected;
        // the block's two extra zero bytes end the last.
        unsigned sum = 0;
        for (LONG at = 0; at < length && data[at] != '\0'; at += lstrlen(data + at) + 1)
            sum += static_cast<unsigned char>(data[at]);
        if (sum == 0xFFFFFFFFu) std::abort();  // keeps the reads
        GlobalUnlock(block);
        GlobalFree(block);
    }
}

void acknowledgement(HFILE file) {
    BYTE counts[16] = {};
    if (FindRecord(file, RecCounts) >= 16) _lread(file, counts, sizeof counts);
    DWORD elapsed = 0;
    if (FindRecord(file, RecElapsed) >= 4) _lread(file, &elapsed, sizeof elapsed);
    auto dword = [&](int i) {
        return static_cast<DWORD>(counts[i]) | (static_cast<DWORD>(counts[i + 1]) << 8) |
               (static_cast<DWORD>(counts[i + 2]) << 16) |
               (static_cast<DWORD>(counts[i + 3]) << 24);
    };
    const ROWCOUNTS rows = {dword(0), dword(4), dword(8), dword(12)};
    char text[ACK_TEXT_SIZE];
    for (BOOL to_file : {FALSE, TRUE})
        FormatAcknowledgement(App().hInst, text, &rows, elapsed, to_file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::KySession& ky = fuzz::KySession::get();
    ky.reset_pad(kPadText);
    const HFILE file = ky.open_response(data, size);
    if (file < 0) std::abort();
    read_records(file);
    acknowledgement(file);
    if (const HLOCAL report = ComposeErrorReport(ky.pad(), file)) LocalFree(report);
    _lclose(file);
    ky.pump();
    if (ky.pad_text() != kPadText) {  // marking an error changes no text
        std::fprintf(stderr, "the pad's text became \"%s\"\n", ky.pad_text().c_str());
        std::abort();
    }
    return 0;
}
