// The text of an edit control: one zero-terminated buffer of Windows-1252 bytes
// with CR LF line ends, held in a moveable block of a local heap. The block is
// the only copy of the text, so that a program may read it in place through
// its handle. Every operation locks the block only while it runs; a block that
// is discarded (0 bytes) or no longer live reads as the empty text.
#pragma once

#include <string>
#include <string_view>

#include "win/types.h"

#pragma GCC visibility push(default)

namespace kernel {
class LocalHeap;
}

namespace user::edit {

class TextStore {
public:
    // A store over `heap`, holding no block yet.
    explicit TextStore(kernel::LocalHeap& heap) : heap_(&heap) {}

    // Makes a fresh empty text: a moveable block of one zero byte. Answers
    // false when the heap has no room (the store then holds no block).
    bool create();
    // Takes over `block` (a moveable block of the same heap) as the text. The
    // block held before is forgotten, not freed: its owner frees it.
    void adopt(HLOCAL block) { handle_ = block; }
    // Frees the held block; the store then holds none.
    void release();
    // The block's handle, or 0.
    HLOCAL handle() const { return handle_; }
    kernel::LocalHeap& heap() { return *heap_; }

    // The number of bytes before the terminator (never past the block's end).
    UINT length() const;
    // A copy of the whole text, or of `count` bytes from `pos` (clipped).
    std::string text() const;
    std::string substr(UINT pos, UINT count) const;

    // Replaces `count` bytes at `pos` (clipped to the text) with `with`. When
    // the heap cannot make the block large enough the text stays exactly as
    // it was and the answer is false.
    bool replace(UINT pos, UINT count, std::string_view with);

    // Read access to the text while the object lives (the block stays locked).
    class View {
    public:
        View(const TextStore& store);
        ~View();
        View(const View&) = delete;
        View& operator=(const View&) = delete;
        std::string_view text() const { return text_; }

    private:
        const TextStore& store_;
        bool locked_ = false;
        std::string_view text_;
    };

private:
    kernel::LocalHeap* heap_;
    HLOCAL handle_ = 0;
};

}  // namespace user::edit

#pragma GCC visibility pop
