// The desktop robot's commands (an extension of this platform): what the
// robot tool (kyrobot) does with its command line. It reaches any program of
// a desktop from outside: it lists and finds top-level windows, starts
// programs, posts and sends messages, and hands what a person does (keys,
// clicks, waiting for idle, control states, screenshots) to the robot inside
// the program that owns the window named. The commands are listed in
// docs/api-extensions.md.
#pragma once

#include "win/types.h"

#pragma GCC visibility push(default)

// Runs one robot command, argv[0] the command and the rest its arguments, on
// the desktop lpszDesktop (null: $KY_DESKTOP, else "default"); the desktop's
// server is started when none runs only for "exec". Writes results to the
// standard output and complaints to the standard error. Answers the exit
// status: 0 done, 1 failed (no such window, a program that has gone), 2 a bad
// command line.
int RobotCommand(LPCSTR lpszDesktop, int argc, const char* const* argv);

// Runs robot commands read from the standard input, one a line with the same
// words as on the command line (quotes group words), over one connection to
// the desktop lpszDesktop. After each command's output it writes
// "ok MICROSECONDS" or "failed MICROSECONDS" (that command's own time) and
// flushes. Answers 0 when every command was done, 1 when one failed, 2 when
// a line was bad.
int RobotScript(LPCSTR lpszDesktop);

#pragma GCC visibility pop
