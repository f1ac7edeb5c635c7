// A KY task for tests: the program's data segment (so the application state
// and the local heap are real), its string table, a frame window, an MDI
// client stand-in, and pads made like KY's: a "Dialog" window with the pad
// words and one multi-line edit control (id 512) keeping its text in the
// task's local heap. Files live in a sandbox whose home folder is C:\.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "message_boxes.h"
#include "platform/kernel/task.h"
#include "platform/user/robot/robot.h"
#include "shell/app_state.h"
#include "support/dos_sandbox.h"

namespace test {

class KyFixture : public DosSandbox {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new pad holding `text`, unchanged, made the active pad.
    HWND make_pad(const std::string& text = "");
    static HWND edit_of(HWND pad) { return GetWindowWord(pad, PAD_EDIT); }
    // The pad's whole text, read with WM_GETTEXT.
    static std::string text_of(HWND pad);
    static std::pair<int, int> selection_of(HWND pad);
    static void select(HWND pad, int start, int end);

    // Expects a message box the next time the program waits for input: it is
    // read into `boxes` and answered with the button `answer`.
    void expect_box(int answer = IDOK) { test::answer_box(robot, boxes, answer); }

    std::vector<ShownBox> boxes;
    std::unique_ptr<kernel::Task> task;
    kernel::Task* previous_task = nullptr;
    user::Robot robot;
};

}  // namespace test
