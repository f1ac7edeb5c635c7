// The dialog manager over a compiled template: layout in dialog units, the
// modal loop, the keyboard interface (Tab, arrows, mnemonics, Enter, Escape)
// and the default button's moves, driven by the robot as a person would.
#include <gtest/gtest.h>

#include "dialog_harness.h"
#include "dialog_ids.h"
#include "support/reviewed_picture.h"

#include <filesystem>

namespace {

using test::CommandLog;
using test::DialogHarness;

// Drives the KeysDlg template through DialogBox and CreateDialog, and checks its layout, the modal
// loop and the keyboard handling against what a person would see. run_keys hands a list of steps
// to script and then opens KeysDlg modally, with a procedure from test::standard_dialog that
// records commands into a CommandLog. The steps read the dialog's state or press keys through
// robot_, and the last one must end the dialog, or DialogBox never returns. item and looks_default
// go through dialog(), so they only mean something while a dialog is up. That is why most tests
// gather values inside steps and assert only after DialogBox returns and the window is gone.
class DialogManager : public DialogHarness {
protected:
    HWND item(int id) const { return GetDlgItem(dialog(), id); }
    // The low four style bits hold a push button's type, so masking with 0x0F and comparing with
    // BS_DEFPUSHBUTTON tells whether the button is drawn as the default one, whatever id
    // DM_GETDEFID reports.
    bool looks_default(int id) const {
        return (GetWindowLong(item(id), GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON;
    }
    // The steps are queued before DialogBox is called, since DialogBox does not return until the
    // dialog ends; the answer is the value given to EndDialog, or -1 when the dialog cannot be
    // made.
    int run_keys(CommandLog& log, std::vector<std::function<void()>> steps) {
        script(std::move(steps));
        return DialogBox(instance(), "KeysDlg", owner_,
                         proc(test::standard_dialog(log, TRUE, ID_SCREEN, ID_OVERWRITE, ID_CASE)));
    }
};

TEST_F(DialogManager, TemplateBecomesAModalDialogInDialogUnits) {
    CommandLog log;
    RECT client{}, list{};
    bool owner_enabled = true, shown = false;
    HICON icon = 0;
    // Everything is measured inside this single step while the dialog is alive; the step then ends
    // the dialog with 1234, so the test can see that value come back from DialogBox.
    int result = run_keys(
        log, {[&] {
            GetClientRect(dialog(), &client);
            GetWindowRect(item(ID_ITEMS), &list);
            // GetWindowRect gives screen coordinates; shifting by the screen position of the
            // client origin puts the list box in client coordinates, comparable with the
            // template's dialog units.
            POINT o{0, 0};
            ClientToScreen(dialog(), &o);
            OffsetRect(&list, -o.x, -o.y);
            owner_enabled = IsWindowEnabled(owner_);
            shown = IsWindowVisible(dialog());
            // Walks the dialog's children for a static with the SS_ICON style and keeps the icon
            // it reports, so an icon that failed to load leaves icon at 0.
            for (HWND h = GetWindow(dialog(), GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
                char cls[16];
                GetClassName(h, cls, sizeof cls);
                if (lstrcmpi(cls, "static") == 0 && (GetWindowLong(h, GWL_STYLE) & 0x0F) == SS_ICON)
                    icon = static_cast<HICON>(SendMessage(h, STM_GETICON, 0, 0));
            }
            EndDialog(dialog(), 1234);
        }});
    EXPECT_EQ(result, 1234);
    // "Helv" 8: 6 pixels per 4 units across, 13 per 8 down.
    EXPECT_EQ(client.right, 200 * 6 / 4);
    EXPECT_EQ(client.bottom, 120 * 13 / 8);
    // Worked example: the list box at 4,14 with width 80 dialog units becomes 6, 22 and 120
    // pixels, and the 200 by 120 client becomes 300 by 195.
    EXPECT_EQ(list.left, 4 * 6 / 4);
    EXPECT_EQ(list.top, 14 * 13 / 8);
    EXPECT_EQ(list.right - list.left, 80 * 6 / 4);
    // The list box keeps whole items only: a multiple of the 13-pixel items inside its border.
    EXPECT_EQ((list.bottom - list.top - 2) % 13, 0);
    EXPECT_FALSE(owner_enabled);
    EXPECT_TRUE(shown);
    EXPECT_NE(icon, 0);
    // After DialogBox returns, the owner is enabled again, the dialog window is destroyed and
    // activation has gone back to the owner.
    EXPECT_TRUE(IsWindowEnabled(owner_));
    EXPECT_FALSE(IsWindow(dialog()));
    EXPECT_EQ(GetActiveWindow(), owner_);
}

TEST_F(DialogManager, MissingTemplateAnswersMinusOne) {
    CommandLog log;
    EXPECT_EQ(DialogBox(instance(), "NoSuchDlg", owner_, proc(test::standard_dialog(log))), -1);
    EXPECT_EQ(CreateDialog(instance(), "NoSuchDlg", owner_, proc(test::standard_dialog(log))), 0);
    // A control of a class nobody registered: the dialog cannot be made.
    EXPECT_EQ(DialogBox(instance(), "BadDlg", owner_, proc(test::standard_dialog(log))), -1);
    // A failed creation must leave no window titled Bad behind, and must not leave the owner
    // disabled.
    EXPECT_EQ(robot_->find_window("", "Bad"), 0);
    EXPECT_TRUE(IsWindowEnabled(owner_));
}

TEST_F(DialogManager, TabAndShiftTabVisitTheTabStopsInTemplateOrder) {
    CommandLog log;
    std::vector<int> forward, backward;
    // note returns a step that records the focused control's id; the address of the target vector
    // is captured so forward and backward steps each write to their own list.
    auto note = [&](std::vector<int>& into) {
        return [&, into_ptr = &into] { into_ptr->push_back(GetDlgCtrlID(GetFocus())); };
    };
    std::vector<std::function<void()>> steps{note(forward)};
    // Six Tabs from the first stop pass all six stops and come back to the list box, which is why
    // forward ends with seven ids, the first one noted before any key.
    for (int i = 0; i < 6; ++i) {
        steps.push_back([&] { robot_->press("Tab"); });
        steps.push_back(note(forward));
    }
    // Shift+Tab starts from where the Tabs left the focus, the list box, so backward begins with
    // the last stop.
    for (int i = 0; i < 2; ++i) {
        steps.push_back([&] { robot_->press("Shift+Tab"); });
        steps.push_back(note(backward));
    }
    steps.push_back([&] { robot_->press("Esc"); });
    EXPECT_EQ(run_keys(log, steps), IDCANCEL);
    // The list box is the first tab stop (WM_INITDIALOG answered TRUE); the
    // radio group is one stop; the end wraps round.
    EXPECT_EQ(forward,
              (std::vector<int>{ID_ITEMS, ID_CASE, ID_SCREEN, IDOK, IDCANCEL, ID_HELP, ID_ITEMS}));
    EXPECT_EQ(backward, (std::vector<int>{ID_HELP, IDCANCEL}));
}

TEST_F(DialogManager, ArrowsMoveWithinTheRadioGroupAndClickEachButton) {
    CommandLog log;
    std::vector<int> checked;
    // Records each checked button with an id from ID_SCREEN to ID_OVERWRITE, so the radio ids must
    // be consecutive with ID_APPEND between them.
    auto note = [&] {
        for (int id = ID_SCREEN; id <= ID_OVERWRITE; ++id)
            if (IsDlgButtonChecked(dialog(), id)) checked.push_back(id);
    };
    // The click gives the group the focus and checks Screen; Down moves to Append, then Overwrite,
    // then wraps to Screen, and Up wraps back to Overwrite, each move checking the button it
    // reaches.
    int r = run_keys(
        log, {[&] { robot_->click(item(ID_SCREEN)); }, note, [&] { robot_->press("Down"); }, note,
              [&] { robot_->press("Down"); }, note, [&] { robot_->press("Down"); }, note,
              [&] { robot_->press("Up"); }, note, [&] { robot_->press("Enter"); }});
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(checked,
              (std::vector<int>{ID_SCREEN, ID_APPEND, ID_OVERWRITE, ID_SCREEN, ID_OVERWRITE}));
    // Each move was a click the procedure heard as BN_CLICKED.
    int clicks = 0;
    // log.ids and log.codes are read as parallel arrays, one entry per command heard; the click
    // plus four arrow moves make the five BN_CLICKED counted.
    for (std::size_t i = 0; i < log.ids.size(); ++i)
        if (log.ids[i] >= ID_SCREEN && log.ids[i] <= ID_OVERWRITE && log.codes[i] == BN_CLICKED)
            ++clicks;
    EXPECT_EQ(clicks, 5);
}

TEST_F(DialogManager, MnemonicsOfButtonsAndStatics) {
    CommandLog log;
    int after_static = 0, after_group = 0;
    int case_check = -1;
    // Alt+C acts on the check box itself, while the mnemonics of a static label and of a group box
    // move the focus on to the next control.
    int r = run_keys(
        log, {[&] { robot_->press("Alt+C"); },
              [&] { case_check = static_cast<int>(IsDlgButtonChecked(dialog(), ID_CASE)); },
              [&] { robot_->press("Alt+I"); }, [&] { after_static = GetDlgCtrlID(GetFocus()); },
              [&] { robot_->press("Alt+M"); }, [&] { after_group = GetDlgCtrlID(GetFocus()); },
              [&] { robot_->press("Esc"); }});
    EXPECT_EQ(r, IDCANCEL);
    EXPECT_EQ(case_check, 1);           // the check box was clicked
    EXPECT_EQ(after_static, ID_ITEMS);  // "&Items:" passes on to the list
    EXPECT_EQ(after_group, ID_SCREEN);  // "&Mode" passes on to its first button
}

TEST_F(DialogManager, EnterGoesToTheFocusedPushButtonOrTheDefault) {
    struct Case {
        const char* name;
        std::vector<const char*> keys;
        int result;
    } const cases[] = {
        {"default from the list", {"Enter"}, IDOK},
        {"focused Cancel", {"Shift+Tab", "Shift+Tab", "Enter"}, IDCANCEL},
        {"space on Cancel", {"Shift+Tab", "Shift+Tab", "Space"}, IDCANCEL},
        {"Escape", {"Esc"}, IDCANCEL},
    };
    // Each case opens a fresh dialog with its own log; from the list box, two Shift+Tabs pass Help
    // and land on Cancel, so Enter and Space there both answer Cancel rather than the default OK.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CommandLog log;
        std::vector<std::function<void()>> steps;
        for (const char* k : c.keys)
            steps.push_back([this, k] { robot_->press(k); });
        EXPECT_EQ(run_keys(log, steps), c.result);
    }
}

TEST_F(DialogManager, TheDefaultLookFollowsTheFocusedPushButton) {
    CommandLog log;
    std::vector<std::pair<bool, bool>> looks;  // OK, Cancel
    auto note = [&] { looks.push_back({looks_default(IDOK), looks_default(IDCANCEL)}); };
    // From the list, two Shift+Tabs reach Cancel, a third reaches OK, and three Tabs go on through
    // Cancel and Help back to the list; looks are noted at the start, on Cancel, on OK and back on
    // the list.
    int r = run_keys(
        log, {note, [&] { robot_->press("Shift+Tab"); }, [&] { robot_->press("Shift+Tab"); }, note,
              [&] { robot_->press("Shift+Tab"); }, note, [&] { robot_->press("Tab"); },
              [&] { robot_->press("Tab"); }, [&] { robot_->press("Tab"); }, note,
              [&] {
                  // DM_SETDEFID moves the default id while the focus is back on the list, and the
                  // look moves with it; the second element of this pair is Help, not Cancel.
                  SendMessage(dialog(), DM_SETDEFID, ID_HELP, 0);
                  looks.push_back({looks_default(IDOK), looks_default(ID_HELP)});
              },
              [&] { robot_->press("Esc"); }});
    EXPECT_EQ(r, IDCANCEL);
    ASSERT_EQ(looks.size(), 5u);
    EXPECT_EQ(looks[0], std::make_pair(true, false));  // the list has the focus: OK is default
    EXPECT_EQ(looks[1], std::make_pair(false, true));  // Cancel focused takes the look
    EXPECT_EQ(looks[2], std::make_pair(true, false));  // OK focused
    EXPECT_EQ(looks[3], std::make_pair(true, false));  // back in the list: OK again
    EXPECT_EQ(looks[4], std::make_pair(false, true));  // DM_SETDEFID moved it to Help
}

TEST_F(DialogManager, DisabledDefaultButtonBeepsOnEnter) {
    CommandLog log;
    bool still_open = false;
    // OK is disabled before Enter, so the default button cannot act: the dialog must stay open and
    // a beep must be recorded, and Esc then ends it with IDCANCEL.
    int r = run_keys(
        log, {[&] { EnableWindow(item(IDOK), FALSE); }, [&] { robot_->press("Enter"); },
              [&] { still_open = IsWindowVisible(dialog()) != 0; }, [&] { robot_->press("Esc"); }});
    EXPECT_EQ(r, IDCANCEL);
    EXPECT_TRUE(still_open);
    EXPECT_FALSE(robot_->beeps().empty());
}

TEST_F(DialogManager, PostedMessagesOfTheProgramAreHandledWhileTheDialogRuns) {
    CommandLog log;
    std::vector<UINT> seen_during;
    // The message is posted to the owner while the modal loop runs; the next step expects the loop
    // to have dispatched it already, before the dialog ends.
    int r =
        run_keys(log, {[&] { PostMessage(owner_, WM_USER + 7, 0, 0); },
                       [&] { seen_during = owner_messages(); }, [&] { robot_->press("Enter"); }});
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(seen_during, std::vector<UINT>{WM_USER + 7});
}

TEST_F(DialogManager, AMessageBoxOwnedByTheDialogGivesItBackItsFocus) {
    int answer = 0;
    bool dialog_enabled_during = true;
    int focus_after = 0;
    // A hand-written procedure is used so that the Help command can open a message box owned by
    // the dialog itself, and DialogBox is called directly with it.
    auto dialog_proc = [&answer](HWND d, UINT m, WPARAM wp, LPARAM) -> BOOL {
        if (m == WM_INITDIALOG) return TRUE;
        if (m == WM_COMMAND && wp == ID_HELP) {
            answer = MessageBox(d, "Sure?", "Keys", MB_YESNO | MB_ICONQUESTION);
            return TRUE;
        }
        if (m == WM_COMMAND && (wp == IDOK || wp == IDCANCEL)) {
            EndDialog(d, static_cast<int>(wp));
            return TRUE;
        }
        return FALSE;
    };
    // Alt+H clicks Help; the next step runs while the message box is up, reads whether the dialog
    // is disabled and answers No by its mnemonic; the step after that finds where the focus went
    // back to.
    script({[&] { robot_->press("Alt+H"); },
            [&] {
                dialog_enabled_during = IsWindowEnabled(dialog()) != 0;
                robot_->press("N");
            },
            [&] { focus_after = GetDlgCtrlID(GetFocus()); }, [&] { robot_->press("Esc"); }});
    EXPECT_EQ(DialogBox(instance(), "KeysDlg", owner_, proc(dialog_proc)), IDCANCEL);
    EXPECT_EQ(answer, IDNO);
    EXPECT_FALSE(dialog_enabled_during);
    EXPECT_EQ(focus_after, ID_HELP);  // the button that asked has the focus again
}

TEST_F(DialogManager, ClosingFromTheSystemMenuIsCancel) {
    CommandLog log;
    // Alt+F4 closes the dialog through its system menu, and the dialog manager turns that into
    // IDCANCEL.
    int r = run_keys(log, {[&] { robot_->press("Alt+F4"); }});
    EXPECT_EQ(r, IDCANCEL);
}

TEST_F(DialogManager, ModelessDialogKeysThroughIsDialogMessage) {
    CommandLog log;
    HWND d = CreateDialog(instance(), "KeysDlg", owner_,
                          proc(test::standard_dialog(log, TRUE, ID_SCREEN, ID_OVERWRITE, ID_CASE)));
    ASSERT_NE(d, 0);
    EXPECT_FALSE(IsWindowVisible(d));  // no WS_VISIBLE in the template
    ShowWindow(d, SW_SHOW);
    // wait_idle lets the showing and the first focus settle before the focus is read.
    robot_->wait_idle();
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), ID_ITEMS);
    robot_->press("Tab");
    MSG m;
    // There is no modal loop here, so the test pumps the queue itself; IsDialogMessage must see
    // each message first for Tab to move the focus, and the owner stays enabled because a modeless
    // dialog does not disable it.
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE))
        if (!IsDialogMessage(d, &m)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), ID_CASE);
    EXPECT_TRUE(IsWindowEnabled(owner_));
    DestroyWindow(d);
}

