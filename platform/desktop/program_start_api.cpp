// Starting a program that has a `main` of its own (kyx/program_start.h).
#include "kyx/program_start.h"
#include "platform/desktop/program_start.h"

int StartProgram(int argc, char** argv, WINMAINPROC lpfnWinMain) {
    return desktop::ProgramStart::run(argc, argv, lpfnWinMain);
}
