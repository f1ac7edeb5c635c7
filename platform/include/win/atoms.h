// Global atoms and registered window messages, shared by every program of a
// desktop.
#pragma once

#include "win/types.h"

#pragma GCC visibility push(default)

// Adds one reference to the global atom `name` (at most 255 characters,
// compared without regard to case), creating it when new. "#123" and
// MAKEINTATOM(123) give the integer atom 123 (1 to 0xBFFF), which is not
// stored. Answers the atom (string atoms are 0xC000 to 0xFFFF), or 0.
ATOM GlobalAddAtom(LPCSTR name);
// Answers the atom of `name` without adding a reference, or 0.
ATOM GlobalFindAtom(LPCSTR name);
// Copies the atom's name ("#123" for an integer atom) into `buffer`, cut to
// `size` - 1 characters and terminated; answers the characters copied, or 0
// for an atom that does not exist.
UINT GlobalGetAtomName(ATOM atom, LPSTR buffer, int size);
// Removes one reference; the atom goes with its last one. Answers 0 on
// success, `atom` itself when there was no such atom.
ATOM GlobalDeleteAtom(ATOM atom);

// Answers the message number (0xC000 to 0xFFFF) for `name`, the same in
// every program of the desktop for the same name (without regard to case),
// or 0 on failure. Registered messages last as long as the desktop.
UINT RegisterWindowMessage(LPCSTR name);

#pragma GCC visibility pop
