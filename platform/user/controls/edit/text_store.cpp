#include "platform/user/controls/edit/text_store.h"

#include <algorithm>
#include <cstring>

#include "platform/kernel/memory/local_heap.h"
#include "win/memory.h"

namespace user::edit {

namespace {

// Blocks grow in steps of this many bytes, so that typing does not move the
// block at every key; when a step does not fit, the exact size is tried.
constexpr UINT kGrowStep = 32;
// A block shrinks back when it holds this much more than the text needs.
constexpr UINT kShrinkSlack = 256;
// The largest text a block of 64 KiB can hold with its terminator.
constexpr std::size_t kMaxText = 0xFFFE;

}  // namespace

bool TextStore::create() {
    handle_ = heap_->alloc(LMEM_MOVEABLE | LMEM_ZEROINIT, 1);
    return handle_ != 0;
}

void TextStore::release() {
    if (handle_ != 0) heap_->free(handle_);
    handle_ = 0;
}

TextStore::View::View(const TextStore& store) : store_(store) {
    if (store.handle_ == 0) return;
    const char* p = store.heap_->lock(store.handle_);
    if (!p) return;
    locked_ = true;
    const std::size_t size = store.heap_->size(store.handle_);
    const void* zero = std::memchr(p, 0, size);
    const std::size_t len =
        zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - p) : size;
    text_ = std::string_view(p, std::min(len, kMaxText));
}

TextStore::View::~View() {
    if (locked_) store_.heap_->unlock(store_.handle_);
}

UINT TextStore::length() const {
    View v(*this);
    return static_cast<UINT>(v.text().size());
}

std::string TextStore::text() const {
    View v(*this);
    return std::string(v.text());
}

std::string TextStore::substr(UINT pos, UINT count) const {
    View v(*this);
    std::string_view t = v.text();
    if (pos >= t.size()) return {};
    return std::string(t.substr(pos, count));
}

bool TextStore::replace(UINT pos, UINT count, std::string_view with) {
    if (handle_ == 0) return false;
    const UINT old_len = length();
    pos = std::min(pos, old_len);
    count = static_cast<UINT>(std::min<std::size_t>(count, old_len - pos));
    const std::size_t new_len = std::size_t{old_len} - count + with.size();
    if (new_len > kMaxText) return false;
    const std::size_t need = new_len + 1;
    const std::size_t size = heap_->size(handle_);
    if (need > size) {
        const std::size_t step =
            std::min<std::size_t>((need + kGrowStep - 1) / kGrowStep * kGrowStep, 0xFFFF);
        if (heap_->realloc(handle_, static_cast<UINT>(step), LMEM_MOVEABLE) == 0 &&
            heap_->realloc(handle_, static_cast<UINT>(need), LMEM_MOVEABLE) == 0)
            return false;
    }
    char* p = heap_->lock(handle_);
    if (!p) return false;
    // A block handed over without its terminator in the old size is ended here.
    std::memmove(p + pos + with.size(), p + pos + count, old_len - pos - count);
    if (!with.empty()) std::memcpy(p + pos, with.data(), with.size());
    p[new_len] = '\0';
    heap_->unlock(handle_);
    const std::size_t now = heap_->size(handle_);
    if (now > need + kShrinkSlack) heap_->realloc(handle_, static_cast<UINT>(need), LMEM_MOVEABLE);
    return true;
}

}  // namespace user::edit
