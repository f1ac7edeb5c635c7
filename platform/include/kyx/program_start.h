// Starting a program that has a `main` of its own (an extension of this
// platform). Programs normally link the platform's start-up, whose `main`
// calls their WinMain; a program that first does work of its own (batch
// commands without a desktop, say) calls StartProgram from its `main` instead.
#pragma once

#include "win/types.h"

// A program's entry point, as WinMain (win/tasks.h).
using WINMAINPROC = int(PASCAL*)(HINSTANCE, HINSTANCE, LPSTR, int);

// The platform's start-up, then lpfnWinMain: reads how the program was
// started, joins the desktop (starting its server when none runs) and
// registers the program there as an instance of its module, makes its task
// and data segment, translates host paths on a shell's command line into DOS
// names, and calls lpfnWinMain with the instance, the previous instance, the
// command line and the show command. Answers its result, or 1 when the
// program's task cannot be made (lpfnWinMain is then not called).
int StartProgram(int argc, char** argv, WINMAINPROC lpfnWinMain);
