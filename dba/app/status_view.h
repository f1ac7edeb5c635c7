#pragma once
#include <string>
#include <vector>

#include "dba_server.h"

namespace dba_app {

// Takes the server; answers the lines that the main window shows: the
// database, ready or busy, the frames served, then the last queries (time,
// user, outcome, duration, counts or error), newest first.
std::vector<std::string> status_lines(const DbaServer& server);

// Takes the main window, its device context and the server; paints the lines.
void paint_status(HWND hwnd, HDC hdc, const DbaServer& server);

}  // namespace dba_app
