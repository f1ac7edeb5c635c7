// The platform's start-up of a program: what runs before its WinMain.
//
// It reads how the program was started (LaunchParameters), joins the desktop
// and registers the program there as an instance of its module, makes the
// program's task with the desktop's instance handle (so that handles are
// unique across the desktop and a later instance can name an earlier one),
// lets other instances read its data segment, translates host paths on a
// shell's command line into DOS names, and calls the entry point.
#pragma once

#include <cstdint>

#pragma GCC visibility push(default)

namespace desktop {

class ProgramStart {
public:
    // The program's entry point: instance, previous instance, command-line
    // text, show command; answers the exit code.
    using EntryPoint = int (*)(std::uint16_t, std::uint16_t, char*, int);

    // What the program starts while the desktop answers its greeting (see
    // Client::set_work_while_joining); it must not use the desktop.
    using EarlyStart = void (*)();

    // Starts the program and answers its entry point's result, or 1 when
    // its task cannot be made (the entry point is then not called).
    static int run(int argc, char** argv, EntryPoint entry, EarlyStart early = nullptr);
};

}  // namespace desktop

#pragma GCC visibility pop
