/*
 * Builds, once per process, a task with its application state, a frame, a client window and one
 * pad whose window procedure creates a multi-line edit control, so that KY's response code works
 * on a real pad. get() makes the session on first use: the constructor sets up the sandbox first,
 * then the task, registers three classes, creates the windows and pumps their creation messages.
 * Callers then set the text with reset_pad, write and open the response with open_response, and
 * read the text back with pad_text after pump.
 */
#include "support/ky_session.h"

#include <cstdlib>
#include <memory>

#include "platform/kernel/module/program.h"
#include "platform/kernel/task.h"
#include "res/ky_ids.h"
#include "shell/app_state.h"
#include "support/sandbox.h"

namespace fuzz {

namespace {

constexpr WORD kEditId = 512;
constexpr DWORD kEditStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                             ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL;

// On WM_CREATE this makes the edit control, stores it in the pad's PAD_EDIT word and makes the pad
// the active one in the application state; an EN_CHANGE from that control sets PAD_CHANGED to 1.
LRESULT FUZZPADPROC(HWND pad, UINT msg, WPARAM wp, LPARAM lp) {
    AppState& app = App();
    switch (msg) {
        case WM_CREATE: {
            const HWND edit = CreateWindow("edit", nullptr, kEditStyle, 0, 0, 200, 100, pad,
                                           static_cast<HMENU>(kEditId), app.hInst, nullptr);
            SetWindowWord(pad, PAD_EDIT, edit);
            app.hwndActivePad = pad;
            app.hwndActiveEdit = edit;
            return 0;
        }
        case WM_COMMAND:
            if (wp == kEditId && HIWORD(static_cast<DWORD>(lp)) == EN_CHANGE)
                SetWindowWord(pad, PAD_CHANGED, 1);
            return 0;
        default:
            return DefWindowProc(pad, msg, wp, lp);
    }
}

}  // namespace

KySession& KySession::get() {
    static KySession session;
    return session;
}

KySession::KySession() {
    Sandbox::get();
    const kernel::ProgramLayout* layout = kernel::declared_program();
    if (layout == nullptr) std::abort();
    // Held in a function-local static, so the task outlives the constructor and stays current for
    // every later call.
    static std::unique_ptr<kernel::Task> task = std::make_unique<kernel::Task>(*layout);
    kernel::set_current_task(task.get());
    AppState& app = App();
    app.hInst = task->instance();
    LoadString(app.hInst, IDS_CAPTION, app.szCaption, sizeof app.szCaption);

    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = app.hInst;
    wc.lpszClassName = "FuzzFrame";
    RegisterClass(&wc);
    wc.lpszClassName = "FuzzClient";
    RegisterClass(&wc);
    // The pad class is registered as "Dialog" with PAD_EXTRA_BYTES of window words, which gives
    // room for the PAD_EDIT and PAD_CHANGED words.
    wc.lpfnWndProc = FUZZPADPROC;
    wc.cbWndExtra = PAD_EXTRA_BYTES;
    wc.lpszClassName = "Dialog";
    RegisterClass(&wc);
    app.hwndFrame = CreateWindow("FuzzFrame", app.szCaption, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                 600, 400, 0, 0, app.hInst, nullptr);
    app.hwndClient = CreateWindow("FuzzClient", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 600, 400,
                                  app.hwndFrame, 0, app.hInst, nullptr);
    pad_ = CreateWindow("Dialog", "UNTITLED", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, app.hwndClient,
                        0, app.hInst, nullptr);
    if (pad_ == 0) std::abort();
    // Dispatches whatever the window creation left queued before the first input arrives.
    pump();
}

void KySession::reset_pad(const std::string& text) const {
    const HWND edit = GetWindowWord(pad_, PAD_EDIT);
    SetWindowText(edit, text.c_str());
    SendMessage(edit, EM_SETSEL, 0, 0);
    // PAD_CHANGED is cleared after the text is set, so a change notice from setting it does not
    // leave the pad marked as changed.
    SetWindowWord(pad_, PAD_CHANGED, 0);
}

std::string KySession::pad_text() const {
    const HWND edit = GetWindowWord(pad_, PAD_EDIT);
    const int n = GetWindowTextLength(edit);
    // One extra byte for the terminator GetWindowText writes; the string is then cut to the count
    // it returns, e.g. a 50-character text gets 51 bytes and ends with size 50.
    std::string s(static_cast<std::size_t>(n) + 1, '\0');
    s.resize(static_cast<std::size_t>(GetWindowText(edit, s.data(), n + 1)));
    return s;
}

HFILE KySession::open_response(const std::uint8_t* data, std::size_t size) const {
    // The bytes go to home/RESPONSE.TMP, opened as C:\RESPONSE.TMP; a failed open gives a negative
    // handle, which every caller checks.
    Sandbox::get().write("RESPONSE.TMP", data, size);
    return _lopen("C:\\RESPONSE.TMP", OF_READ);
}

void KySession::pump() const {
    MSG msg;
    // Removes and dispatches messages until the queue is empty, without waiting for new ones.
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

}  // namespace fuzz
