// The `main` of every program of the platform: the start-up, then WinMain.
#include "platform/backend/screen.h"
#include "platform/desktop/program_start.h"
#include "win/tasks.h"

int main(int argc, char** argv) {
    // The desktop screen (its libraries, the display's connection) starts
    // while the desktop answers the program's greeting: a desktop server
    // started for the program comes up meanwhile.
    return desktop::ProgramStart::run(argc, argv, &WinMain, &backend::start_desktop_screen_early);
}
