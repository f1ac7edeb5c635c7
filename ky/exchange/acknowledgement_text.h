// The texts of the acknowledgement box of a successful query.
#pragma once

#include "windows.h"

// Room for the longest acknowledgement text with its terminator.
#define ACK_TEXT_SIZE 160

// The row counts of a response, in the order of RecCounts.
struct ROWCOUNTS {
    DWORD deleted;
    DWORD inserted;
    DWORD selected;
    DWORD updated;
};

// Writes the execution time `milliseconds` as "%4u:%02u.%02u": minutes (as a
// 16-bit number), seconds, and hundredths cut (never rounded) into `out`.
void FormatElapsedTime(LPSTR out, DWORD milliseconds);

// Writes the acknowledgement into `out` (ACK_TEXT_SIZE bytes): the counts of
// string 28 when rows were deleted, inserted or updated, or selected while
// results go to the output file; string 27 with the time alone otherwise.
// The strings come from the string table of `instance`.
void FormatAcknowledgement(HINSTANCE instance, LPSTR out, const ROWCOUNTS* counts,
                           DWORD milliseconds, BOOL outputToFile);
