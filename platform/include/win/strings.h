// Strings over the ANSI character set (Windows-1252).
#pragma once

#include <cstdarg>

#include "win/types.h"

#pragma GCC visibility push(default)

// Formats into `out` (at most 1024 bytes with the terminator) and answers the
// number of characters stored, without the terminator. Understands %%, %c,
// %s, %d, %i, %u, %x, %X with the flags '-' (left-justify), '0' (zero
// padding) and '#' (0x prefix), a width, a precision (the most characters of a
// string, the fewest digits of a number) and the 'l' size prefix. Without
// 'l', a number is read as an int and formatted as the 16-bit value the
// period's int was (so %u prints the value modulo 65,536); with 'l' it is read
// as a 32-bit LONG or DWORD. The arguments are C varargs.
int wsprintf(LPSTR out, LPCSTR format, ...);
// The same with the arguments in a va_list.
int wvsprintf(LPSTR out, LPCSTR format, va_list args);

// Length in bytes without the terminator; 0 for NULL.
int lstrlen(LPCSTR s);
// Copies `src` with its terminator to `dst`; answers dst (NULL on NULL input).
LPSTR lstrcpy(LPSTR dst, LPCSTR src);
// Appends `src` to `dst`; answers dst (NULL on NULL input).
LPSTR lstrcat(LPSTR dst, LPCSTR src);
// Compares two strings: negative, 0 or positive. Strings are first compared
// with letter case folded (accented letters included); when they differ only
// in case, the first position that differs decides, the lower-case letter
// sorting first. Characters compare by their Windows-1252 value.
int lstrcmp(LPCSTR a, LPCSTR b);
// Compares with letter case folded: negative, 0 or positive.
int lstrcmpi(LPCSTR a, LPCSTR b);

// Converts a zero-terminated string to capitals in place and answers it. A
// "pointer" whose value fits in 16 bits carries a single character in its low
// byte instead; the converted character is then answered the same way.
LPSTR AnsiUpper(LPSTR s);
// The same towards small letters.
LPSTR AnsiLower(LPSTR s);
// Converts `length` bytes in place; answers `length`.
UINT AnsiUpperBuff(LPSTR s, UINT length);
UINT AnsiLowerBuff(LPSTR s, UINT length);
// Single-character forms.
char AnsiUpperChar(char c);
char AnsiLowerChar(char c);
// The next character (s itself at the terminator).
LPSTR AnsiNext(LPCSTR s);
// The character before `current`, or `start` when current is start.
LPSTR AnsiPrev(LPCSTR start, LPCSTR current);

// Character classes of the ANSI set.
BOOL IsCharAlpha(char c);
BOOL IsCharAlphaNumeric(char c);
BOOL IsCharUpper(char c);
BOOL IsCharLower(char c);

#pragma GCC visibility pop
