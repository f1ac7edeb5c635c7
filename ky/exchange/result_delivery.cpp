#include "exchange/result_delivery.h"

#include "exchange/result_reader.h"
#include "pad/pad_files.h"
#include "res/ky_ids.h"
#include "shell/app_state.h"

HLOCAL DecodeResultBlock(HFILE file, LONG length, UINT room) {
    const HLOCAL block = LocalAlloc(LMEM_MOVEABLE, room);
    if (block == 0) return 0;
    const HLOCAL reader_buffer = LocalAlloc(LMEM_FIXED, RESULT_CHUNK);
    char* text = LocalLock(block);
    BYTE* buffer = reinterpret_cast<BYTE*>(LocalLock(reader_buffer));
    if (reader_buffer == 0 || text == nullptr || buffer == nullptr) {
        if (reader_buffer != 0) LocalFree(reader_buffer);
        if (text != nullptr) LocalUnlock(block);
        LocalFree(block);
        return 0;
    }
    ResultReader reader;
    StartResultReader(&reader, buffer, static_cast<DWORD>(length));
    UINT used = 0;
    bool overflow = false;
    for (;;) {
        const int c = ResultGetChar(file, &reader);
        if (used < room) {
            text[used++] = static_cast<char>(c);
        } else {
            overflow = true;
            break;
        }
        if (c == 0) break;
    }
    LocalFree(reader_buffer);
    LocalUnlock(block);
    if (overflow) {
        LocalFree(block);
        return 0;
    }
    const HLOCAL shrunk = LocalReAlloc(block, used, LMEM_MOVEABLE);
    return shrunk != 0 ? shrunk : block;
}

namespace {

// Puts `block` into a new untitled pad as its text and marks the pad changed.
// Answers false (the block still the caller's) when no pad could be opened.
bool put_into_new_pad(HLOCAL block) {
    const HWND pad = OpenPad(nullptr);
    const HWND edit = pad != 0 ? GetWindowWord(pad, PAD_EDIT) : 0;
    if (edit == 0 || !IsWindow(edit)) return false;
    const HLOCAL previous = static_cast<HLOCAL>(SendMessage(edit, EM_GETHANDLE, 0, 0));
    SendMessage(edit, EM_SETHANDLE, block, 0);
    if (previous != 0 && previous != block) LocalFree(previous);
    SetWindowWord(pad, PAD_CHANGED, 1);
    return true;
}

// The Save Derived Table dialog, given the response file; a beep when the
// program has no such dialog.
void run_save_derived_table(HFILE file) {
    AppState& app = App();
    const FARPROC exported = GetProcAddress(app.hInst, "DIALOGOUTPUTSAVEASDLGPROC");
    if (exported == nullptr) {  // a program built without the dialog: nothing to offer
        MessageBeep(0);
        return;
    }
    const FARPROC proc = MakeProcInstance(exported, app.hInst);
    DialogBoxParam(app.hInst, "DialogOutputSaveAsDlg", app.hwndFrame,
                   reinterpret_cast<DLGPROC>(proc), static_cast<LPARAM>(file));
    FreeProcInstance(proc);
}

}  // namespace

void DeliverResult(HFILE file, LONG length) {
    const UINT largest = LocalCompact(0);
    if (largest > RESULT_TEST_MARGIN &&
        static_cast<DWORD>(length) <= static_cast<DWORD>(largest - RESULT_TEST_MARGIN)) {
        const HLOCAL block = DecodeResultBlock(file, length, largest - RESULT_BLOCK_MARGIN);
        if (block != 0) {
            if (put_into_new_pad(block)) return;
            LocalFree(block);
        }
    }
    run_save_derived_table(file);
}
