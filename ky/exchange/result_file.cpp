#include "exchange/result_delivery.h"
#include "exchange/result_reader.h"
#include "pad/file_errors.h"
#include "shell/app_state.h"

int WriteResultFile(HFILE out, LPSTR outName, HFILE file, BOOL overwrite, LONG length) {
    if (out < 0) {
        FileErrorBox(App().hwndFrame, outName, 0, MB_OK);
        return 0;
    }
    BYTE input[RESULT_CHUNK];
    ResultReader reader;
    StartResultReader(&reader, input, static_cast<DWORD>(length));
    _llseek(out, 0, overwrite ? 0 : 2);

    char output[RESULT_CHUNK];
    UINT used = 0;
    for (int c; (c = ResultGetChar(file, &reader)) != 0;) {
        output[used++] = static_cast<char>(c);
        if (used == RESULT_CHUNK) {
            _lwrite(out, output, used);
            used = 0;
        }
    }
    if (used != 0) _lwrite(out, output, used);
    if (overwrite) _lwrite(out, output, 0);  // the file ends where the text ends
    return 1;
}
