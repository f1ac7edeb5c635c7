// A program of module "DLGTEST" for dialog tests: a task, a sandboxed DOS
// namespace, an owner window that records the messages posted to it, and a
// robot. Dialog procedures are given as lambdas; a script of robot steps runs
// while a modal dialog waits for input.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/kernel/task.h"
#include "platform/user/robot/robot.h"
#include "support/dos_sandbox.h"
#include "windows.h"

namespace test {

using DialogFn = std::function<BOOL(HWND, UINT, WPARAM, LPARAM)>;

class DialogHarness : public DosSandbox {
protected:
    void SetUp() override;
    void TearDown() override;

    HINSTANCE instance() const { return task_->instance(); }
    // The module whose resources the program has.
    virtual const char* module() const { return "DLGTEST"; }
    // The DLGPROC that calls `fn` (one at a time).
    DLGPROC proc(DialogFn fn);
    // The dialog most recently given WM_INITDIALOG through proc().
    HWND dialog() const;
    // The messages posted or sent to the owner window beyond its creation.
    std::vector<UINT>& owner_messages();

    // Queues steps for the robot, then one that fails the test and closes a
    // dialog still open, so a script that does not end its dialog cannot hang.
    void script(std::vector<std::function<void()>> steps);

    std::unique_ptr<kernel::Task> task_;
    kernel::Task* previous_ = nullptr;
    HWND owner_ = 0;
    std::unique_ptr<user::Robot> robot_;
};

// The ids of the WM_COMMAND messages a standard dialog procedure heard.
struct CommandLog {
    std::vector<int> ids;
    std::vector<int> codes;
};

// A dialog procedure: WM_INITDIALOG answers `focus_first`; IDOK and IDCANCEL
// end the dialog with their id; radio buttons check themselves in their group
// (CheckRadioButton from `first_radio` to `last_radio`); check box `check_id`
// toggles. Every WM_COMMAND is logged.
DialogFn standard_dialog(CommandLog& log, BOOL focus_first = TRUE, int first_radio = 0,
                         int last_radio = 0, int check_id = 0);

}  // namespace test
