/*
 * Turns the active pad's text into a request file and hands it to the Database Administrator by
 * posted message, without waiting for the answer. ExecuteQuery gets a temporary file name and
 * writes the records in chain order through AppendRecord: version, user id, password, text, then
 * RecEnd. It then carries the file's path in a global atom along with the pad handle.
 */
#include "exchange/query_submission.h"

#include "exchange/exchange_file.h"
#include "shell/app_state.h"

namespace {

// A 16-bit record length of a text with its terminator.
WORD with_terminator(int length) {
    // The + 1 counts the terminating NUL, so the record carries the text with its terminator.
    return static_cast<WORD>(length + 1);
}

}  // namespace

void ExecuteQuery(HWND pad) {
    AppState& app = App();
    const HWND edit = GetWindowWord(pad, PAD_EDIT);

    // The name buffer comes from the local heap; a full heap falls back to the
    // stack, since the pad's own text already fills the heap then.
    char spare[KY_PATH_SIZE] = {};
    const HLOCAL name_block = LocalAlloc(LPTR, KY_PATH_SIZE);
    char* name = name_block != 0 ? LocalLock(name_block) : nullptr;
    if (name == nullptr) name = spare;

    // GetTempFileName with unique number 0 creates the file as well, which is why _lopen with
    // OF_WRITE below can open it.
    if (GetTempFileName(0, REQUEST_FILE_PREFIX, 0, name) == 0) {
        MessageBeep(0);
        if (name_block != 0) LocalFree(name_block);
        return;
    }

    const WORD text_length = with_terminator(GetWindowTextLength(edit));
    const WORD user_length = with_terminator(lstrlen(app.szUserId));
    const WORD password_length = with_terminator(lstrlen(app.szPassword));

    // EM_GETHANDLE gives the edit control's own buffer, so the text is written straight from it
    // without a copy. It is unlocked again before the message is posted.
    const HLOCAL text_block = static_cast<HLOCAL>(SendMessage(edit, EM_GETHANDLE, 0, 0));
    const char* text = text_block != 0 ? LocalLock(text_block) : nullptr;
    static const char kEmpty[1] = {0};

    const HFILE file = _lopen(name, OF_WRITE);
    if (file != HFILE_ERROR) {
        const WORD version = EXCHANGE_VERSION;
        AppendRecord(file, RecVersion, &version, sizeof version);
        AppendRecord(file, RecUserId, app.szUserId, user_length);
        AppendRecord(file, RecPassword, app.szPassword, password_length);
        if (text != nullptr)
            AppendRecord(file, RecText, text, text_length);
        else
            AppendRecord(file, RecText, kEmpty, sizeof kEmpty);
        AppendRecord(file, RecEnd, nullptr, 0);
        _lclose(file);
    }
    if (text != nullptr) LocalUnlock(text_block);

    // The path travels as a global atom because the local name buffer is freed right after this.
    const ATOM atom = GlobalAddAtom(name);
    if (name_block != 0) LocalFree(name_block);

    // lParam packs the atom into its low word and the pad into its high word.
    PostMessage(app.hwndDba, app.msgQuery, app.hwndFrame, MAKELPARAM(atom, pad));
}
