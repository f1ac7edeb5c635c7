// The program's own templates (module "KY") under the dialog manager: the
// error report with its sorted token list and stop sign, and the About box
// with its icon and centred texts.
#include <gtest/gtest.h>

#include <filesystem>

#include "dialog_harness.h"
#include "platform/user/robot/reviewed_picture.h"

namespace {

using test::DialogHarness;
using Items = std::vector<std::string>;

class ProgramTemplates : public DialogHarness {
protected:
    const char* module() const override { return "KY"; }
};

TEST_F(ProgramTemplates, ErrorReportListsTheTokensSortedWithTheFirstSelected) {
    Items tokens;
    int focus_id = 0;
    RECT client{};
    gdi::Surface shot;
    auto dialog_proc = [](HWND d, UINT m, WPARAM wp, LPARAM) -> BOOL {
        if (m == WM_INITDIALOG) {
            SetDlgItemText(d, 50, "ERROR Unknown column. Error detected at line 3 of the parser");
            for (const char* t : {"WHERE", "FROM", "GROUP", "ORDER"})
                SendDlgItemMessage(d, 49, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
            SendDlgItemMessage(d, 49, LB_SETCURSEL, 0, 0);
            return TRUE;
        }
        if (m == WM_COMMAND && (wp == IDOK || wp == IDCANCEL)) {
            EndDialog(d, 0);
            return TRUE;
        }
        return FALSE;
    };
    script({[&] {
                tokens = robot_->items(GetDlgItem(dialog(), 49)).value_or(Items{});
                focus_id = GetDlgCtrlID(GetFocus());
                GetClientRect(dialog(), &client);
                shot = robot_->screenshot(dialog());
            },
            [&] { robot_->press("Enter"); }});
    EXPECT_EQ(DialogBoxParam(instance(), "DialogErrorDlg", owner_, proc(dialog_proc), 0), 0);
    EXPECT_EQ(tokens, (Items{"FROM", "GROUP", "ORDER", "WHERE"}));
    EXPECT_EQ(focus_id, 49);  // the first tab stop
    EXPECT_EQ(client.right, 300);
    EXPECT_EQ(client.bottom, 92 * 13 / 8);
    namespace fs = std::filesystem;
    std::string problem = user::compare_with_reviewed(
        shot, (fs::path(KY_SOURCE_DIR) / "tests/user/dialogs/golden/error_dialog.png").string(),
        (fs::path(KY_BINARY_DIR) / "tests/user/dialogs/error_dialog-ACTUAL.png").string());
    EXPECT_TRUE(problem.empty()) << problem;
}

TEST_F(ProgramTemplates, AboutBoxShowsItsIconAndTexts) {
    HICON icon = 0;
    std::string version;
    auto dialog_proc = [](HWND d, UINT m, WPARAM wp, LPARAM) -> BOOL {
        if (m == WM_INITDIALOG) return TRUE;
        if (m == WM_COMMAND && wp == IDOK) {
            EndDialog(d, IDOK);
            return TRUE;
        }
        return FALSE;
    };
    script({[&] {
                for (HWND h : robot_->find_all({"static", "", dialog()}))
                    if ((GetWindowLong(h, GWL_STYLE) & 0x0F) == SS_ICON)
                        icon = static_cast<HICON>(SendMessage(h, STM_GETICON, 0, 0));
                version = robot_->text(robot_->find_control(dialog(), "Version X.XX"));
            },
            [&] { robot_->press("Esc"); }, [&] { robot_->press("Enter"); }});
    EXPECT_EQ(DialogBox(instance(), "DialogAboutDlg", owner_, proc(dialog_proc)), IDOK);
    EXPECT_NE(icon, 0);
    EXPECT_EQ(version, "Version X.XX");
}

}  // namespace
