// KY run whole, as its start-up runs it: the entry point on a test task with
// KY's data segment, WIN.INI and files in a sandbox (home folder C:\), and the
// robot acting in scripted steps while the program waits for input.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "message_boxes.h"
#include "platform/kernel/task.h"
#include "platform/user/robot/robot.h"
#include "res/ky_ids.h"
#include "shell/app_state.h"
#include "support/dos_sandbox.h"

namespace test {

class KyShell : public DosSandbox {
protected:
    void SetUp() override;
    void TearDown() override;

    // Sets a [TamorKy] key of WIN.INI.
    static void setting(const char* key, const char* value);
    static std::string setting(const char* key);

    // Queues a step for the next time KY waits for input.
    void step(std::function<void()> action) { robot.then(std::move(action)); }
    // Queues: read the message box then shown and press `answer`.
    void expect_box(int answer = IDOK) { answer_box(robot, boxes, answer); }
    // Queues a menu command (posted to the frame, as a chosen menu item).
    void command(WPARAM id);
    // Runs KY with `cmdline` until it ends; closes it at the end of the
    // script unless the script `ends_itself`. Answers the entry point's result.
    int run(const std::string& cmdline = "", bool ends_itself = false);

    // The open pads (not icon titles) in the MDI client's order, by title.
    static std::vector<std::string> pads();
    static std::string text_of(HWND pad);
    // The menu as WM_INITMENU leaves it: whether an item is greyed or checked.
    static bool greyed(UINT item);
    static bool checked(UINT item);
    static void open_menu();

    std::vector<ShownBox> boxes;
    std::unique_ptr<kernel::Task> task;
    kernel::Task* previous_task = nullptr;
    user::Robot robot;
};

}  // namespace test
