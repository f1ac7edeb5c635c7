/*
 * Keeps the program's clipboard as global memory blocks, one per format, in the order they were
 * set. OpenClipboard and CloseClipboard bracket every change. Opening, and any query made while
 * closed, first asks the fetch hook for newer contents from other programs, which replace this
 * program's own. Closing hands every format to the publish hook as bytes, but only after a change.
 * A format set with a zero block is rendered on demand by asking its owner with WM_RENDERFORMAT.
 */
#include "platform/user/clipboard/clipboard.h"

#include <algorithm>
#include <cstring>

#include "platform/user/desktop_seam.h"
#include "win/clipboard.h"
#include "win/memory.h"
#include "win/user.h"

namespace user {

namespace {

// All three text formats are cut at their first NUL when read and given a terminator when written.
bool is_text_format(UINT format) {
    return format == CF_TEXT || format == CF_OEMTEXT || format == CF_DSPTEXT;
}

// The bytes of a global block (text up to its terminator).
std::string bytes_of(UINT format, HANDLE block) {
    // A 16-byte block holding "abc" and then zeros yields "abc" for a text format, but all 16
    // bytes for any other format; a block that fails to lock yields an empty string.
    const char* p = GlobalLock(block);
    if (!p) return {};
    std::size_t n = GlobalSize(block);
    if (is_text_format(format)) {
        const void* zero = std::memchr(p, 0, n);
        if (zero) n = static_cast<std::size_t>(static_cast<const char*>(zero) - p);
    }
    std::string s(p, n);
    GlobalUnlock(block);
    return s;
}

// A new global block holding `bytes` (and a terminator for text), or 0.
HANDLE block_of(UINT format, const std::string& bytes) {
    // One extra byte for a text format's terminator, and at least one byte in all; GMEM_ZEROINIT
    // makes that byte zero.
    const std::size_t size = bytes.size() + (is_text_format(format) ? 1 : 0);
    HANDLE h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT,
                           static_cast<DWORD>(std::max<std::size_t>(size, 1)));
    if (!h) return 0;
    if (char* p = GlobalLock(h)) {
        std::memcpy(p, bytes.data(), bytes.size());
        GlobalUnlock(h);
    }
    return h;
}

}  // namespace

ClipboardSeam& clipboard_seam() {
    static ClipboardSeam seam;
    return seam;
}

Clipboard& Clipboard::instance() {
    static Clipboard clipboard;
    return clipboard;
}

Clipboard::Entry* Clipboard::find(UINT format) {
    for (Entry& e : entries_)
        if (e.format == format) return &e;
    return nullptr;
}

void Clipboard::free_all() {
    // The owner is taken before freeing because it is told afterwards; owner_ itself is left for
    // the caller to set.
    const HWND previous = owner_;
    for (Entry& e : entries_)
        if (e.block) GlobalFree(e.block);
    entries_.clear();
    if (previous && IsWindow(previous)) SendMessage(previous, WM_DESTROYCLIPBOARD, 0, 0);
}

void Clipboard::take_from_others() {
    // Called only for its side effect of installing the desktop's hooks before the seam is read.
    desktop_seam();  // joining the desktop joins the clipboards too
    ClipboardSeam& seam = clipboard_seam();
    if (!seam.fetch) return;
    std::optional<ClipboardContents> theirs = seam.fetch();
    if (!theirs) return;
    free_all();
    // No window of this program can render the fetched contents, so they have no owner.
    owner_ = 0;
    for (const auto& [format, bytes] : *theirs)
        if (HANDLE h = block_of(format, bytes)) entries_.push_back(Entry{format, h});
}

bool Clipboard::open(HWND hwnd) {
    // A second open fails even when it comes from the window that already has the clipboard open.
    if (is_open_) return false;
    take_from_others();
    is_open_ = true;
    open_window_ = hwnd;
    changed_ = false;
    return true;
}

bool Clipboard::close() {
    if (!is_open_) return false;
    ClipboardSeam& seam = clipboard_seam();
    // Nothing is published when the program only read, so reading never overwrites others' newer
    // contents.
    if (changed_ && seam.publish) seam.publish(contents());
    is_open_ = false;
    open_window_ = 0;
    changed_ = false;
    return true;
}

bool Clipboard::empty() {
    if (!is_open_) return false;
    free_all();
    // Whoever empties the clipboard becomes its owner and receives WM_RENDERFORMAT and
    // WM_DESTROYCLIPBOARD later.
    owner_ = open_window_;
    changed_ = true;
    return true;
}

HANDLE Clipboard::set(UINT format, HANDLE block) {
    // A zero block is accepted and records a format whose data the owner renders later.
    if (!is_open_ || format == 0) return 0;
    if (Entry* e = find(format)) {
        // Replacing a format's block frees the old one, except when the same handle is set again.
        if (e->block && e->block != block) GlobalFree(e->block);
        e->block = block;
    } else {
        entries_.push_back(Entry{format, block});
    }
    changed_ = true;
    return block;
}

HANDLE Clipboard::get(UINT format) {
    if (!is_open_) return 0;
    Entry* e = find(format);
    if (!e) return 0;
    if (e->block == 0 && owner_ && IsWindow(owner_)) {
        // Delayed rendering: the owner puts the data in with SetClipboardData.
        SendMessage(owner_, WM_RENDERFORMAT, static_cast<WPARAM>(format), 0);
        // The owner's SetClipboardData may have added formats and moved entries_, so the old
        // pointer is found again rather than reused.
        e = find(format);
    }
    return e ? e->block : 0;
}

bool Clipboard::available(UINT format) {
    if (!is_open_) take_from_others();
    return find(format) != nullptr;
}

int Clipboard::count() {
    if (!is_open_) take_from_others();
    return static_cast<int>(entries_.size());
}

UINT Clipboard::next_format(UINT format) {
    if (!is_open_) return 0;
    // Format 0 starts the enumeration; the last format, or one not held, answers 0.
    if (format == 0) return entries_.empty() ? 0 : entries_.front().format;
    for (std::size_t i = 0; i + 1 < entries_.size(); ++i)
        if (entries_[i].format == format) return entries_[i + 1].format;
    return 0;
}

ClipboardContents Clipboard::contents() {
    ClipboardContents out;
    // Indexed rather than range-for, because rendering through get can append to entries_ while
    // the loop runs.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const UINT format = entries_[i].format;
        HANDLE block = get(format);
        if (block) out.emplace_back(format, bytes_of(format, block));
    }
    return out;
}

void Clipboard::reset() {
    // Unlike free_all, this sends no WM_DESTROYCLIPBOARD to the owner.
    for (Entry& e : entries_)
        if (e.block) GlobalFree(e.block);
    entries_.clear();
    is_open_ = false;
    open_window_ = 0;
    owner_ = 0;
    changed_ = false;
}

}  // namespace user
