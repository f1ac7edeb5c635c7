// A top-level window with the fixture's menu bar, for the menu tests: it
// records the menu messages it hears, runs the program's message loop with
// the fixture's accelerators, and makes keys and clicks as a person would.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/kernel/task.h"
#include "win/user.h"

namespace menutest {

struct Heard {
    UINT msg;
    WPARAM wp;
    LPARAM lp;
};

class MenuWindowTest : public ::testing::Test {
protected:
    MenuWindowTest();
    ~MenuWindowTest() override;

    // Makes and shows the window (style, with the fixture menu unless `menu` 0).
    HWND make_window(DWORD style = WS_OVERLAPPEDWINDOW, bool with_menu = true);

    // Runs the message loop until nothing is waiting: each message goes through
    // the accelerators of the fixture, then TranslateMessage and DispatchMessage.
    void pump();

    // Input, queued and then pumped by the caller.
    void key_down(UINT vk);
    void key_up(UINT vk);
    void tap(UINT vk);                   // down and up
    void chord(UINT modifier, UINT vk);  // modifier held around a tap
    void click(POINT screen);            // button down and up
    void press(POINT screen);            // move there, button down
    void release(POINT screen);          // button up
    void move_to(POINT screen);

    // The menu messages heard (WM_INITMENU, WM_INITMENUPOPUP, WM_COMMAND,
    // WM_SYSCOMMAND), in order.
    std::vector<Heard> heard(UINT msg) const;
    std::vector<UINT> order() const;
    // The commands heard as WM_COMMAND.
    std::vector<WPARAM> commands() const;

    // The shown popup menu windows (topmost first) and the items of one.
    std::vector<HWND> popups() const;
    std::vector<std::string> items_of(HWND popup, long* selected = nullptr,
                                      std::vector<long>* states = nullptr) const;

    // A bar item's centre on the screen.
    POINT bar_item_centre(int index) const;

    // The window procedure: records, then leaves the rest to DefWindowProc.
    static LRESULT proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

    kernel::Task task_;
    kernel::Task* previous_ = nullptr;
    HWND hwnd_ = 0;
    HACCEL accel_ = 0;
    std::vector<Heard> log_;
    // The key and character messages the window heard (WM_KEYFIRST..WM_KEYLAST).
    std::vector<Heard> keys_;
    // Called for every WM_INITMENU and WM_MENUSELECT the window hears.
    std::function<void(HMENU)> on_init_menu;
    std::function<void(WPARAM, LPARAM)> on_menu_select;
    // Answers WM_MENUCHAR when set.
    std::function<LRESULT(WPARAM, LPARAM)> on_menu_char;
    // Called for every message of WM_USER and above.
    std::function<void(UINT)> on_user_message;
};

}  // namespace menutest
