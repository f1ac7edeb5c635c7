// Reading the derived table of a response: the text of its RecText record, in
// which ESC (0x1B) and a 16-bit count (low byte first) stand for that many
// spaces, and a NUL ends the text.
#pragma once

#include "windows.h"

// Bytes the reader takes from the file at a time.
#define RESULT_CHUNK 1024

// The state of one pass over a result text.
struct ResultReader {
    LPBYTE buffer;  // RESULT_CHUNK bytes: what was last read from the file
    UINT index;     // next byte in buffer; RESULT_CHUNK: the buffer must be filled first
    DWORD budget;   // units the decoder may still take: one per plain byte or whole run
    WORD* pending;  // pendingSpaces of the application state
};

// Starts a pass: resets pendingSpaces and makes `reader` read through
// `buffer` (RESULT_CHUNK bytes) with `length` (the RecText length) as budget.
void StartResultReader(ResultReader* reader, LPBYTE buffer, DWORD length);

// The next byte (0 to 255) of `file` through the reader's buffer, which is
// refilled RESULT_CHUNK bytes at a time from the file's position. Bytes that
// the file does not supply (at its end) read as 0.
int ResultGetByte(HFILE file, ResultReader* reader);

// The next character of the decoded text (1 to 255), or 0 at its end: at the
// NUL, or when the budget is spent. Spaces of a run are owed in pendingSpaces
// of the application state; the two count bytes of a run are not charged to
// the budget, and a run of 0 spaces stands for nothing.
int ResultGetChar(HFILE file, ResultReader* reader);
