#include "platform/kernel/memory/global_heap.h"

#include <cstring>
#include <new>

#include "win/memory.h"

namespace kernel {

namespace {

// `n` rounded up to a multiple of 16.
constexpr DWORD round16(DWORD n) {
    return (n + 15u) & ~15u;
}

}  // namespace

GlobalHeap& GlobalHeap::instance() {
    static GlobalHeap heap;
    return heap;
}

// The next unused handle after the last one given, round robin over 1..0xFFFF
// so that a handle just freed is not handed out again at once; 0 when all
// are in use. Called with the mutex held.
HGLOBAL GlobalHeap::next_handle() {
    for (std::uint32_t tries = 0; tries < 0xFFFF; ++tries) {
        last_handle_ = static_cast<HGLOBAL>(last_handle_ == 0xFFFF ? 1 : last_handle_ + 1);
        if (blocks_.count(last_handle_) == 0) return last_handle_;
    }
    return 0;
}

// Gives `block` fresh zeroed storage for `bytes` bytes; false when memory is
// exhausted (the block is then unchanged).
bool GlobalHeap::make_storage(Block& block, DWORD bytes) {
    const DWORD capacity = round16(bytes == 0 ? 1 : bytes);
    std::unique_ptr<std::uint8_t[]> data(new (std::nothrow) std::uint8_t[capacity]());
    if (!data) return false;
    block.data = std::move(data);
    block.capacity = capacity;
    return true;
}

HGLOBAL GlobalHeap::alloc(UINT flags, DWORD bytes) {
    if (bytes > kMaxBlock) return 0;
    Block block;
    block.moveable = (flags & GMEM_MOVEABLE) != 0;
    // A moveable block of no bytes starts out discarded.
    if (!(block.moveable && bytes == 0) && !make_storage(block, bytes)) return 0;
    block.size = bytes;
    std::lock_guard lock(mutex_);
    HGLOBAL handle = next_handle();
    if (handle != 0) blocks_[handle] = std::move(block);
    return handle;
}

HGLOBAL GlobalHeap::realloc(HGLOBAL handle, DWORD bytes, UINT flags) {
    std::lock_guard lock(mutex_);
    auto it = blocks_.find(handle);
    if (it == blocks_.end()) return 0;
    Block& block = it->second;
    if (flags & GMEM_MODIFY) return handle;
    if (bytes > kMaxBlock) return 0;
    if (!block.data && bytes == 0) return handle;  // stays discarded
    if (block.data && bytes <= block.capacity) {
        // In place; bytes gained or given up are zero.
        if (bytes > block.size) {
            std::memset(block.data.get() + block.size, 0, bytes - block.size);
        } else {
            std::memset(block.data.get() + bytes, 0, block.size - bytes);
        }
        block.size = bytes;
        return handle;
    }
    const bool may_move = !block.data || (block.moveable && block.locks == 0) ||
                          (!block.moveable && (flags & GMEM_MOVEABLE));
    if (!may_move) return 0;
    Block grown;
    if (!make_storage(grown, bytes)) return 0;
    if (block.data) std::memcpy(grown.data.get(), block.data.get(), block.size);
    block.data = std::move(grown.data);
    block.capacity = grown.capacity;
    block.size = bytes;
    return handle;
}

char* GlobalHeap::lock(HGLOBAL handle) {
    std::lock_guard lock(mutex_);
    auto it = blocks_.find(handle);
    if (it == blocks_.end() || !it->second.data) return nullptr;
    Block& block = it->second;
    if (block.moveable && block.locks < 0xFF) ++block.locks;
    return reinterpret_cast<char*>(block.data.get());
}

BOOL GlobalHeap::unlock(HGLOBAL handle) {
    std::lock_guard lock(mutex_);
    auto it = blocks_.find(handle);
    if (it == blocks_.end()) return FALSE;
    Block& block = it->second;
    if (block.locks > 0) --block.locks;
    return block.locks != 0 ? TRUE : FALSE;
}

HGLOBAL GlobalHeap::free(HGLOBAL handle) {
    std::lock_guard lock(mutex_);
    return blocks_.erase(handle) ? 0 : handle;
}

DWORD GlobalHeap::size(HGLOBAL handle) const {
    std::lock_guard lock(mutex_);
    auto it = blocks_.find(handle);
    return it == blocks_.end() || !it->second.data ? 0 : it->second.size;
}

HGLOBAL GlobalHeap::handle_of(const void* address) const {
    if (address == nullptr) return 0;
    std::lock_guard lock(mutex_);
    for (const auto& [handle, block] : blocks_) {
        if (block.data.get() == address) return handle;
    }
    return 0;
}

UINT GlobalHeap::flags(HGLOBAL handle) const {
    std::lock_guard lock(mutex_);
    auto it = blocks_.find(handle);
    if (it == blocks_.end()) return 0;
    UINT result = it->second.locks;
    if (!it->second.data) result |= GMEM_DISCARDED;
    return result;
}

}  // namespace kernel
