#include "exchange/result_reader.h"

#include <cstring>

#include "shell/app_state.h"

namespace {

constexpr int kEscape = 0x1B;

}  // namespace

void StartResultReader(ResultReader* reader, LPBYTE buffer, DWORD length) {
    reader->pending = &App().pendingSpaces;
    *reader->pending = 0;
    reader->buffer = buffer;
    reader->index = RESULT_CHUNK;
    reader->budget = length;
}

int ResultGetByte(HFILE file, ResultReader* reader) {
    if (reader->index < RESULT_CHUNK) return reader->buffer[reader->index++];
    UINT got = _lread(file, reader->buffer, RESULT_CHUNK);
    if (got == static_cast<UINT>(HFILE_ERROR) || got > RESULT_CHUNK) got = 0;
    // Past the end of the file there is nothing more to decode: what the
    // file did not supply reads as the text's end, never as stale bytes.
    std::memset(reader->buffer + got, 0, RESULT_CHUNK - got);
    reader->index = 1;
    return reader->buffer[0];
}

int ResultGetChar(HFILE file, ResultReader* reader) {
    for (;;) {
        if (*reader->pending > 0) {
            --*reader->pending;
            return ' ';
        }
        if (reader->budget == 0) return 0;
        --reader->budget;
        const int b = ResultGetByte(file, reader);
        if (b != kEscape) return b;
        const int lo = ResultGetByte(file, reader);
        const int hi = ResultGetByte(file, reader);
        *reader->pending = static_cast<WORD>(lo + 256 * hi);
    }
}
