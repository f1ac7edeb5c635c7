#include "exchange/result_delivery.h"
#include "exchange/result_reader.h"
#include "pad/file_errors.h"
#include "shell/app_state.h"

namespace {

// Writes `count` bytes of `data` to `out` unless an earlier write failed;
// notes a failure (with its error number) in `error`.
void write_piece(HFILE out, const char* data, UINT count, int* error) {
    if (*error != 0) return;
    if (_lwrite(out, data, count) != count) *error = GetFileErrno() != 0 ? GetFileErrno() : ENOSPC;
}

}  // namespace

int WriteResultFile(HFILE out, LPSTR outName, HFILE file, BOOL overwrite, LONG length) {
    if (out < 0) {
        FileErrorBox(App().hwndFrame, outName, 0, MB_OK);
        return 0;
    }
    BYTE input[RESULT_CHUNK];
    ResultReader reader;
    StartResultReader(&reader, input, static_cast<DWORD>(length));
    const LONG old_end = _llseek(out, 0, overwrite ? 0 : 2);

    char output[RESULT_CHUNK];
    UINT used = 0;
    int error = 0;
    for (int c; error == 0 && (c = ResultGetChar(file, &reader)) != 0;) {
        output[used++] = static_cast<char>(c);
        if (used == RESULT_CHUNK) {
            write_piece(out, output, used, &error);
            used = 0;
        }
    }
    if (used != 0) write_piece(out, output, used, &error);
    // The file ends where the text ends; a count of 0 answers 0 when it could.
    if (overwrite && error == 0 && _lwrite(out, output, 0) != 0) error = GetFileErrno();
    if (error == 0) return 1;
    // A full disk: an appended file is cut back to its old end, an overwritten
    // one keeps its old content (the caller's close leaves it in place).
    if (!overwrite && old_end >= 0 && _llseek(out, old_end, 0) == old_end) _lwrite(out, output, 0);
    SetFileErrno(error);
    FileErrorBox(App().hwndFrame, outName, 0, MB_OK);
    return 0;
}
