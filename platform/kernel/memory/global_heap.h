// Global memory of this process: blocks outside every data segment, named by
// 16-bit handles. Safe to use from several threads.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "win/types.h"

#pragma GCC visibility push(default)

namespace kernel {

class GlobalHeap {
public:
    static constexpr DWORD kMaxBlock = 16u * 1024u * 1024u;

    // The process's global heap.
    static GlobalHeap& instance();

    // See GlobalAlloc, GlobalReAlloc, ... in win/memory.h; the same operations.
    HGLOBAL alloc(UINT flags, DWORD bytes);
    HGLOBAL realloc(HGLOBAL handle, DWORD bytes, UINT flags);
    char* lock(HGLOBAL handle);
    BOOL unlock(HGLOBAL handle);
    HGLOBAL free(HGLOBAL handle);
    DWORD size(HGLOBAL handle) const;
    HGLOBAL handle_of(const void* address) const;
    UINT flags(HGLOBAL handle) const;

private:
    struct Block {
        std::unique_ptr<std::uint8_t[]> data;  // null while discarded
        DWORD size = 0;
        DWORD capacity = 0;
        bool moveable = false;
        std::uint8_t locks = 0;
    };

    HGLOBAL next_handle();
    static bool make_storage(Block& block, DWORD bytes);

    mutable std::mutex mutex_;
    std::map<HGLOBAL, Block> blocks_;
    HGLOBAL last_handle_ = 0;
};

}  // namespace kernel

#pragma GCC visibility pop
