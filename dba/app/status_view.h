#pragma once
#include <string>
#include <vector>

#include "dba_server.h"

namespace dba_app {

// Takes the server; answers the lines that the main window shows: the
// database, ready or busy, the frames served, the query being run (the user,
// the seconds it has run and its first line; an empty line when none runs),
// an empty line, then the last queries (time, user, outcome, duration, counts or error),
// newest first.
std::vector<std::string> status_lines(const DbaServer& server);

// The line on which the query being run shows; the Cancel button stands at
// its right end.
constexpr int kRunningLine = 2;

// Takes the main window's device context; answers the height of a line.
int status_line_height(HDC hdc);

// Takes the main window, its device context and the server; paints the lines.
void paint_status(HWND hwnd, HDC hdc, const DbaServer& server);

}  // namespace dba_app
