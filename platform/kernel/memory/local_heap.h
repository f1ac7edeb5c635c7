// The local heap of one data segment.
//
// Blocks lie in the segment itself, each behind a 4-byte header (its size and
// flags), on 4-byte boundaries. A fixed block's handle is the near offset of
// its data. A moveable block's handle is the near offset of its 4-byte entry
// in a handle table, itself a fixed block of the heap; the entry's first word
// is the block's data offset (0 while discarded), then come its flags and lock
// count. The kernel keeps its own record of the blocks and trusts only that
// record; the headers and entries in the segment mirror it.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "win/types.h"

#pragma GCC visibility push(default)

namespace kernel {

class LocalHeap {
public:
    static constexpr std::uint32_t kHeaderSize = 4;
    static constexpr std::uint32_t kEntrySize = 4;
    static constexpr std::uint32_t kEntriesPerTable = 16;

    // A heap over segment[begin, end); begin is rounded up to 4 bytes. The
    // segment stays owned by the caller and must outlive the heap.
    LocalHeap(std::uint8_t* segment, std::uint32_t begin, std::uint32_t end);

    // See LocalAlloc, LocalReAlloc, LocalLock, ... in win/memory.h; these are
    // the same operations on this heap.
    HLOCAL alloc(UINT flags, UINT bytes);
    HLOCAL realloc(HLOCAL handle, UINT bytes, UINT flags);
    char* lock(HLOCAL handle);
    BOOL unlock(HLOCAL handle);
    HLOCAL free(HLOCAL handle);
    UINT size(HLOCAL handle) const;
    HLOCAL handle_of(std::uint32_t data_offset) const;
    UINT compact(UINT min_free);
    UINT flags(HLOCAL handle) const;

    // The largest free block's usable size, without compacting.
    UINT largest_free() const;
    // The data offset of a live block (0 when discarded or not a block).
    std::uint32_t data_offset(HLOCAL handle) const;
    // True when the block record covers the heap without gaps or overlaps and
    // agrees with the handle table; for tests and assertions.
    bool consistent() const;

    std::uint32_t begin() const { return begin_; }
    std::uint32_t end() const { return end_; }

private:
    enum class Kind : std::uint8_t { Free, Fixed, Moveable, Table };
    struct Block {
        std::uint32_t size = 0;       // bytes with the header, a multiple of 4
        std::uint32_t requested = 0;  // bytes the program asked for
        Kind kind = Kind::Free;
        HLOCAL handle = 0;  // the table entry of a moveable block
    };
    struct Entry {
        std::uint32_t block = 0;  // start of the block, 0 while discarded
        std::uint8_t locks = 0;
    };

    static std::uint32_t needed(UINT bytes);
    bool is_fixed(HLOCAL handle) const;
    bool is_moveable(HLOCAL handle) const;
    std::uint32_t find_fit(std::uint32_t need) const;
    std::uint32_t find_fit_compacting(std::uint32_t need, UINT flags);
    void carve(std::uint32_t start, std::uint32_t need, Kind kind, UINT bytes, HLOCAL handle);
    void release_block(std::uint32_t start);
    bool resize_in_place(std::uint32_t start, UINT bytes);
    HLOCAL new_entry(UINT flags);
    void drop_entry(HLOCAL handle);
    HLOCAL realloc_moveable(HLOCAL handle, UINT bytes, UINT flags);
    HLOCAL realloc_fixed(HLOCAL handle, UINT bytes, UINT flags);
    void write_header(std::uint32_t start);
    void write_entry(HLOCAL handle);
    void zero(std::uint32_t from, std::uint32_t to);

    std::uint8_t* segment_;
    std::uint32_t begin_;
    std::uint32_t end_;
    std::map<std::uint32_t, Block> blocks_;  // by start offset, covering [begin_, end_)
    std::map<HLOCAL, Entry> entries_;        // live moveable handles
    std::vector<HLOCAL> free_entries_;       // unused table entries
};

}  // namespace kernel

#pragma GCC visibility pop
