// The program's clipboard: who has it open, who owns it, and its data blocks
// by format (see win/clipboard.h for the rules a program sees, and
// clipboard_seam.h for how other programs' clipboards join it).
#pragma once

#include <vector>

#include "platform/user/clipboard/clipboard_seam.h"
#include "win/types.h"

#pragma GCC visibility push(default)

namespace user {

class Clipboard {
public:
    // The one clipboard of the program.
    static Clipboard& instance();

    bool open(HWND hwnd);
    bool close();
    bool empty();
    HANDLE set(UINT format, HANDLE block);
    HANDLE get(UINT format);
    bool available(UINT format);
    int count();
    UINT next_format(UINT format);
    HWND owner() const { return owner_; }
    HWND opened_by() const { return is_open_ ? open_window_ : 0; }

    // Frees everything and forgets owner and opener (for tests and shutdown).
    void reset();

private:
    struct Entry {
        UINT format = 0;
        HANDLE block = 0;  // a global block; 0 until a delayed format is rendered
    };
    Entry* find(UINT format);
    void free_all();
    void take_from_others();
    ClipboardContents contents();

    std::vector<Entry> entries_;
    bool is_open_ = false;
    HWND open_window_ = 0;
    HWND owner_ = 0;
    bool changed_ = false;
};

}  // namespace user

#pragma GCC visibility pop
