// The program's own templates (module "KY") under the dialog manager: the
// error report with its sorted token list and stop sign, and the About box
// with its icon and centred texts.
#include <gtest/gtest.h>

#include <filesystem>

#include "dialog_harness.h"
#include "support/reviewed_picture.h"

namespace {

using test::DialogHarness;
using Items = std::vector<std::string>;

// Runs the program's own dialog templates, taken from module KY through the module override, under
// the dialog manager. Each test brings its own procedure that fills the controls in WM_INITDIALOG.
// It then queues steps with script that read state and take screenshots while the dialog is up,
// and checks the values and the pictures after DialogBoxParam or DialogBox returns.
class ProgramTemplates : public DialogHarness {
protected:
    const char* module() const override { return "KY"; }
};

TEST_F(ProgramTemplates, ErrorReportListsTheTokensSortedWithTheFirstSelected) {
    Items tokens;
    int focus_id = 0;
    RECT client{};
    gdi::Surface shot;
    // The tokens are added out of order, so the sorted result comes from the list box itself, and
    // LB_SETCURSEL 0 then selects the first token after sorting.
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
    // Worked example: 92 dialog units down at 13 pixels per 8 units gives 1196 / 8, which
    // truncates to 149 pixels.
    EXPECT_EQ(client.bottom, 92 * 13 / 8);
    namespace fs = std::filesystem;
    std::string problem =
        test::compare_with_reviewed(shot, "tests/user/dialogs/golden/error_dialog");
    EXPECT_TRUE(problem.empty()) << problem;
}

TEST_F(ProgramTemplates, AboutBoxShowsItsIconAndTexts) {
    HICON icon = 0;
    std::string version;
    gdi::Surface shot;
    auto dialog_proc = [](HWND d, UINT m, WPARAM wp, LPARAM) -> BOOL {
        if (m == WM_INITDIALOG) return TRUE;
        if (m == WM_COMMAND && wp == IDOK) {
            EndDialog(d, IDOK);
            return TRUE;
        }
        return FALSE;
    };
    // Escape is pressed before Enter, but the result must still be IDOK: the procedure ends the
    // dialog only on IDOK, so Escape leaves it open.
    script({[&] {
                for (HWND h : robot_->find_all({"static", "", dialog()}))
                    if ((GetWindowLong(h, GWL_STYLE) & 0x0F) == SS_ICON)
                        icon = static_cast<HICON>(SendMessage(h, STM_GETICON, 0, 0));
                version = robot_->text(robot_->find_control(dialog(), "Version X.XX"));
                shot = robot_->screenshot(dialog());
            },
            [&] { robot_->press("Esc"); }, [&] { robot_->press("Enter"); }});
    EXPECT_EQ(DialogBox(instance(), "DialogAboutDlg", owner_, proc(dialog_proc)), IDOK);
    EXPECT_NE(icon, 0);
    EXPECT_EQ(version, "Version X.XX");
    namespace fs = std::filesystem;
    std::string problem = test::compare_with_reviewed(shot, "tests/user/dialogs/golden/about_box");
    EXPECT_TRUE(problem.empty()) << problem;
}

}  // namespace

namespace {

TEST_F(ProgramTemplates, OpenFileTemplateTabOrderMnemonicsAndEnter) {
    write_host("q.sql", "select 1;");
    write_host("data/r.sql", "select 2;");
    std::vector<int> focus;
    std::string typed;
    Items files;
    std::vector<int> commands;
    // Each WM_COMMAND is answered TRUE and only IDCANCEL ends the dialog, so the Enter step cannot
    // close it and the final Esc does; commands keeps only those whose notification is BN_CLICKED.
    auto dialog_proc = [&commands](HWND d, UINT m, WPARAM wp, LPARAM lp) -> BOOL {
        if (m == WM_INITDIALOG) {
            SetDlgItemText(d, 98, "*.SQL");
            SendDlgItemMessage(d, 98, EM_LIMITTEXT, 260, 0);
            // The whole pattern is selected so that the first typed characters replace it.
            SendDlgItemMessage(d, 98, EM_SETSEL, 0, MAKELPARAM(0, 260));
            char buf[260] = "*.SQL";
            // The same buffer feeds both listings: directories and drives into 97, then files into
            // 99, both with 100 showing the path.
            DlgDirList(d, buf, 97, 100, DDL_DIRECTORY | DDL_DRIVES | DDL_EXCLUSIVE);
            DlgDirList(d, buf, 99, 100, 0);
            return TRUE;
        }
        if (m == WM_COMMAND) {
            if (HIWORD(static_cast<DWORD>(lp)) == BN_CLICKED) commands.push_back(wp);
            if (wp == IDCANCEL) EndDialog(d, 0);
            return TRUE;
        }
        return FALSE;
    };
    auto note = [&] { focus.push_back(GetDlgCtrlID(GetFocus())); };
    auto press = [this](const char* key) { return [this, key] { robot_->press(key); }; };
    script({note,
            [&] {
                files = robot_->items(GetDlgItem(dialog(), 99)).value_or(Items{});
                // Only q.sql matches *.SQL in the starting directory; r.sql sits in the data
                // subdirectory.
                robot_->type("abc");
            },
            [&] {
                char b[64];
                GetDlgItemText(dialog(), 98, b, sizeof b);
                typed = b;
            },
            press("Tab"),
            note,
            press("Tab"),
            note,
            press("Tab"),
            note,
            press("Tab"),
            note,
            press("Tab"),
            note,
            press("Alt+F"),
            note,
            press("Alt+D"),
            note,
            press("Alt+N"),
            note,
            press("Enter"),
            press("Esc")});
    DialogBoxParam(instance(), "DialogOpenDlg", owner_, proc(dialog_proc), 0);
    EXPECT_EQ(files, (Items{"q.sql"}));
    EXPECT_EQ(typed, "abc");  // the selected pattern was typed over
    // Name box, file list, directory list, OK, Cancel, round again; then the
    // mnemonics of the three labels.
    EXPECT_EQ(focus, (std::vector<int>{98, 99, 97, 1, 2, 98, 99, 97, 98}));
    // Enter in the name box: OK (not a default button) by its id; Escape: Cancel.
    EXPECT_EQ(commands, (std::vector<int>{IDOK, IDCANCEL}));
}

}  // namespace
