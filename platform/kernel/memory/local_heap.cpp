#include "platform/kernel/memory/local_heap.h"

#include <algorithm>
#include <cstring>

#include "win/memory.h"

namespace kernel {

namespace {

// `n` rounded up to a multiple of 4.
constexpr std::uint32_t align4(std::uint32_t n) {
    return (n + 3u) & ~3u;
}

// Stores a 16-bit little-endian word.
void put_word(std::uint8_t* at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value & 0xFF);
    at[1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

}  // namespace

LocalHeap::LocalHeap(std::uint8_t* segment, std::uint32_t begin, std::uint32_t end)
    : segment_(segment), begin_(std::min(align4(begin), end)), end_(end) {
    if (end_ - begin_ >= kHeaderSize) {
        blocks_[begin_] = Block{end_ - begin_, 0, Kind::Free, 0};
        write_header(begin_);
    } else {
        begin_ = end_;
    }
}

// Bytes a block of `bytes` usable bytes occupies with its header.
std::uint32_t LocalHeap::needed(UINT bytes) {
    return kHeaderSize + align4(bytes);
}

bool LocalHeap::is_fixed(HLOCAL handle) const {
    if (handle < begin_ + kHeaderSize) return false;
    auto it = blocks_.find(handle - kHeaderSize);
    return it != blocks_.end() && it->second.kind == Kind::Fixed;
}

bool LocalHeap::is_moveable(HLOCAL handle) const {
    return entries_.count(handle) != 0;
}

// Start of the first free block with room for `need` bytes, or 0 (no block
// starts at 0: the segment's header lies there).
std::uint32_t LocalHeap::find_fit(std::uint32_t need) const {
    for (const auto& [start, block] : blocks_) {
        if (block.kind == Kind::Free && block.size >= need) return start;
    }
    return 0;
}

// As find_fit, compacting the heap first when nothing fits and `flags` allow.
std::uint32_t LocalHeap::find_fit_compacting(std::uint32_t need, UINT flags) {
    std::uint32_t start = find_fit(need);
    if (start == 0 && !(flags & LMEM_NOCOMPACT)) {
        compact(0);
        start = find_fit(need);
    }
    return start;
}

// Turns the free block at `start` into a used block of `need` bytes, leaving
// the rest free. The block's slack beyond `bytes` is zeroed.
void LocalHeap::carve(std::uint32_t start, std::uint32_t need, Kind kind, UINT bytes,
                      HLOCAL handle) {
    Block& block = blocks_[start];
    const std::uint32_t rest = block.size - need;
    if (rest >= kHeaderSize) {
        block.size = need;
        blocks_[start + need] = Block{rest, 0, Kind::Free, 0};
        write_header(start + need);
    }
    block.kind = kind;
    block.requested = bytes;
    block.handle = handle;
    write_header(start);
    zero(start + kHeaderSize + bytes, start + block.size);
}

// Marks the block at `start` free and merges it with free neighbours.
void LocalHeap::release_block(std::uint32_t start) {
    auto it = blocks_.find(start);
    it->second = Block{it->second.size, 0, Kind::Free, 0};
    auto next = std::next(it);
    if (next != blocks_.end() && next->second.kind == Kind::Free) {
        it->second.size += next->second.size;
        blocks_.erase(next);
    }
    if (it != blocks_.begin()) {
        auto prev = std::prev(it);
        if (prev->second.kind == Kind::Free) {
            prev->second.size += it->second.size;
            blocks_.erase(it);
            it = prev;
        }
    }
    write_header(it->first);
}

// Grows or shrinks the used block at `start` without moving it; false (and
// nothing changed) when the following free space is too small.
bool LocalHeap::resize_in_place(std::uint32_t start, UINT bytes) {
    auto it = blocks_.find(start);
    Block& block = it->second;
    const std::uint32_t need = needed(bytes);
    auto next = std::next(it);
    const bool next_free = next != blocks_.end() && next->second.kind == Kind::Free;
    const std::uint32_t room = block.size + (next_free ? next->second.size : 0);
    if (need > room) return false;
    // Bytes gained are zero, bytes given up are cleared.
    const std::uint32_t old = block.requested;
    zero(start + kHeaderSize + std::min<std::uint32_t>(bytes, old),
         start + kHeaderSize + std::max<std::uint32_t>(bytes, old));
    if (next_free) blocks_.erase(next);
    const std::uint32_t rest = room - need;
    if (rest >= kHeaderSize) {
        block.size = need;
        blocks_[start + need] = Block{rest, 0, Kind::Free, 0};
        write_header(start + need);
    } else {
        block.size = room;
    }
    block.requested = bytes;
    write_header(start);
    return true;
}

// A free handle-table entry, making a new table when all are in use; 0 when
// there is no room for one.
HLOCAL LocalHeap::new_entry(UINT flags) {
    if (free_entries_.empty()) {
        const std::uint32_t need = needed(kEntriesPerTable * kEntrySize);
        const std::uint32_t start = find_fit_compacting(need, flags);
        if (start == 0) return 0;
        carve(start, need, Kind::Table, kEntriesPerTable * kEntrySize, 0);
        for (std::uint32_t i = kEntriesPerTable; i-- > 0;) {
            free_entries_.push_back(static_cast<HLOCAL>(start + kHeaderSize + i * kEntrySize));
        }
    }
    HLOCAL handle = free_entries_.back();
    free_entries_.pop_back();
    entries_[handle] = Entry{};
    write_entry(handle);
    return handle;
}

// Returns a handle-table entry to the unused ones.
void LocalHeap::drop_entry(HLOCAL handle) {
    entries_.erase(handle);
    std::memset(segment_ + handle, 0, kEntrySize);
    free_entries_.push_back(handle);
}

HLOCAL LocalHeap::alloc(UINT flags, UINT bytes) {
    const std::uint32_t need = needed(bytes);
    if (flags & LMEM_MOVEABLE) {
        HLOCAL handle = new_entry(flags);
        if (handle == 0) return 0;
        if (bytes == 0) return handle;  // discarded until reallocated
        const std::uint32_t start = find_fit_compacting(need, flags);
        if (start == 0) {
            drop_entry(handle);
            return 0;
        }
        carve(start, need, Kind::Moveable, bytes, handle);
        entries_[handle].block = start;
        write_entry(handle);
        if (flags & LMEM_ZEROINIT) zero(start + kHeaderSize, start + kHeaderSize + bytes);
        return handle;
    }
    const std::uint32_t start = find_fit_compacting(need, flags);
    if (start == 0) return 0;
    carve(start, need, Kind::Fixed, bytes, 0);
    if (flags & LMEM_ZEROINIT) zero(start + kHeaderSize, start + kHeaderSize + bytes);
    return static_cast<HLOCAL>(start + kHeaderSize);
}

HLOCAL LocalHeap::realloc(HLOCAL handle, UINT bytes, UINT flags) {
    if (is_moveable(handle)) {
        // Flag changes (discardable and the like) have nothing to change here.
        if (flags & LMEM_MODIFY) return handle;
        return realloc_moveable(handle, bytes, flags);
    }
    if (is_fixed(handle)) {
        if (flags & LMEM_MODIFY) return handle;
        return realloc_fixed(handle, bytes, flags);
    }
    return 0;
}

HLOCAL LocalHeap::realloc_moveable(HLOCAL handle, UINT bytes, UINT flags) {
    Entry& entry = entries_[handle];
    const std::uint32_t need = needed(bytes);
    if (entry.block == 0) {  // discarded: give it memory again
        if (bytes == 0) return handle;
        const std::uint32_t start = find_fit_compacting(need, flags);
        if (start == 0) return 0;
        carve(start, need, Kind::Moveable, bytes, handle);
        entries_[handle].block = start;
        write_entry(handle);
        if (flags & LMEM_ZEROINIT) zero(start + kHeaderSize, start + kHeaderSize + bytes);
        return handle;
    }
    const std::uint32_t old_start = entry.block;
    const std::uint32_t old_bytes = blocks_[old_start].requested;
    if (resize_in_place(old_start, bytes)) return handle;
    if (entry.locks != 0) return 0;  // a locked block never moves

    // Lift the block out, make room, and put it down again: at its new size
    // when that fits, else at its old size, which always fits again because
    // compaction only gathers the free space it left behind.
    std::vector<std::uint8_t> saved(segment_ + old_start + kHeaderSize,
                                    segment_ + old_start + kHeaderSize + old_bytes);
    release_block(old_start);
    entries_[handle].block = 0;
    std::uint32_t start = find_fit_compacting(need, flags);
    UINT placed = bytes;
    if (start == 0) {
        start = find_fit(needed(old_bytes));
        if (start == 0) {
            compact(0);
            start = find_fit(needed(old_bytes));
        }
        if (start == 0) return 0;  // cannot happen: the block's own room is free
        placed = static_cast<UINT>(old_bytes);
    }
    carve(start, needed(placed), Kind::Moveable, placed, handle);
    std::memcpy(segment_ + start + kHeaderSize, saved.data(),
                std::min<std::size_t>(saved.size(), placed));
    if (placed > old_bytes) zero(start + kHeaderSize + old_bytes, start + kHeaderSize + placed);
    entries_[handle].block = start;
    write_entry(handle);
    return placed == bytes ? handle : 0;
}

HLOCAL LocalHeap::realloc_fixed(HLOCAL handle, UINT bytes, UINT flags) {
    const std::uint32_t old_start = handle - kHeaderSize;
    const std::uint32_t old_bytes = blocks_[old_start].requested;
    if (resize_in_place(old_start, bytes)) return handle;
    if (!(flags & LMEM_MOVEABLE)) return 0;
    const std::uint32_t start = find_fit_compacting(needed(bytes), flags);
    if (start == 0) return 0;
    carve(start, needed(bytes), Kind::Fixed, bytes, 0);
    std::memcpy(segment_ + start + kHeaderSize, segment_ + handle, old_bytes);
    zero(start + kHeaderSize + old_bytes, start + kHeaderSize + bytes);
    release_block(old_start);
    return static_cast<HLOCAL>(start + kHeaderSize);
}

char* LocalHeap::lock(HLOCAL handle) {
    if (is_fixed(handle)) return reinterpret_cast<char*>(segment_ + handle);
    auto it = entries_.find(handle);
    if (it == entries_.end() || it->second.block == 0) return nullptr;
    if (it->second.locks < 0xFF) ++it->second.locks;
    write_entry(handle);
    return reinterpret_cast<char*>(segment_ + it->second.block + kHeaderSize);
}

BOOL LocalHeap::unlock(HLOCAL handle) {
    auto it = entries_.find(handle);
    if (it == entries_.end()) return FALSE;
    if (it->second.locks > 0) --it->second.locks;
    write_entry(handle);
    return it->second.locks != 0 ? TRUE : FALSE;
}

HLOCAL LocalHeap::free(HLOCAL handle) {
    if (is_fixed(handle)) {
        release_block(handle - kHeaderSize);
        return 0;
    }
    auto it = entries_.find(handle);
    if (it == entries_.end()) return handle;
    if (it->second.block != 0) release_block(it->second.block);
    drop_entry(handle);
    return 0;
}

UINT LocalHeap::size(HLOCAL handle) const {
    const std::uint32_t start = data_offset(handle);
    if (start == 0) return 0;
    return static_cast<UINT>(blocks_.at(start - kHeaderSize).requested);
}

std::uint32_t LocalHeap::data_offset(HLOCAL handle) const {
    if (is_fixed(handle)) return handle;
    auto it = entries_.find(handle);
    if (it == entries_.end() || it->second.block == 0) return 0;
    return it->second.block + kHeaderSize;
}

HLOCAL LocalHeap::handle_of(std::uint32_t data_offset) const {
    if (data_offset < begin_ + kHeaderSize) return 0;
    auto it = blocks_.find(data_offset - kHeaderSize);
    if (it == blocks_.end()) return 0;
    if (it->second.kind == Kind::Fixed) return static_cast<HLOCAL>(data_offset);
    if (it->second.kind == Kind::Moveable) return it->second.handle;
    return 0;
}

UINT LocalHeap::compact(UINT /*min_free*/) {
    // Slide every unlocked moveable block down over the free space before it;
    // fixed blocks, handle tables and locked blocks stay where they are.
    std::map<std::uint32_t, Block> moved;
    std::uint32_t cursor = begin_;
    for (const auto& [start, block] : blocks_) {
        if (block.kind == Kind::Free) continue;
        const bool can_move = block.kind == Kind::Moveable && entries_.at(block.handle).locks == 0;
        if (can_move) {
            if (start != cursor) {
                std::memmove(segment_ + cursor, segment_ + start, block.size);
                entries_.at(block.handle).block = cursor;
            }
            moved[cursor] = block;
            cursor += block.size;
            continue;
        }
        if (start > cursor) moved[cursor] = Block{start - cursor, 0, Kind::Free, 0};
        moved[start] = block;
        cursor = start + block.size;
    }
    if (cursor < end_) moved[cursor] = Block{end_ - cursor, 0, Kind::Free, 0};
    blocks_.swap(moved);
    for (const auto& [start, block] : blocks_) {
        write_header(start);
        if (block.kind == Kind::Moveable) write_entry(block.handle);
    }
    return largest_free();
}

UINT LocalHeap::flags(HLOCAL handle) const {
    auto it = entries_.find(handle);
    if (it == entries_.end()) return 0;
    UINT result = it->second.locks;
    if (it->second.block == 0) result |= LMEM_DISCARDED;
    return result;
}

UINT LocalHeap::largest_free() const {
    std::uint32_t best = 0;
    for (const auto& [start, block] : blocks_) {
        if (block.kind == Kind::Free && block.size - kHeaderSize > best) {
            best = block.size - kHeaderSize;
        }
    }
    return static_cast<UINT>(std::min<std::uint32_t>(best, 0xFFFF));
}

bool LocalHeap::consistent() const {
    std::uint32_t cursor = begin_;
    bool last_free = false;
    for (const auto& [start, block] : blocks_) {
        if (start != cursor || block.size < kHeaderSize || block.size % 4 != 0) return false;
        if (block.kind == Kind::Free && last_free) return false;  // unmerged neighbours
        if (block.kind != Kind::Free && needed(block.requested) > block.size) return false;
        if (block.kind == Kind::Moveable) {
            auto it = entries_.find(block.handle);
            if (it == entries_.end() || it->second.block != start) return false;
        }
        last_free = block.kind == Kind::Free;
        cursor += block.size;
    }
    if (cursor != end_) return false;
    for (const auto& [handle, entry] : entries_) {
        if (entry.block == 0) continue;
        auto it = blocks_.find(entry.block);
        if (it == blocks_.end() || it->second.handle != handle) return false;
    }
    return true;
}

// Mirrors a block's size and kind into its header in the segment.
void LocalHeap::write_header(std::uint32_t start) {
    const Block& block = blocks_.at(start);
    put_word(segment_ + start, block.size);
    put_word(segment_ + start + 2, static_cast<std::uint32_t>(block.kind));
}

// Mirrors a moveable block's data offset, flags and lock count into its
// handle-table entry in the segment.
void LocalHeap::write_entry(HLOCAL handle) {
    const Entry& entry = entries_.at(handle);
    put_word(segment_ + handle, entry.block == 0 ? 0 : entry.block + kHeaderSize);
    segment_[handle + 2] = entry.block == 0 ? 0x40 : 0x00;
    segment_[handle + 3] = entry.locks;
}

// Clears segment[from, to).
void LocalHeap::zero(std::uint32_t from, std::uint32_t to) {
    if (to > from) std::memset(segment_ + from, 0, to - from);
}

}  // namespace kernel
