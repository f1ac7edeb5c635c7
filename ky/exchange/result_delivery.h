// Delivering a derived table: to the output file, into a new pad, or through
// the Save Derived Table dialog.
#pragma once

#include "windows.h"

// Room the pad test keeps free over the encoded length, and the room the
// decoded text leaves in the largest free block of the local heap.
#define RESULT_TEST_MARGIN 4096
#define RESULT_BLOCK_MARGIN 2048

// Decodes the result text of `file` (positioned at the data of RecText,
// `length` its length) into `out`, a file handle opened for writing by the
// caller, which also closes it: written over from offset 0 and ended where
// the text ends when `overwrite` is not 0, appended behind the old end
// otherwise; gathered in 1024-byte writes. Answers 1; 0 when `out` is
// negative (no open file) or a write failed (a full disk: an appended file is
// then cut back to its old end), after FileErrorBox for `outName` (converted
// to capitals in place) owned by hwndFrame. An overwrite goes to a file that
// the caller made with _lcreat, whose close puts it in place.
int WriteResultFile(HFILE out, LPSTR outName, HFILE file, BOOL overwrite, LONG length);

// Decodes the result text of `file` (positioned at the data of RecText,
// `length` its length) into a new untitled pad marked changed, when it fits:
// with L the largest free block of the local heap, only if L > 4096 and
// length <= L - 4096, and the decoded text with its NUL takes at most
// L - 2048 bytes. The text is decoded straight into the block that becomes the
// new edit control's buffer. Otherwise (and when no pad can be opened) the
// Save Derived Table dialog runs with the file's handle as its parameter.
void DeliverResult(HFILE file, LONG length);

// The part of DeliverResult that fills the block: with `room` the size of the
// block to make (L - 2048), decodes into a new moveable local block of that
// size and shrinks it to the decoded text with its NUL. Answers the unlocked
// block, or 0 (nothing kept) when the text does not fit or no memory is left.
HLOCAL DecodeResultBlock(HFILE file, LONG length, UINT room);
