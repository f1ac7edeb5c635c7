// Stand-ins for the message box and dialog functions while the window
// manager's dialog manager is being built: they record what would have been
// shown and answer at once. Weak, so the real functions replace them.
#pragma once

#include <string>
#include <vector>

#include "windows.h"

namespace test {

struct ShownBox {
    HWND owner;
    std::string text;
    std::string caption;
    UINT style;
};

struct RunDialog {
    std::string name;
    HWND owner;
    LPARAM init;
};

// Every message box shown so far (oldest first), and what the next one answers.
std::vector<ShownBox>& shown_boxes();
int& next_box_answer();
// Every dialog run so far.
std::vector<RunDialog>& run_dialogs();
// Forgets both, and answers IDOK again.
void forget_shown();

}  // namespace test
