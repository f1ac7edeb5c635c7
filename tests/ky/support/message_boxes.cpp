/*
 * Reads the active message box the way a person sees it, then answers it. answer_box queues a
 * robot step. When the step runs, it records the box's owner, text and caption, and a style
 * rebuilt from the icon and buttons the box contains. It then presses the chosen button, or Enter
 * for the default.
 */
#include "message_boxes.h"

#include <gtest/gtest.h>

namespace test {

namespace {

// Control ids of the box's text and icon controls, looked up with GetDlgItem.
constexpr int kTextId = 0xFFFE;
constexpr int kIconId = 0xFFFF;

std::string text_of(HWND hwnd) {
    // Text longer than 1023 characters is cut; the zeroed buffer gives an empty string when
    // nothing is read.
    char buffer[1024] = {};
    GetWindowText(hwnd, buffer, sizeof buffer);
    return buffer;
}

UINT icon_style(HWND box) {
    const HWND icon = GetDlgItem(box, kIconId);
    if (icon == 0) return 0;
    const auto shown = static_cast<HICON>(SendMessage(icon, STM_GETICON, 0, 0));
    struct Kind {
        LPCSTR name;
        UINT style;
    } const kinds[] = {{IDI_HAND, MB_ICONHAND},
                       {IDI_QUESTION, MB_ICONQUESTION},
                       {IDI_EXCLAMATION, MB_ICONEXCLAMATION},
                       {IDI_ASTERISK, MB_ICONINFORMATION}};
    // The icon kind is matched by comparing the shown icon's handle with each system icon's
    // handle.
    for (const Kind& k : kinds)
        if (LoadIcon(0, k.name) == shown) return k.style;
    return 0xFFFF;  // an icon of no known kind
}

UINT button_style(HWND box) {
    const bool ok = GetDlgItem(box, IDOK) != 0;
    const bool cancel = GetDlgItem(box, IDCANCEL) != 0;
    const bool yes = GetDlgItem(box, IDYES) != 0;
    const bool no = GetDlgItem(box, IDNO) != 0;
    // Yes and No together decide first, giving MB_YESNOCANCEL when Cancel is also present; a box
    // with neither pair counts as MB_OK.
    if (yes && no) return cancel ? MB_YESNOCANCEL : MB_YESNO;
    if (ok && cancel) return MB_OKCANCEL;
    return MB_OK;
}

}  // namespace

void answer_box(user::Robot& robot, std::vector<ShownBox>& seen, int answer) {
    // robot and seen are captured by reference, so both must outlive the queued step.
    robot.then([&robot, &seen, answer] {
        const HWND box = GetActiveWindow();
        seen.push_back(ShownBox{GetWindow(box, GW_OWNER), text_of(GetDlgItem(box, kTextId)),
                                text_of(box),
                                static_cast<UINT>(icon_style(box) | button_style(box))});
        if (answer == kDefaultButton) {
            robot.press("Enter");
            return;
        }
        const HWND button = GetDlgItem(box, answer);
        // When the button is missing, the expectation fails and Esc is pressed instead.
        EXPECT_NE(button, 0) << "no button " << answer << " in \"" << seen.back().text << "\"";
        if (button != 0)
            robot.click(button);
        else
            robot.press("Esc");
    });
}

}  // namespace test
