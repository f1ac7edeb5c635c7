// The exchange file: the chain of typed records that carries a query to the
// Database Administrator and its answer back.
//
// Little-endian, no file header, no gaps: each record is a 6-byte header
// (16-bit type, 32-bit offset of the byte after the record's data) followed by
// its data, whose length is that offset minus the header's offset minus 6.
// The last record is a RecEnd, whose next is 0.
#pragma once

#include "windows.h"

// Record types.
enum : WORD {
    RecErrorText = 0,    // response: the DBA's error message, with its NUL
    RecExpected = 1,     // response: expected tokens, NUL-terminated texts ended by an empty one
    RecErrorSource = 3,  // response: source of the error, with its NUL
    RecErrorLine = 4,    // response: 16-bit line number of the error
    RecCounts = 5,       // response: rows deleted, inserted, selected, updated (32 bits each)
    RecEnd = 6,          // both: no data, next 0; the last record
    RecText = 7,         // request: the query text; response: the derived table
    RecElapsed = 8,      // response: execution time in milliseconds (32 bits)
    RecErrorSpan = 9,    // response: three words; offset and length of the error text
    RecUserId = 10,      // request: the user id, with its NUL
    RecPassword = 11,    // request: the password, with its NUL
    RecVersion = 12,     // both: 16-bit format version, 1
};

// The format version this program writes and reads.
#define EXCHANGE_VERSION 1

// The header of a record as it lies in the file.
#pragma pack(push, 1)
struct RecordHeader {
    WORD type;
    DWORD next;
};
#pragma pack(pop)
static_assert(sizeof(RecordHeader) == 6, "a record header is 6 bytes in the file");

// Writes one record at the file's position (the end of what has been written
// so far): the header, then `length` bytes of `data`. A null data pointer
// writes no data. A RecEnd gets next 0. Write failures are not reported.
void AppendRecord(HFILE file, WORD type, const void* data, WORD length);

// The data length of the first record of `type` in chain order, with the file
// positioned at its first data byte; -1 when there is none. The walk starts at
// offset 0 and ends (with -1) at RecEnd, at a header that cannot be read
// whole, and at a next that does not lead past its own header (which would
// otherwise walk the same records again and again, or give a negative length).
LONG FindRecord(HFILE file, WORD type);

// A new moveable global block holding the next `length` bytes of the file,
// read from its position in chunks of 16,384 bytes and then the rest; 0 when
// length is 0 or negative or no memory is to be had. The block is unlocked.
// Bytes the file does not supply are 0, and two more 0 bytes follow the
// data, so a text in the block that lacks its terminators still ends within
// the block.
HGLOBAL ReadRecordData(HFILE file, LONG length);
