/*
 * Builds a KY task for each test and undoes it in reverse order. SetUp starts the sandbox, makes a
 * kernel task from the declared program layout and makes it current, loads the caption, registers
 * the frame, client and "Dialog" classes, and creates the frame and client windows. A pad is a
 * "Dialog" window whose procedure, TESTPADPROC, makes its edit control on WM_CREATE, stores the
 * control in the PAD_EDIT word and records pad and edit as active in App(), which is where the
 * weak OpenPad finds the new pad. The text and selection helpers reach that edit control through
 * edit_of.
 */
#include "ky_fixture.h"

#include "pad/pad_files.h"
#include "platform/kernel/module/program.h"
#include "res/ky_ids.h"

namespace {

// The control id that WM_CREATE gives the edit and that WM_COMMAND checks, so only this edit's
// EN_CHANGE marks the pad as changed.
constexpr WORD kEditId = 512;
constexpr DWORD kEditStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                             ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL;

// A pad as KY makes it: its edit control on creation, changes marked.
LRESULT TESTPADPROC(HWND pad, UINT msg, WPARAM wp, LPARAM lp) {
    AppState& app = App();
    switch (msg) {
        case WM_CREATE: {
            // For a child window the HMENU argument carries the control id.
            const HWND edit = CreateWindow("edit", nullptr, kEditStyle, 0, 0, 200, 100, pad,
                                           static_cast<HMENU>(kEditId), app.hInst, nullptr);
            SetWindowWord(pad, PAD_EDIT, edit);
            // CreateWindow delivers WM_CREATE before it returns, so the caller can read the new
            // pad from hwndActivePad as soon as creation ends.
            app.hwndActivePad = pad;
            app.hwndActiveEdit = edit;
            return 0;
        }
        case WM_COMMAND:
            // The notification code is taken from the high word of lp; any other command or
            // notification leaves PAD_CHANGED as it is.
            if (wp == kEditId && HIWORD(static_cast<DWORD>(lp)) == EN_CHANGE)
                SetWindowWord(pad, PAD_CHANGED, 1);
            return 0;
        default:
            return DefWindowProc(pad, msg, wp, lp);
    }
}

}  // namespace

// The pads of these tests open through the fixture; the real OpenPad, when
// linked in, replaces this one.
__attribute__((weak)) HWND OpenPad(LPCSTR name) {
    const HWND pad = CreateWindow("Dialog", "UNTITLED", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200,
                                  App().hwndClient, 0, App().hInst, nullptr);
    // On failure this returns 0 and leaves the pad words unset.
    if (pad == 0) return 0;
    // A null or empty name marks the pad untitled (1); any other name gives 0.
    SetWindowWord(pad, PAD_UNTITLED, name == nullptr || name[0] == '\0' ? 1 : 0);
    // Returns the pad that TESTPADPROC recorded while the window was being created, which is this
    // new pad.
    return App().hwndActivePad;
}

namespace test {

void KyFixture::SetUp() {
    DosSandbox::SetUp();
    const kernel::ProgramLayout* layout = kernel::declared_program();
    ASSERT_NE(layout, nullptr);
    task = std::make_unique<kernel::Task>(*layout);
    // The previously current task is kept so TearDown can restore it before this task is
    // destroyed.
    previous_task = kernel::set_current_task(task.get());
    AppState& app = App();
    app.hInst = task->instance();
    // The caption comes from the task's own string table, so app.hInst must be set first.
    LoadString(app.hInst, IDS_CAPTION, app.szCaption, sizeof app.szCaption);

    // One WNDCLASS is reused for three classes: frame and client keep DefWindowProc, and only
    // "Dialog" gets TESTPADPROC and room for the pad words, so the order of the field changes
    // matters.
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = app.hInst;
    wc.lpszClassName = "KyTestFrame";
    RegisterClass(&wc);
    wc.lpszClassName = "KyTestClient";
    RegisterClass(&wc);
    wc.lpfnWndProc = TESTPADPROC;
    wc.cbWndExtra = PAD_EXTRA_BYTES;
    wc.lpszClassName = "Dialog";
    RegisterClass(&wc);

    // The client is a child of the frame, so destroying the frame in TearDown also destroys the
    // client and every pad in it.
    app.hwndFrame = CreateWindow("KyTestFrame", app.szCaption, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                                 0, 600, 400, 0, 0, app.hInst, nullptr);
    app.hwndClient = CreateWindow("KyTestClient", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 600, 400,
                                  app.hwndFrame, 0, app.hInst, nullptr);
    ASSERT_NE(app.hwndClient, 0);
    robot.wait_idle();
}

void KyFixture::TearDown() {
    EXPECT_TRUE(robot.script_done()) << "an expected message box or dialog did not appear";
    AppState& app = App();
    if (IsWindow(app.hwndFrame)) DestroyWindow(app.hwndFrame);
    robot.wait_idle();
    // Classes are unregistered only after their windows are gone, in the reverse order of
    // registration.
    UnregisterClass("Dialog", app.hInst);
    UnregisterClass("KyTestClient", app.hInst);
    UnregisterClass("KyTestFrame", app.hInst);
    kernel::set_current_task(previous_task);
    // The task is freed only after it has stopped being the current task.
    task.reset();
    DosSandbox::TearDown();
}

HWND KyFixture::make_pad(const std::string& text) {
    const HWND pad = CreateWindow("Dialog", "UNTITLED", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200,
                                  App().hwndClient, 0, App().hInst, nullptr);
    EXPECT_NE(pad, 0);
    // The edit already exists here because TESTPADPROC made it during WM_CREATE; clearing
    // PAD_CHANGED afterwards undoes any mark that EN_CHANGE left while the text was being set.
    SetWindowText(edit_of(pad), text.c_str());
    SetWindowWord(pad, PAD_CHANGED, 0);
    return pad;
}

std::string KyFixture::text_of(HWND pad) {
    const HWND edit = edit_of(pad);
    const int n = GetWindowTextLength(edit);
    // Leaves room for n characters plus the NUL; the string is then cut to the count GetWindowText
    // reports, so an empty edit (n = 0) gives an empty string.
    std::string s(static_cast<std::size_t>(n) + 1, '\0');
    s.resize(static_cast<std::size_t>(GetWindowText(edit, s.data(), n + 1)));
    return s;
}

std::pair<int, int> KyFixture::selection_of(HWND pad) {
    // EM_GETSEL packs the start in the low word and the end in the high word; for example,
    // 0x00050002 gives {2, 5}.
    const auto v = static_cast<DWORD>(SendMessage(edit_of(pad), EM_GETSEL, 0, 0));
    return {LOWORD(v), HIWORD(v)};
}

void KyFixture::select(HWND pad, int start, int end) {
    // Both positions are cut to 16 bits; start 2 and end 5 give an lp of 0x00050002.
    SendMessage(edit_of(pad), EM_SETSEL, 0,
                MAKELPARAM(static_cast<WORD>(start), static_cast<WORD>(end)));
}

}  // namespace test
