/*
 * Runs KY whole on a test task. SetUp and TearDown make the task current and restore the previous
 * one around each test. Steps are queued on the robot before run calls WinMain. The static helpers
 * read pads, menu states and WIN.INI settings. run resets the application state before each start
 * and unregisters the program's window classes after WinMain returns.
 */
#include "shell_fixture.h"

#include "exchange/output_dialogs.h"
#include "platform/kernel/module/program.h"
#include "shell/shell.h"

// The program finds this dialog's procedure by its exported name only; the
// program itself names it so that the linker keeps it (ky/app/main.cpp), and
// so do these tests.
[[gnu::used]] static const void* const kept_procedures[] = {
    reinterpret_cast<const void*>(&DIALOGOUTPUTSAVEASDLGPROC),
};

namespace test {

void KyShell::SetUp() {
    DosSandbox::SetUp();
    const kernel::ProgramLayout* layout = kernel::declared_program();
    ASSERT_NE(layout, nullptr);
    task = std::make_unique<kernel::Task>(*layout);
    previous_task = kernel::set_current_task(task.get());
}

void KyShell::TearDown() {
    // Even when the check fails, TearDown destroys any frame left open and restores the previous
    // task before the task object is freed.
    EXPECT_TRUE(robot.script_done()) << "a step of the script never ran";
    if (IsWindow(App().hwndFrame)) DestroyWindow(App().hwndFrame);
    robot.wait_idle();
    kernel::set_current_task(previous_task);
    task.reset();
    DosSandbox::TearDown();
}

void KyShell::setting(const char* key, const char* value) {
    // Both setting overloads use the fixed [TamorKy] section.
    WriteProfileString("TamorKy", key, value);
}

std::string KyShell::setting(const char* key) {
    char value[80];
    // A missing key reads as "(none)"; values longer than 79 characters are cut.
    GetProfileString("TamorKy", key, "(none)", value, sizeof value);
    return value;
}

void KyShell::command(WPARAM id) {
    // The command is posted rather than sent, so it arrives through KY's own message loop once the
    // step runs.
    step([id] { PostMessage(App().hwndFrame, WM_COMMAND, id, 0); });
}

int KyShell::run(const std::string& cmdline, bool ends_itself) {
    // The end of every other script: the frame goes, whatever the pads say.
    if (!ends_itself)
        step([] {
            if (IsWindow(App().hwndFrame)) DestroyWindow(App().hwndFrame);
        });
    App() = AppState{};  // every start begins with a zero-filled state
    std::string text = cmdline;
    // WinMain takes a writable copy of the command line, because its parameter is a non-const
    // character pointer.
    const int result = WinMain(task->instance(), 0, text.data(), SW_SHOWNORMAL);
    UnregisterClass("Dialog", task->instance());
    UnregisterClass("Ky", task->instance());
    return result;
}

std::vector<std::string> KyShell::pads() {
    std::vector<std::string> out;
    for (HWND child = GetWindow(App().hwndClient, GW_CHILD); child != 0;
         child = GetWindow(child, GW_HWNDNEXT)) {
        // Owned children are skipped, so only unowned children of the client are listed.
        if (GetWindow(child, GW_OWNER) != 0) continue;
        char title[260];
        GetWindowText(child, title, sizeof title);
        out.push_back(title);
    }
    return out;
}

std::string KyShell::text_of(HWND pad) {
    const HWND edit = GetWindowWord(pad, PAD_EDIT);
    // Leaves room for the text plus its NUL, then cuts the string to the count actually read.
    std::string s(static_cast<std::size_t>(GetWindowTextLength(edit)) + 1, '\0');
    s.resize(static_cast<std::size_t>(GetWindowText(edit, s.data(), static_cast<int>(s.size()))));
    return s;
}

void KyShell::open_menu() {
    // Sends WM_INITMENU as opening the menu would, so greyed and checked then read the states KY
    // sets there.
    SendMessage(App().hwndFrame, WM_INITMENU, GetMenu(App().hwndFrame), 0);
}

bool KyShell::greyed(UINT item) {
    return (GetMenuState(GetMenu(App().hwndFrame), item, MF_BYCOMMAND) & MF_GRAYED) != 0;
}

bool KyShell::checked(UINT item) {
    return (GetMenuState(GetMenu(App().hwndFrame), item, MF_BYCOMMAND) & MF_CHECKED) != 0;
}

}  // namespace test
