/*
 * Runs the KyPrinting fixture: it points WIN.INI's device= entry at TEST.DRV with the log file as
 * the port, and reads that log back line by line. It records progress texts by swapping the static
 * class's window procedure for one that copies each WM_SETTEXT sent to a child of the print dialog
 * into a shared map, then passes the message on. The replaced procedure is kept in g_static_proc
 * until TearDown restores it and clears the texts and the callback. Recording therefore starts
 * only with record_progress and ends with each test.
 */
#include "test_printer.h"

#include <fstream>

namespace test {
namespace {

LONG g_static_proc = 0;  // the static class's own procedure, while replaced

LRESULT recording_static(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Without a stored procedure there is nothing to chain to, so messages go to DefWindowProc.
    if (g_static_proc == 0) return DefWindowProc(hwnd, message, wParam, lParam);
    const HWND dialog = App().hDlgPrint;
    // Only texts set on children of the live print dialog are recorded; every message still
    // reaches the class's own procedure.
    if (message == WM_SETTEXT && dialog != 0 && GetParent(hwnd) == dialog) {
        const int id = GetDlgCtrlID(hwnd);
        const std::string text = reinterpret_cast<LPCSTR>(lParam);
        KyPrinting::progress()[id].push_back(text);
        if (KyPrinting::on_progress()) KyPrinting::on_progress()(id, text);
    }
    return CallWindowProc(reinterpret_cast<WNDPROC>(static_cast<std::intptr_t>(g_static_proc)),
                          hwnd, message, wParam, lParam);
}

// Replaces the static class's procedure (LONG value) and answers the old one.
LONG replace_static_proc(LONG proc) {
    // SetClassLong needs a window of the class, so a hidden 1 × 1 static is made for the call and
    // then destroyed.
    const HWND sample = CreateWindow("static", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
    const LONG old = SetClassLong(sample, GCL_WNDPROC, proc);
    DestroyWindow(sample);
    return old;
}

// The 32-bit value standing for `proc` in GWL_WNDPROC, from a window using it.
LONG proc_value(WNDPROC proc) {
    // Registers a throwaway class with proc and reads back the value a window of that class holds,
    // the form SetClassLong is given.
    WNDCLASS wc{};
    wc.lpfnWndProc = proc;
    wc.lpszClassName = "ProgressRecorder";
    RegisterClass(&wc);
    const HWND holder =
        CreateWindow("ProgressRecorder", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
    const LONG value = GetWindowLong(holder, GWL_WNDPROC);
    DestroyWindow(holder);
    UnregisterClass("ProgressRecorder", 0);
    return value;
}

}  // namespace

void KyPrinting::TearDown() {
    if (g_static_proc != 0) {
        replace_static_proc(g_static_proc);
        g_static_proc = 0;
    }
    progress().clear();
    on_progress() = nullptr;
    KyShell::TearDown();
}

void KyPrinting::use_printer(const std::string& device,
                             const std::vector<std::pair<std::string, std::string>>& settings) {
    // The entry takes the form "device,TEST,port", with the log file's path as the port.
    WriteProfileString("windows", "device", (device + ",TEST," + log_path()).c_str());
    for (const auto& [key, value] : settings)
        WriteProfileString(device.c_str(), key.c_str(), value.c_str());
}

std::vector<std::string> KyPrinting::log() const {
    std::ifstream in(log_path());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> KyPrinting::log_of(const std::string& prefix) const {
    std::vector<std::string> lines;
    for (const std::string& line : log())
        if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    return lines;
}

void KyPrinting::clear_log() const {
    std::ofstream(log_path(), std::ios::trunc);
}

void KyPrinting::record_progress() {
    // The guard keeps a second call from storing the recording procedure as the one to restore.
    if (g_static_proc == 0) g_static_proc = replace_static_proc(proc_value(&recording_static));
}

std::map<int, std::vector<std::string>>& KyPrinting::progress() {
    // These are statics inside functions, so recording_static can reach them without a fixture
    // object.
    static std::map<int, std::vector<std::string>> texts;
    return texts;
}

std::function<void(int, const std::string&)>& KyPrinting::on_progress() {
    static std::function<void(int, const std::string&)> call;
    return call;
}

}  // namespace test
