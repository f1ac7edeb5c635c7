// The exchange file: the chain of typed records that carries a query to the
// Database Administrator and its answer back. Its format, the record types
// and the version are those of dba_exchange.h; these are KY's operations on it.
#pragma once

#include "dba_exchange.h"
#include "windows.h"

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
