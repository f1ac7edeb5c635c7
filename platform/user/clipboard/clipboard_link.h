// Joins the program's clipboard to the others: the desktop's (programs of the
// same desktop, through `desktop`'s hooks, either of which may be empty) and
// the system clipboard of the screen (text only; a screen without one
// answers nothing).
#pragma once

#include "platform/user/clipboard/clipboard_seam.h"

namespace user {

// Installs clipboard_seam()'s hooks: publishing goes to the desktop and puts
// CF_TEXT on the system clipboard; fetching answers the desktop's newer
// contents, else the system clipboard's text when it changed there since this
// program last saw or set it.
void join_clipboards(ClipboardSeam desktop);

}  // namespace user
