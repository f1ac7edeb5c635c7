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

void paint_status(HWND, HDC hdc, const DbaServer& server) {
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    int height = tm.tmHeight + tm.tmExternalLeading;
    if (height <= 0) height = 16;
    SetBkMode(hdc, TRANSPARENT);
    int y = 4;
    for (const std::string& line : status_lines(server)) {
        TextOut(hdc, 6, y, line.c_str(), static_cast<int>(line.size()));
        y += height;
    }
}

}  // namespace dba_app
