// The desktop screen under SDL's dummy video driver, installed once as the
// program's screen, and a window class that records what its windows hear.
#pragma once

#include <vector>

#include "platform/backend/sdl/sdl_screen.h"
#include "windows.h"

namespace sdltest {

// The installed desktop screen (started on first use).
backend::SdlScreen& desktop();

// Moves the desktop's waiting input into the program's queue, as the
// program's wait does; answers the number of events moved.
int deliver();

struct Heard {
    HWND hwnd;
    UINT msg;
    WPARAM wp;
    LPARAM lp;
};
// Every message the recording windows heard, in order.
std::vector<Heard>& heard();
// Registers (once) the recording class; answers its name.
const char* recording_class();
// Dispatches every waiting message (translating keys); answers how many.
int dispatch_all();
// Pushes an SDL event onto SDL's queue.
void push(const SDL_Event& e);

}  // namespace sdltest
