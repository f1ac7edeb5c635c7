// A program with a parent window for edit controls: its own task (so that the
// controls keep their text in its local heap), a parent that records the
// notifications it gets, and a robot to type and click.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/kernel/task.h"
#include "platform/user/robot/robot.h"
#include "windows.h"

namespace test {

// One WM_COMMAND from an edit control, unpacked.
struct Notice {
    WORD id;
    HWND control;
    WORD code;
};

class EditFixture : public ::testing::Test {
protected:
    static constexpr DWORD kPadStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL |
                                       ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL |
                                       ES_NOHIDESEL;
    static constexpr DWORD kWrapStyle =
        WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | ES_NOHIDESEL;

    void SetUp() override;
    void TearDown() override;

    // A child edit control of the parent window with id 512 (or `id`).
    HWND make_edit(DWORD style = kPadStyle, const char* text = "", int width = 300,
                   int height = 200, WORD id = 512);
    // The control's whole text, read with WM_GETTEXT.
    std::string text_of(HWND edit) const;
    // EM_GETSEL unpacked.
    std::pair<int, int> selection(HWND edit) const;
    void set_selection(HWND edit, int start, int end) const;
    // The notification codes received so far from `edit`, and a fresh start.
    std::vector<WORD> codes(HWND edit) const;
    void forget_notices() { notices().clear(); }
    // The width of one character of the fixed system font.
    int fixed_char_width() const;

    static std::vector<Notice>& notices();

    std::unique_ptr<kernel::Task> task;
    kernel::Task* previous_task = nullptr;
    HWND parent = 0;
    user::Robot robot;
};

}  // namespace test
