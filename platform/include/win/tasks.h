// Programs and their instances: the entry point that the platform's start-up
// calls, starting programs, and reading another instance's data.
#pragma once

#include "win/types.h"

#pragma GCC visibility push(default)

// The program's entry point, written by every program. The start-up hands it
// this instance, the latest running instance of the same program (or 0), the
// command-line text after the program's name and the show command for its
// first window; its answer is the process's exit code.
int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpszCmdLine, int nCmdShow);

// Starts the program named by the first word of `cmdLine` with the rest of
// it as its command-line text and `cmdShow` as its show command. A name
// without a folder is looked for in the starting program's own folder, the
// current directory, then the folders of PATH; ".EXE" may be left off and
// letter case does not matter. Answers a value above 32 on success, else
// 0 (out of memory), 2 (file not found), 3 (path not found), 5 (access
// denied) or 11 (not a valid program).
UINT WinExec(LPCSTR cmdLine, UINT cmdShow);

// Copies `count` bytes at the place `data` points to in this instance's data
// segment from the same place in the data segment of `instance` (another
// running instance, usually the previous one). Answers the bytes copied, or
// 0 when the instance is gone or the range is not in the data segment.
int GetInstanceData(HINSTANCE instance, BYTE* data, int count);

#pragma GCC visibility pop
