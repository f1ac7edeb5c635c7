/*
 * Turns the server's accessors into the main window's text lines and paints them top to bottom,
 * one line height apart, on each WM_PAINT.
 */
#include "status_view.h"

#include <ctime>

namespace dba_app {

std::vector<std::string> status_lines(const DbaServer& server) {
    std::vector<std::string> lines;
    lines.push_back("Database  " + server.database_text());
    std::string state = server.busy() ? "busy" : "ready";
    if (server.waiting() > 0) state += ", " + std::to_string(server.waiting()) + " waiting";
    lines.push_back("State     " + state + "; " + std::to_string(server.frames()) +
                    " query editor(s) served");
    if (auto running = server.running_query()) {
        // Whole seconds since the query started on the steady clock, truncated, so a query 2.9 s
        // old shows "2 s".
        auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::steady_clock::now() - running->since)
                           .count();
        std::string line = running->first_line;
        // Keeps the shown line at most 36 characters: a 50-character line becomes its first 33
        // plus "...".
        if (line.size() > 36) line = line.substr(0, 33) + "...";
        for (char& c : line) {
            // TextOut does not expand tabs, so each becomes a single space.
            if (c == '\t') c = ' ';
        }
        lines.push_back("Running   " + running->user + ", " + std::to_string(seconds) +
                        " s: " + line);
    } else {
        // This blank line keeps the running line at index 2 (kRunningLine), where the Cancel
        // button stands, whether or not a query runs.
        lines.push_back("");
    }
    lines.push_back("");
    std::vector<dba::QueryRecord> recent = server.recent().list();
    lines.push_back(recent.empty() ? "No queries yet" : "Last queries");
    for (const dba::QueryRecord& r : recent) {
        std::time_t when = std::chrono::system_clock::to_time_t(r.when);
        std::tm local{};
        localtime_r(&when, &local);
        char stamp[16];
        std::strftime(stamp, sizeof stamp, "%H:%M:%S", &local);
        lines.push_back(std::string(stamp) + "  " + (r.user.empty() ? "-" : r.user) + "  " +
                        (r.succeeded ? "ok" : "error") + "  " + std::to_string(r.elapsed_ms) +
                        " ms  " + r.summary);
    }
    return lines;
}

int status_line_height(HDC hdc) {
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    int height = tm.tmHeight + tm.tmExternalLeading;
    // A zeroed TEXTMETRIC (GetTextMetrics failing) would stack every line at one y; 16 pixels is
    // used instead.
    return height > 0 ? height : 16;
}

void paint_status(HWND, HDC hdc, const DbaServer& server) {
    const int height = status_line_height(hdc);
    SetBkMode(hdc, TRANSPARENT);
    int y = 4;
    for (const std::string& line : status_lines(server)) {
        TextOut(hdc, 6, y, line.c_str(), static_cast<int>(line.size()));
        y += height;
    }
}

}  // namespace dba_app
