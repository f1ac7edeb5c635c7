/*
 * Routes messages between callers and window procedures. A send calls the procedure at once; a
 * post stamps the message and queues it; and handles this program does not own go through
 * send_remote and post_remote. GetMessage and PeekMessage first run the wait sources that are
 * ready, then ask the queue, and DispatchMessage hands a retrieved message on to send or to a
 * timer callback. Posts made on other threads go to the desktop seam instead of the queue.
 */
#include "platform/user/messaging.h"

#include <thread>

#include "platform/user/clock.h"
#include "platform/user/desktop_seam.h"
#include "platform/user/input_router.h"
#include "platform/user/instance_table.h"
#include "platform/user/message_queue.h"
#include "platform/user/proc_tokens.h"
#include "platform/user/window_table.h"

namespace user {

namespace {

// The program's own thread: the one that runs its start-up (and so its
// window manager and message loop).
const std::thread::id g_program_thread = std::this_thread::get_id();

}  // namespace

LRESULT send(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    Window* w = find_window(hwnd);
    if (w == nullptr || w->proc == nullptr) return 0;
    // The stored procedure is resolved to a callable one just before the call; a window without a
    // procedure answers 0.
    WNDPROC proc = resolve_proc(w->proc);
    InstanceHold hold(hwnd);
    return proc(hwnd, msg, wp, lp);
}

bool post_local(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (hwnd != 0 && find_window(hwnd) == nullptr) return false;
    MSG m{};
    m.hwnd = hwnd;
    m.message = msg;
    m.wParam = wp;
    m.lParam = lp;
    m.time = now_ms();
    m.pt = cursor_pos();
    MessageQueue::instance().post(m);
    return true;
}

}  // namespace user

using namespace user;

LRESULT SendMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (hwnd == HWND_BROADCAST) {
        // A broadcast reaches this program's top-level windows directly and then goes to the
        // desktop; all results are dropped and 0 is answered.
        for (HWND h : WindowTable::instance().top_level())
            send(h, uMsg, wParam, lParam);
        LRESULT ignored = 0;
        send_remote(HWND_BROADCAST, uMsg, wParam, lParam, &ignored);
        return 0;
    }
    if (find_window(hwnd) != nullptr) return send(hwnd, uMsg, wParam, lParam);
    LRESULT result = 0;
    send_remote(hwnd, uMsg, wParam, lParam, &result);
    return result;
}

BOOL PostMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (std::this_thread::get_id() != g_program_thread) {
        // A worker thread reporting to a window: only through the desktop,
        // which hands the message to the window's program on its own thread.
        const DesktopSeam& seam = desktop_seam();
        // Without a post_from_thread hook in the seam, a post from another thread fails.
        return seam.post_from_thread && seam.post_from_thread(hwnd, uMsg, wParam, lParam) ? TRUE
                                                                                          : FALSE;
    }
    if (hwnd == HWND_BROADCAST) {
        std::vector<HWND> tops = WindowTable::instance().top_level();
        for (HWND h : tops)
            post_local(h, uMsg, wParam, lParam);
        post_remote(HWND_BROADCAST, uMsg, wParam, lParam);
        return TRUE;
    }
    // Handle 0 queues a message for the program itself, with no window.
    if (hwnd == 0 || find_window(hwnd) != nullptr) return post_local(hwnd, uMsg, wParam, lParam);
    return post_remote(hwnd, uMsg, wParam, lParam) ? TRUE : FALSE;
}

BOOL PostAppMessage(HTASK, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return post_local(0, uMsg, wParam, lParam) ? TRUE : FALSE;
}

void PostQuitMessage(int nExitCode) {
    MessageQueue::instance().post_quit(nExitCode);
}

BOOL InSendMessage() {
    return FALSE;
}

BOOL GetMessage(LPMSG lpmsg, HWND hwnd, UINT uMsgFilterMin, UINT uMsgFilterMax) {
    if (lpmsg == nullptr) return FALSE;
    run_ready_wait_sources();
    MessageQueue::instance().get(lpmsg, hwnd, uMsgFilterMin, uMsgFilterMax, true, true);
    // get's answer is not needed here: with wait set it returns only once a message is found, so
    // FALSE means WM_QUIT came.
    return lpmsg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessage(LPMSG lpmsg, HWND hwnd, UINT uMsgFilterMin, UINT uMsgFilterMax, UINT fuRemove) {
    if (lpmsg == nullptr) return FALSE;
    run_ready_wait_sources();
    return MessageQueue::instance().get(lpmsg, hwnd, uMsgFilterMin, uMsgFilterMax,
                                        (fuRemove & PM_REMOVE) != 0, false)
               ? TRUE
               : FALSE;
}

void WaitMessage() {
    // Waits for something new to arrive: what already waits (input a filtered
    // PeekMessage passed over, windows to paint) is what the caller did not
    // take, so it must not end the wait.
    MessageQueue::instance().wait();
}

BOOL GetInputState() {
    return MessageQueue::instance().has_input_or_posted() ? TRUE : FALSE;
}

LONG DispatchMessage(const MSG* lpmsg) {
    if (lpmsg == nullptr) return 0;
    // A WM_TIMER whose lParam holds a callback goes to that callback instead of the window, with
    // the message time as its last argument.
    if (lpmsg->message == WM_TIMER && lpmsg->lParam != 0) {
        auto proc = reinterpret_cast<TIMERPROC>(lpmsg->lParam);
        proc(lpmsg->hwnd, WM_TIMER, lpmsg->wParam, lpmsg->time);
        return 0;
    }
    // A message for no window (hwnd 0) is delivered nowhere.
    if (lpmsg->hwnd == 0) return 0;
    return send(lpmsg->hwnd, lpmsg->message, lpmsg->wParam, lpmsg->lParam);
}

DWORD GetMessagePos() {
    POINT p = MessageQueue::instance().last_pos();
    // Each coordinate is cut to 16 bits, with x low and y high; for example, the point (-2, 5)
    // becomes 0x0005FFFE.
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
}

LONG GetMessageTime() {
    return static_cast<LONG>(MessageQueue::instance().last_time());
}

DWORD GetTickCount() {
    return now_ms();
}

DWORD GetCurrentTime() {
    return now_ms();
}
