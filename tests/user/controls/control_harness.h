// A parent window that records what its controls tell it (WM_COMMAND,
// WM_VSCROLL, WM_HSCROLL), and a robot.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/user/robot/robot.h"
#include "windows.h"

namespace test {

struct Heard {
    UINT msg;
    WPARAM wp;  // WM_COMMAND: the id; scrolling: the code
    WORD low;   // WM_COMMAND: the control; scrolling: the position
    WORD high;  // WM_COMMAND: the notification; scrolling: the control
};

class ControlHarness : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A child control of the parent window.
    HWND control(const char* cls, const char* text, DWORD style, int x, int y, int cx, int cy,
                 int id);
    std::vector<Heard>& heard();
    // The parent's answer to WM_VKEYTOITEM and WM_CHARTOITEM (unset: -1).
    std::function<LRESULT(UINT, WPARAM)>& key_to_item();
    // Runs when the parent has heard WM_VSCROLL or WM_HSCROLL (message, code).
    std::function<void(UINT, WPARAM)>& on_scroll();
    // The notification codes heard from control `id`, in order.
    std::vector<WORD> notifications(int id);

    HWND parent_ = 0;
    std::unique_ptr<user::Robot> robot_;
};

}  // namespace test
