/*
 * Reads and writes the exchange file as a chain of records. Each record is a header followed by
 * its data. The header holds a little-endian 16-bit type and then the little-endian 32-bit
 * absolute offset of the next header. AppendRecord writes at the file's current position, so
 * records must be appended in order and end with RecEnd. FindRecord walks the chain from offset 0
 * and leaves the file at the found record's data, which is where ReadRecordData starts reading.
 */
#include "exchange/exchange_file.h"

#include <cstdint>

namespace {

constexpr LONG kHeaderSize = RECORD_HEADER_SIZE;
constexpr LONG kChunk = 0x4000;

void put_header(BYTE* out, WORD type, DWORD next) {
    out[0] = LOBYTE(type);
    out[1] = HIBYTE(type);
    for (int i = 0; i < 4; ++i)
        out[2 + i] = static_cast<BYTE>(next >> (8 * i));
}

RecordHeader get_header(const BYTE* in) {
    RecordHeader header;
    header.type = static_cast<WORD>(in[0] | (in[1] << 8));
    header.next = static_cast<DWORD>(in[2]) | (static_cast<DWORD>(in[3]) << 8) |
                  (static_cast<DWORD>(in[4]) << 16) | (static_cast<DWORD>(in[5]) << 24);
    return header;
}

}  // namespace

void AppendRecord(HFILE file, WORD type, const void* data, WORD length) {
    if (data == nullptr) length = 0;
    DWORD next = 0;
    if (type != RecEnd) {
        // An _llseek of 0 from origin 1 answers the current position. For example, a record begun
        // at offset 100 with 10 data bytes gets next 100 + kHeaderSize + 10, which is exactly
        // where the following header will be written.
        const LONG position = _llseek(file, 0, 1);
        next = static_cast<DWORD>(position) + kHeaderSize + length;
    }
    BYTE header[kHeaderSize];
    put_header(header, type, next);
    _lwrite(file, header, kHeaderSize);
    if (length != 0) _lwrite(file, data, length);
}

LONG FindRecord(HFILE file, WORD type) {
    LONG offset = 0;
    if (_llseek(file, 0, 0) != 0) return -1;
    for (;;) {
        BYTE bytes[kHeaderSize];
        if (_lread(file, bytes, kHeaderSize) != kHeaderSize) return -1;
        const RecordHeader header = get_header(bytes);
        const std::int64_t data_start = static_cast<std::int64_t>(offset) + kHeaderSize;
        // The upper bound keeps next within a non-negative LONG, so the casts to LONG below stay
        // positive.
        const bool leads_forward = header.next >= data_start && header.next <= 0x7FFFFFFF;
        if (header.type == type)
            return leads_forward ? static_cast<LONG>(header.next - data_start) : -1;
        if (header.type == RecEnd || !leads_forward) return -1;
        offset = static_cast<LONG>(header.next);
        if (_llseek(file, offset, 0) != offset) return -1;
    }
}

HGLOBAL ReadRecordData(HFILE file, LONG length) {
    if (length <= 0) return 0;
    const HGLOBAL block =
        GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(length) + 2);
    if (block == 0) return 0;
    char* data = GlobalLock(block);
    if (data == nullptr) {
        GlobalFree(block);
        return 0;
    }
    LONG done = 0;
    // _lread takes a UINT count, so the length is read in pieces. For example, a length of 40000
    // gives two reads of 16384 and one of 7232.
    for (LONG chunks = length / kChunk; chunks > 0; --chunks) {
        _lread(file, data + done, kChunk);
        done += kChunk;
    }
    if (length % kChunk != 0) _lread(file, data + done, static_cast<UINT>(length % kChunk));
    GlobalUnlock(block);
    return block;
}
