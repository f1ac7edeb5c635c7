// Where this program's clipboard meets the clipboards of others.
//
// The clipboard is complete inside one program. When the desktop joins
// programs that run in separate processes, and the screen joins the system
// clipboard (UTF-8, LF line ends), they install these two hooks; this is the
// ONE place where that happens:
//  - `publish` is called by CloseClipboard when this program changed the
//    clipboard, with every format that it holds as bytes (rendering delayed
//    formats first);
//  - `fetch` is asked whenever the clipboard is opened or queried; when
//    another program (or the system) published newer contents since, it
//    answers them and they replace this program's.
// Without hooks the clipboard is this program's alone.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "win/types.h"

#pragma GCC visibility push(default)

namespace user {

// The clipboard's data as bytes, format by format, in the order they were set.
using ClipboardContents = std::vector<std::pair<UINT, std::string>>;

struct ClipboardSeam {
    std::function<void(const ClipboardContents&)> publish;
    std::function<std::optional<ClipboardContents>()> fetch;
};

// The one seam record of the program; empty members mean "no desktop".
ClipboardSeam& clipboard_seam();

}  // namespace user

#pragma GCC visibility pop
