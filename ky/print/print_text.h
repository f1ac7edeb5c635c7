// Texts of the print job cut to fit the 128-byte buffers they are formatted
// into, with "..." where something was left out.
#pragma once

#include "windows.h"

// Size of a formatted print text, terminator included.
#define KY_PRINT_TEXT_SIZE 128

// Formats `format` (one %s) with `title` into `out` (KY_PRINT_TEXT_SIZE
// bytes). A title too long to fit keeps its end (a file name's most telling
// part) behind "...".
void FormatTitleText(LPSTR out, LPCSTR format, LPCSTR title);
// Formats `format` (two %s) with `device` and `port` into `out`
// (KY_PRINT_TEXT_SIZE bytes). When both do not fit, the longer is cut first,
// each keeping its beginning and ending in "...".
void FormatDeviceText(LPSTR out, LPCSTR format, LPCSTR device, LPCSTR port);
