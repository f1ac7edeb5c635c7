/*
 * Backs the dialog test fixture. SetUp makes a task current, registers and shows an owner window
 * whose procedure logs every message numbered WM_USER or above, and starts a robot; TearDown
 * undoes these steps in reverse order. A dialog procedure given as a lambda goes into one static
 * slot that `harness_proc` forwards to, so only one lambda is live at a time, and `harness_proc`
 * remembers the window that got WM_INITDIALOG. `script` queues robot steps followed by a closing
 * check that notes which dialog the steps ran in. `standard_dialog` builds a lambda procedure that
 * logs every WM_COMMAND it hears.
 */
#include "dialog_harness.h"

#include <gtest/gtest.h>

namespace test {

namespace {

// Function-local statics that all fixtures share, so there is a single slot for the lambda, the
// dialog handle and the owner's log.
DialogFn& current_fn() {
    static DialogFn fn;
    return fn;
}

HWND& current_dialog() {
    static HWND h = 0;
    return h;
}

std::vector<UINT>& owner_log() {
    static std::vector<UINT> log;
    return log;
}

BOOL CALLBACK harness_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITDIALOG) current_dialog() = h;
    // Returns FALSE, meaning not handled, when no lambda is installed.
    return current_fn() ? current_fn()(h, msg, wp, lp) : FALSE;
}

LRESULT CALLBACK owner_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    // Only messages at WM_USER and above are logged, which keeps system traffic out of
    // owner_messages().
    if (msg >= WM_USER) owner_log().push_back(msg);
    return DefWindowProc(h, msg, wp, lp);
}

BOOL destroy_one(HWND h, LPARAM) {
    DestroyWindow(h);
    return TRUE;
}

}  // namespace

void DialogHarness::SetUp() {
    DosSandbox::SetUp();
    task_ = std::make_unique<kernel::Task>(kernel::ProgramLayout{module(), 64, 0x1000, 0x1000});
    // The previous task is kept so TearDown can make it current again.
    previous_ = kernel::set_current_task(task_.get());
    WNDCLASS wc{};
    wc.lpfnWndProc = owner_proc;
    wc.hInstance = instance();
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    wc.lpszClassName = "DialogOwner";
    RegisterClass(&wc);
    owner_ = CreateWindow("DialogOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500, 400,
                          0, 0, instance(), nullptr);
    // Cleared after the owner is created, so the log starts with what the test itself does.
    owner_log().clear();
    current_dialog() = 0;
    robot_ = std::make_unique<user::Robot>();
    robot_->wait_idle();
}

void DialogHarness::TearDown() {
    // The robot goes first, so no queued step runs while the windows are being destroyed.
    robot_.reset();
    EnumWindows(destroy_one, 0);
    MSG m;
    // Drains every message left in the queue, so nothing posted during this test is delivered in
    // the next one.
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
    }
    // The lambda is dropped only after the windows are gone, so late messages during destruction
    // can still reach it.
    current_fn() = nullptr;
    UnregisterClass("DialogOwner", instance());
    // The previous task is made current again before this one is freed.
    kernel::set_current_task(previous_);
    task_.reset();
    DosSandbox::TearDown();
}

DLGPROC DialogHarness::proc(DialogFn fn) {
    current_fn() = std::move(fn);
    return harness_proc;
}

HWND DialogHarness::dialog() const {
    return current_dialog();
}

std::vector<UINT>& DialogHarness::owner_messages() {
    return owner_log();
}

void DialogHarness::script(std::vector<std::function<void()>> steps) {
    // The dialog the script's steps ran in: the closing step acts only there
    // (it may run late, in the next dialog, when the script ended its own).
    auto ran_in = std::make_shared<HWND>(0);
    // Each step records the dialog that is current when it runs. The shared cell outlives this
    // call, so the closing step can read the handle after script() returns.
    for (auto& s : steps)
        robot_->then([ran_in, step = std::move(s)]() {
            *ran_in = current_dialog();
            step();
        });
    robot_->then([ran_in]() {
        HWND d = current_dialog();
        // Acts only if the dialog the steps ran in is still current, still exists and is still
        // visible; it is then ended with -2.
        if (d == *ran_in && IsWindow(d) && IsWindowVisible(d)) {
            ADD_FAILURE() << "the script ended with the dialog still open";
            EndDialog(d, -2);
        }
    });
}

DialogFn standard_dialog(CommandLog& log, BOOL focus_first, int first_radio, int last_radio,
                         int check_id) {
    return [&log, focus_first, first_radio, last_radio, check_id](HWND h, UINT msg, WPARAM wp,
                                                                  LPARAM lp) -> BOOL {
        // WM_INITDIALOG returns `focus_first`, and it is not logged.
        if (msg == WM_INITDIALOG) return focus_first;
        if (msg != WM_COMMAND) return FALSE;
        int id = static_cast<int>(wp);
        log.ids.push_back(id);
        // The notification code is the high word of lp.
        log.codes.push_back(HIWORD(static_cast<DWORD>(lp)));
        if (id == IDOK || id == IDCANCEL) {
            EndDialog(h, id);
            return TRUE;
        }
        // A `first_radio` of 0 turns radio handling off. With the range 101..103, id 102 checks
        // 102 and clears 101 and 103.
        if (first_radio && id >= first_radio && id <= last_radio) {
            CheckRadioButton(h, first_radio, last_radio, id);
            return TRUE;
        }
        if (check_id && id == check_id) {
            // Toggles the box by writing back the opposite of its current state.
            CheckDlgButton(h, id, !IsDlgButtonChecked(h, id));
            return TRUE;
        }
        return FALSE;
    };
}

}  // namespace test