TEST_F(DialogManager, ItemShorthands) {
    CommandLog log;
    HWND d = CreateDialog(instance(), "KeysDlg", owner_, proc(test::standard_dialog(log)));
    ASSERT_NE(d, 0);
    SetDlgItemText(d, ID_LABEL, "Name");
    char buf[16];
    EXPECT_EQ(GetDlgItemText(d, ID_LABEL, buf, sizeof buf), 4);
    EXPECT_STREQ(buf, "Name");
    struct IntCase {
        const char* text;
        BOOL is_signed;
        UINT value;
        BOOL ok;
    } const cases[] = {{"42", FALSE, 42, TRUE},  {"-5", TRUE, static_cast<UINT>(-5), TRUE},
                       {"-5", FALSE, 0, FALSE},  {"70000", FALSE, 0, FALSE},
                       {"12x", FALSE, 0, FALSE}, {"", FALSE, 0, FALSE}};
    for (const auto& c : cases) {
        SetDlgItemText(d, ID_LABEL, c.text);
        // ok starts at 2, a value no call gives, so a call that fails to set the flag shows up as
        // a mismatch.
        BOOL ok = 2;
        EXPECT_EQ(GetDlgItemInt(d, ID_LABEL, &ok, c.is_signed), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
    // 65535 fits and reads back whole, unlike 70000 in the cases above.
    SetDlgItemInt(d, ID_LABEL, 65535, FALSE);
    EXPECT_EQ(GetDlgItemInt(d, ID_LABEL, nullptr, FALSE), 65535u);
    // CheckRadioButton checks the named button and clears every other button in the range.
    CheckRadioButton(d, ID_SCREEN, ID_OVERWRITE, ID_APPEND);
    EXPECT_EQ(IsDlgButtonChecked(d, ID_APPEND), 1u);
    EXPECT_EQ(IsDlgButtonChecked(d, ID_SCREEN), 0u);
    CheckRadioButton(d, ID_SCREEN, ID_OVERWRITE, ID_OVERWRITE);
    EXPECT_EQ(IsDlgButtonChecked(d, ID_APPEND), 0u);
    // The list box is still empty here, so the first string added lands at index 0.
    EXPECT_EQ(SendDlgItemMessage(d, ID_ITEMS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("x")), 0);
    // Group navigation wraps: forward past the last button of the group gives the first, and
    // backward from the first gives the last.
    EXPECT_EQ(GetNextDlgGroupItem(d, GetDlgItem(d, ID_OVERWRITE), FALSE), GetDlgItem(d, ID_SCREEN));
    EXPECT_EQ(GetNextDlgGroupItem(d, GetDlgItem(d, ID_SCREEN), TRUE), GetDlgItem(d, ID_OVERWRITE));
    // Worked example with 6 pixels per 4 units across and 13 per 8 down: 4,8,8,16 dialog units
    // become 6,13,12,26 pixels.
    RECT r{4, 8, 8, 16};
    MapDialogRect(d, &r);
    EXPECT_EQ(r.left, 6);
    EXPECT_EQ(r.top, 13);
    EXPECT_EQ(r.right, 12);
    EXPECT_EQ(r.bottom, 26);
    // With no DM_SETDEFID sent, the default id is IDOK, with DC_HASDEFID in the high word.
    EXPECT_EQ(SendMessage(d, DM_GETDEFID, 0, 0), MAKELPARAM(IDOK, DC_HASDEFID));
    DestroyWindow(d);
}

TEST_F(DialogManager, ControlsLookAsReviewed) {
    CommandLog log;
    gdi::Surface shot;
    // The first step fills the list, selects its second entry, sets the check box and radio group
    // and disables Help; the picture is taken in a separate step.
    run_keys(log, {[&] {
                       HWND lb = item(ID_ITEMS);
                       for (const char* s : {"select", "from", "where", "order", "group", "by"})
                           SendMessage(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
                       SendMessage(lb, LB_SETCURSEL, 1, 0);
                       CheckDlgButton(dialog(), ID_CASE, 1);
                       CheckRadioButton(dialog(), ID_SCREEN, ID_OVERWRITE, ID_APPEND);
                       EnableWindow(item(ID_HELP), FALSE);
                   },
                   [&] {
                       shot = robot_->screenshot(dialog());
                       robot_->press("Esc");
                   }});
    namespace fs = std::filesystem;
    // compare_with_reviewed returns an empty string when the shot matches the reviewed picture,
    // and otherwise a description that is printed with the failure.
    std::string problem =
        test::compare_with_reviewed(shot, "tests/user/dialogs/golden/keys_dialog");
    EXPECT_TRUE(problem.empty()) << problem;
}

}  // namespace
