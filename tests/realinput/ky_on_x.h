// KY and the DBA as real processes on a private X server (with no window
// manager, or with openbox), each on its own private desktop and Windows
// folder. Tests act only through the X server's test extension (XInput) and
// look through kyrobot's read-only requests and the screen's pixels.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "screen_pixels.h"
#include "support/desktop_session.h"
#include "x_input.h"
#include "x_server.h"

enum class WindowManager { Absent, Openbox };
void PrintTo(WindowManager wm, std::ostream* out);

// A window's rectangles on the X screen.
struct Placement {
    ScreenRect window, client;
};

class KyOnX : public ::testing::TestWithParam<WindowManager> {
protected:
    void SetUp() override;
    void TearDown() override;

    // Settings written into WIN.INI before KY starts, after the demo login
    // is made: section, key, value.
    virtual std::vector<std::array<std::string, 3>> settings() const { return {}; }
    // Called with the folder KY starts in before it starts.
    virtual void prepare_folder(const std::string&) {}

    // The desktop screen's scale (KY_SCALE): each of KY's pixels is a square
    // of that many screen pixels.
    virtual int scale() const { return 1; }
    // The X screen's size.
    virtual std::pair<int, int> screen_size() const { return {1024, 768}; }

    bool with_window_manager() const { return GetParam() == WindowManager::Openbox; }

    // kyrobot's answer, without its last line end.
    std::string ask(const std::vector<std::string>& args);
    std::vector<Child> children(const std::string& window);
    std::string text(const std::string& window);
    std::optional<Placement> placement(const std::string& window);
    // The MDI client of KY's frame and its pads, in creation order of the robot's listing.
    std::string mdi_client();
    std::vector<Child> pads();
    std::string edit_of(const std::string& pad);
    // The active pad ("" when none), asked of the MDI client.
    std::string active_pad();
    // True when the edit control says its text was changed.
    bool modified(const std::string& edit);
    // The edit control's first visible line.
    long top_line(const std::string& edit);
    // KY's own top-level windows of a class (dialogs "#32770", menus "MenuPopup").
    std::vector<std::string> ky_windows(const std::string& cls);
    // The vertical bar of a window: position, minimum, maximum.
    std::optional<std::vector<long>> vertical_scroll(const std::string& window);

    // True when the X screen shows the window as KY drew it (the robot's
    // picture of its rectangle and the screen's pixels there agree but for a
    // caret's worth).
    // Only the client area is compared unless `whole` is set: a window
    // manager draws the frames of its own.
    bool shown_as_drawn(const std::string& window, bool whole = false);
    // Waits (bounded) until it is.
    bool wait_shown(const std::string& window, bool whole = false);

    // Waits until KY has handled the input made so far and is idle.
    void settle();
    // Asks `done` until it answers true or `limit` passes.
    static bool wait_for(const std::function<bool()>& done,
                         std::chrono::milliseconds limit = std::chrono::seconds(5));

    // Opens a menu of KY's bar with Alt, then its letter (one after the
    // other); answers the open menu ("" when none opened).
    std::string open_menu_by_keys(const std::string& letter);
    // KY's open menu, waiting a moment for one ("" when none).
    std::string open_menu();

    // Clicks at a point of a window's client area given as fractions of its size.
    void click_in(const std::string& window, double fx = 0.5, double fy = 0.5);
    // The middle of a title of KY's menu bar ("File" ... "Help"); the bar
    // starts with the pad's system box while a pad is maximized.
    std::pair<int, int> menu_title_point(const std::string& title);
    // Clicks a title of the bar and answers the menu that opened, once it is
    // on the screen ("" when none).
    std::string open_menu_by_mouse(const std::string& title);
    // Clicks the nth item (0-based, separators counted as their height) of an open menu.
    void click_menu_item(const std::string& menu, int index);
    // Types into the active pad and waits until its edit holds the text;
    // answers whether it came.
    [[nodiscard]] bool type_into(const std::string& edit, const std::string& text);
    // Runs the active pad's query with Ctrl+X and answers the pad its result
    // arrived in ("" when none came).
    std::string execute_and_wait_for_result();

    // The whole screen as PNG in the build folder; answers the path.
    std::string picture(const std::string& name);

    std::unique_ptr<DesktopSession> session;
    std::unique_ptr<XServer> x;
    std::unique_ptr<XInput> input;
    std::string ky_folder;
};

// "NoWindowManager" / "Openbox" for the test names.
std::string window_manager_name(const ::testing::TestParamInfo<WindowManager>& info);

#define KY_ON_X_PASSES(suite)                                                                  \
    INSTANTIATE_TEST_SUITE_P(, suite,                                                          \
                             ::testing::Values(WindowManager::Absent, WindowManager::Openbox), \
                             window_manager_name)
