// The `main` of every program of the platform: the start-up, then WinMain.
#include "platform/desktop/program_start.h"
#include "win/tasks.h"

int main(int argc, char** argv) {
    return desktop::ProgramStart::run(argc, argv, &WinMain);
}
