// File names as the user types them: full paths, their parts, the 8.3 test
// and wildcards.
#pragma once

#include "windows.h"

// Room for a full path with its terminator, and for one part of a split path.
#define PATH_BUFFER_SIZE 260
#define PATH_DRIVE_SIZE 3
#define PATH_PART_SIZE 256

// Makes `name` a full path against the current drive and directory, into
// `result` of `size` bytes: the name's drive (its letter and colon as typed)
// or the current drive; from that drive's root when the rest begins with "\"
// or "/", else from its current directory; "." dropped, ".." removing the
// last component; other components appended unchanged and untested; "\" as
// the only separator; no trailing "\" except on a bare root; empty components
// (as in "a\\b" or a leading "\\server") are skipped. Letter case is
// kept. An empty name gives the current directory. Touches no file. Answers
// TRUE, or FALSE with the file error number set: EACCES when the drive's
// current directory cannot be read (no such drive), ERANGE when ".." climbs
// above the root or the result does not fit. On success the number is 0.
BOOL FullPath(LPSTR result, LPCSTR name, int size);

// Splits `path` into drive (the first two characters when the second is a
// colon), directory (up to and including the last "\" or "/"), base name (up
// to the last period after the directory) and extension (from that period).
// Any output may be NULL; drive takes 3 bytes, the others 256 and each part is
// cut at 255 characters.
void SplitPath(LPCSTR path, LPSTR drive, LPSTR directory, LPSTR name, LPSTR extension);

// Joins the parts again: the drive's first letter and a colon, the directory
// with a "\" added unless it ends in "\" or "/", the base name, the extension
// with a "." put in front unless it has one. Empty or NULL parts add nothing.
// At most PATH_BUFFER_SIZE - 1 characters are written, then the terminator.
void MakePath(LPSTR result, LPCSTR drive, LPCSTR directory, LPCSTR name, LPCSTR extension);

// The 8.3 length test: TRUE when the base name of `path` has at most 8
// characters and its extension, period included, at most 4. Nothing else is
// tested.
BOOL IsValidFileName(LPCSTR path);

// TRUE when `name` holds "*" or "?" anywhere.
BOOL HasWildcard(LPCSTR name);
