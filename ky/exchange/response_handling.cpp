#include "exchange/response_handling.h"

#include "exchange/acknowledgement_text.h"
#include "exchange/error_report.h"
#include "exchange/exchange_file.h"
#include "exchange/result_delivery.h"
#include "pad/file_errors.h"
#include "res/ky_ids.h"
#include "shell/app_state.h"

namespace {

// Reads `bytes` bytes of the first record of `type` into `out` (zero-filled
// first, and left so when the record is absent or too short).
void read_values(HFILE file, WORD type, void* out, UINT bytes) {
    BYTE* p = static_cast<BYTE*>(out);
    for (UINT i = 0; i < bytes; ++i)
        p[i] = 0;
    if (FindRecord(file, type) >= static_cast<LONG>(bytes)) _lread(file, out, bytes);
}

// The 32-bit little-endian number at `p`.
DWORD little_endian(const BYTE* p) {
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) |
           (static_cast<DWORD>(p[2]) << 16) | (static_cast<DWORD>(p[3]) << 24);
}

// What the start of a response file shows.
enum class Start { Foreign, OtherVersion, Current };

// Reads the file's first record directly: a whole RecVersion header makes it
// an exchange file; its 16-bit value 1 makes it one of this version.
Start read_start(HFILE file) {
    if (file < 0 || _llseek(file, 0, 0) != 0) return Start::Foreign;
    BYTE header[sizeof(RecordHeader)];
    if (_lread(file, header, sizeof header) != sizeof header) return Start::Foreign;
    if (MAKEWORD(header[0], header[1]) != RecVersion) return Start::Foreign;
    BYTE value[2];
    if (_lread(file, value, sizeof value) != sizeof value) return Start::OtherVersion;
    return MAKEWORD(value[0], value[1]) == EXCHANGE_VERSION ? Start::Current : Start::OtherVersion;
}

// A successful answer: the beep, the acknowledgement when asked for, then the
// derived table, if any, to the output file or through DeliverResult.
void deliver_success(HFILE file) {
    AppState& app = App();
    MessageBeep(0);
    if (app.fAcknowledge != 0) ShowAcknowledgement(file);
    const LONG length = FindRecord(file, RecText);
    if (length <= 0) return;
    if (app.fOutputToFile != 0) {
        // The file must still be there; an overwrite then replaces it whole
        // at the close, so a failure keeps the old content.
        HFILE out = _lopen(app.szOutputPath, OF_WRITE);
        if (out >= 0 && app.fOverwrite != 0) {
            _lclose(out);
            out = _lcreat(app.szOutputPath, 0);
        }
        const int written = WriteResultFile(out, app.szOutputPath, file, app.fOverwrite, length);
        if (out >= 0 && _lclose(out) != 0 && written == 1)
            FileErrorBox(app.hwndFrame, app.szOutputPath, 0, MB_OK);
    } else {
        DeliverResult(file, length);
    }
}

// An error without expected tokens: the report in a box owned by the frame
// (a beep alone when no memory is left for the report).
void show_error_box(HWND pad, HFILE file) {
    AppState& app = App();
    const HLOCAL report = ComposeErrorReport(pad, file);
    if (report == 0) {
        MessageBeep(MB_ICONHAND);
        return;
    }
    MessageBox(app.hwndFrame, LocalLock(report), app.szCaption, MB_OK | MB_ICONHAND);
    LocalUnlock(report);
    LocalFree(report);
}

// An error with expected tokens: the Error dialog, given (file, pad).
void run_error_dialog(HWND pad, HFILE file) {
    AppState& app = App();
    const FARPROC proc =
        MakeProcInstance(reinterpret_cast<FARPROC>(&DIALOGERRORDLGPROC), app.hInst);
    DialogBoxParam(app.hInst, "DialogErrorDlg", app.hwndFrame, reinterpret_cast<DLGPROC>(proc),
                   MAKELPARAM(static_cast<WORD>(file), pad));
    FreeProcInstance(proc);
}

}  // namespace

void ShowAcknowledgement(HFILE file) {
    AppState& app = App();
    BYTE counts[16];
    read_values(file, RecCounts, counts, sizeof counts);
    BYTE elapsed[4];
    read_values(file, RecElapsed, elapsed, sizeof elapsed);
    const ROWCOUNTS rows = {little_endian(counts), little_endian(counts + 4),
                            little_endian(counts + 8), little_endian(counts + 12)};
    char text[ACK_TEXT_SIZE];
    FormatAcknowledgement(app.hInst, text, &rows, little_endian(elapsed), app.fOutputToFile);
    MessageBox(app.hwndFrame, text, app.szCaption, MB_OK | MB_ICONINFORMATION);
}

void ProcessResponse(HWND pad, ATOM atom) {
    AppState& app = App();
    app.pendingSpaces = 0;

    char spare[KY_PATH_SIZE] = {};
    const HLOCAL name_block = LocalAlloc(LPTR, KY_PATH_SIZE);
    char* name = name_block != 0 ? LocalLock(name_block) : nullptr;
    if (name == nullptr) name = spare;
    const UINT got = GlobalGetAtomName(atom, name, KY_PATH_SIZE);
    name[got < KY_PATH_SIZE ? got : KY_PATH_SIZE - 1] = '\0';
    GlobalDeleteAtom(atom);

    // Responses live in the private temporary folder: a name that points
    // anywhere else (or at a FIFO or a device) is refused without waiting on
    // it, and then answered like an unreadable file.
    const HFILE file = name[0] != '\0' ? OpenTempFile(name) : HFILE_ERROR;
    const Start start = read_start(file);
    if (start != Start::Current) {
        MessageBoxById(app.hwndFrame, IDS_VERSIONMISMATCH, MB_OK | MB_ICONEXCLAMATION);
    } else if (FindRecord(file, RecErrorText) < 0) {
        deliver_success(file);
    } else if (FindRecord(file, RecExpected) < 0) {
        show_error_box(pad, file);
    } else {
        run_error_dialog(pad, file);
    }

    if (file >= 0) _lclose(file);
    // Only an exchange file of the private temporary folder is deleted: a
    // name that the peer got wrong must not cost the user a file of their own.
    if (start != Start::Foreign) DeleteTempFile(name);
    if (name_block != 0) LocalFree(name_block);
}
