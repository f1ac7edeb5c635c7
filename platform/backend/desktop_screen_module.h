// The desktop screen lives in a module of its own (the SDL2 screen), loaded
// only when a program chooses it, so that a program on the headless screen
// never maps SDL2 or the X libraries.
//
// The module is a shared object in the backend library's own folder, so it
// is found wherever the platform's libraries are (the build tree or any
// installed folder). It exports one entry point of C linkage.
#pragma once

#include <memory>
#include <string>

#include "platform/backend/screen.h"

#pragma GCC visibility push(default)

namespace backend {

// The module's entry point: starts the desktop screen and answers it (the
// caller owns it), or answers nullptr with `error` set when its video cannot
// start.
using StartDesktopScreen = Screen* (*)(std::string* error);
constexpr const char* kStartDesktopScreen = "ky_start_desktop_screen";

// The module's path: the backend library's folder and the module's file name.
std::string desktop_screen_module_path();

// Loads the module and starts its screen. Answers nullptr with `error` set
// when the screen's video cannot start; a module that is missing or not the
// desktop screen's is a fault of the installation: the program says so on
// its standard error and ends with status 1.
std::unique_ptr<Screen> start_desktop_screen(std::string* error);

}  // namespace backend

#pragma GCC visibility pop
