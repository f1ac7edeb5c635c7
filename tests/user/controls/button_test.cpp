// Buttons of every kind: clicks by mouse and space bar, check states, the
// codes they give the dialog manager, and what the robot reads of them.
#include "control_harness.h"

namespace {

using test::ControlHarness;

// Adds nothing to the harness. Each test creates its buttons as children of the fixture's parent
// window.
class Buttons : public ControlHarness {};

TEST_F(Buttons, ClicksChangeAutomaticKindsAndAlwaysNotify) {
    struct Case {
        const char* name;
        DWORD style;
        // BM_GETCHECK after each click. The auto check box toggles 1, 0, 1, the auto three-state
        // cycles 1, 2, 0, and the auto radio stays checked. The manual kinds never change their
        // own state.
        std::vector<int> checks;  // after each of three clicks
    } const cases[] = {
        {"push", BS_PUSHBUTTON, {0, 0, 0}},
        {"check box", BS_CHECKBOX, {0, 0, 0}},
        {"auto check box", BS_AUTOCHECKBOX, {1, 0, 1}},
        {"auto three-state", BS_AUTO3STATE, {1, 2, 0}},
        {"radio", BS_RADIOBUTTON, {0, 0, 0}},
        {"auto radio", BS_AUTORADIOBUTTON, {1, 1, 1}},
    };
    // "++id" gives each case its own id, starting at 11, so that id is the one notifications()
    // filters on.
    int id = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND b = control("button", "&Choice", c.style | WS_TABSTOP, 10, 10, 120, 24, ++id);
        std::vector<int> got;
        for (int i = 0; i < 3; ++i) {
            robot_->click(b);
            robot_->wait_idle();
            got.push_back(static_cast<int>(SendMessage(b, BM_GETCHECK, 0, 0)));
        }
        EXPECT_EQ(got, c.checks);
        // Every kind, automatic or not, sends BN_CLICKED once per click, so three clicks give
        // three codes.
        EXPECT_EQ(notifications(id), (std::vector<WORD>{BN_CLICKED, BN_CLICKED, BN_CLICKED}));
        // A mouse click moves the focus to the button it pressed.
        EXPECT_EQ(GetFocus(), b);
        DestroyWindow(b);
    }
}

// A and D each start a group with WS_GROUP, so B and C belong to A's group. Clicking C clears A,
// but D in the other group keeps the check set through BM_SETCHECK.
TEST_F(Buttons, AutomaticRadioButtonsClearTheirGroup) {
    HWND a = control("button", "A", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 10, 10, 80, 20, 1);
    HWND b = control("button", "B", BS_AUTORADIOBUTTON, 10, 30, 80, 20, 2);
    HWND c = control("button", "C", BS_AUTORADIOBUTTON, 10, 50, 80, 20, 3);
    HWND other = control("button", "D", BS_AUTORADIOBUTTON | WS_GROUP, 10, 70, 80, 20, 4);
    SendMessage(other, BM_SETCHECK, 1, 0);
    robot_->click(a);
    robot_->click(c);
    robot_->wait_idle();
    EXPECT_EQ(robot_->checked(a), 0);
    EXPECT_EQ(robot_->checked(b), 0);
    EXPECT_EQ(robot_->checked(c), 1);
    EXPECT_EQ(robot_->checked(other), 1);  // another group
}

TEST_F(Buttons, SpaceBarClicksTheFocusedButton) {
    HWND b = control("button", "Box", BS_AUTOCHECKBOX | WS_TABSTOP, 10, 10, 80, 20, 7);
    SetFocus(b);
    // The space bar clicks only the button that has the focus, which is why SetFocus comes first;
    // the result matches one mouse click.
    robot_->press("Space");
    robot_->wait_idle();
    EXPECT_EQ(robot_->checked(b), 1);
    EXPECT_EQ(notifications(7), std::vector<WORD>{BN_CLICKED});
}

// Without WS_TABSTOP and disabled, the button must keep its check at 0, send no BN_CLICKED, and be
// reported as disabled by the robot.
TEST_F(Buttons, DisabledButtonsIgnoreTheMouse) {
    HWND b = control("button", "Box", BS_AUTOCHECKBOX, 10, 10, 80, 20, 7);
    EnableWindow(b, FALSE);
    robot_->click(b);
    robot_->wait_idle();
    EXPECT_EQ(robot_->checked(b), 0);
    EXPECT_TRUE(notifications(7).empty());
    EXPECT_FALSE(robot_->enabled(b));
}

TEST_F(Buttons, StatesAndCodes) {
    struct Case {
        DWORD style;
        LRESULT code;
        // Only check boxes and radio buttons keep a check set by BM_SETCHECK; for the others the
        // robot's checked() is an empty optional.
        bool checkable;
    } const cases[] = {
        {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON, false},
        {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON, false},
        {BS_CHECKBOX, DLGC_BUTTON, true},
        {BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON, true},
        {BS_GROUPBOX, DLGC_STATIC, false},
    };
    for (const Case& c : cases) {
        HWND b = control("button", "x", c.style, 10, 10, 80, 20, 1);
        EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), c.code) << c.style;
        SendMessage(b, BM_SETCHECK, 1, 0);
        EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), c.checkable ? 1 : 0) << c.style;
        EXPECT_EQ(robot_->checked(b).has_value(), c.checkable) << c.style;
        SendMessage(b, BM_SETSTATE, TRUE, 0);
        // The 0x0004 bit of BM_GETSTATE follows BM_SETSTATE on and off for every style, the group
        // box included.
        EXPECT_TRUE(SendMessage(b, BM_GETSTATE, 0, 0) & 0x0004) << c.style;
        SendMessage(b, BM_SETSTATE, FALSE, 0);
        EXPECT_FALSE(SendMessage(b, BM_GETSTATE, 0, 0) & 0x0004) << c.style;
        DestroyWindow(b);
    }
    HWND b = control("button", "x", BS_PUSHBUTTON, 10, 10, 80, 20, 1);
    // BM_SETSTYLE turns a plain push button into the default one, and its dialog code changes with
    // it.
    SendMessage(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
}

}  // namespace
