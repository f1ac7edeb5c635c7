/*
 * Sets up each test's program: a task made current, a parent window class whose procedure records
 * each WM_COMMAND into one shared static list, and its window; TearDown undoes these in reverse
 * and also resets the clipboard. The helpers make child edit controls in that task's instance and
 * read back their text, selection and notification codes.
 */
#include "edit_fixture.h"

#include "platform/user/clipboard/clipboard.h"

namespace test {

// A function-local static so the captureless window procedure can reach it; it is shared by every
// test and cleared in SetUp and TearDown.
std::vector<Notice>& EditFixture::notices() {
    static std::vector<Notice> list;
    return list;
}

void EditFixture::SetUp() {
    task = std::make_unique<kernel::Task>(kernel::ProgramLayout{"EDITTEST", 256, 2048, 0});
    previous_task = kernel::set_current_task(task.get());
    WNDCLASS wc{};
    wc.lpfnWndProc = [](HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
        if (msg == WM_COMMAND) {
            const auto l = static_cast<DWORD>(lp);
            // wParam is the control's id; lParam holds its window in the low word and the
            // notification code in the high word.
            notices().push_back(Notice{wp, LOWORD(l), HIWORD(l)});
            return 0;
        }
        return DefWindowProc(hwnd, msg, wp, lp);
    };
    wc.hInstance = task->instance();
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "EditParent";
    RegisterClass(&wc);
    parent = CreateWindow("EditParent", "Parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500, 400,
                          0, 0, task->instance(), nullptr);
    ASSERT_NE(parent, 0);
    // Waiting first lets the parent's creation settle, so clearing drops anything recorded during
    // it.
    robot.wait_idle();
    notices().clear();
}

void EditFixture::TearDown() {
    // Guarded because a failed ASSERT in SetUp can leave parent at 0.
    if (IsWindow(parent)) DestroyWindow(parent);
    robot.wait_idle();
    UnregisterClass("EditParent", task->instance());
    user::Clipboard::instance().reset();
    notices().clear();
    // The previous task is made current again before this one is freed, so the current task never
    // points at freed memory.
    kernel::set_current_task(previous_task);
    task.reset();
}

HWND EditFixture::make_edit(DWORD style, const char* text, int width, int height, WORD id) {
    HWND h = CreateWindow("edit", text, style, 0, 0, width, height, parent, static_cast<HMENU>(id),
                          task->instance(), nullptr);
    return h;
}

std::string EditFixture::text_of(HWND edit) const {
    const int n = GetWindowTextLength(edit);
    // One extra character for the terminator GetWindowText writes; the string is then cut to the
    // count actually copied.
    std::string s(static_cast<std::size_t>(n) + 1, '\0');
    const int got = GetWindowText(edit, s.data(), n + 1);
    s.resize(static_cast<std::size_t>(got));
    return s;
}

std::pair<int, int> EditFixture::selection(HWND edit) const {
    const auto v = static_cast<DWORD>(SendMessage(edit, EM_GETSEL, 0, 0));
    // Start in the low word and end in the high word, so neither can exceed 65535.
    return {LOWORD(v), HIWORD(v)};
}

void EditFixture::set_selection(HWND edit, int start, int end) const {
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(static_cast<WORD>(start), static_cast<WORD>(end)));
}

std::vector<WORD> EditFixture::codes(HWND edit) const {
    std::vector<WORD> out;
    for (const Notice& n : notices())
        if (n.control == edit) out.push_back(n.code);
    return out;
}

int EditFixture::fixed_char_width() const {
    HDC dc = CreateCompatibleDC(0);
    SelectObject(dc, GetStockObject(SYSTEM_FIXED_FONT));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    DeleteDC(dc);
    return tm.tmAveCharWidth;
}

}  // namespace test
