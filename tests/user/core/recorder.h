// A window class for tests that records every message its windows receive,
// and lets a test answer chosen messages itself.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "windows.h"

namespace test {

struct Received {
    HWND hwnd;
    UINT msg;
    WPARAM wp;
    LPARAM lp;
};

// Every message received by windows of the recording classes, in order.
std::vector<Received>& log();
// Only the messages in `wanted`, as (hwnd, msg) pairs, in order.
std::vector<std::pair<HWND, UINT>> only(const std::vector<UINT>& wanted);
// A hook that may answer a message instead of DefWindowProc: set `handled`.
using Hook = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM, bool& handled)>;
Hook& hook();

// Registers (once) a recording class with the given name, style, extra bytes
// and background; answers the name.
const char* recording_class(const char* name = "Recorder", UINT style = 0, int extra = 0,
                            HBRUSH background = static_cast<HBRUSH>(COLOR_WINDOW + 1));

// Clears the log and the hook, destroys every top-level window left over.
void reset();

}  // namespace test
