// Moving a pad's text between its edit control and a file.
#include "pad/file_errors.h"
#include "pad/file_names.h"
#include "pad/pad_files.h"
#include "res/ky_ids.h"
#include "shell/app_state.h"

namespace {

// Shows string `id` formatted with `name` in a box owned by `owner`.
int show_formatted(HWND owner, UINT id, LPCSTR name, UINT style) {
    AppState& app = App();
    char format[256];
    char text[256 + KY_PATH_SIZE];
    LoadString(app.hInst, id, format, sizeof format);
    wsprintf(text, format, name);
    return MessageBox(owner, text, app.szCaption, style);
}

// The answer after a file error box with OK and Cancel.
WORD after_error(HWND owner, LPSTR name, int item) {
    return FileErrorBox(owner, name, item, MB_OKCANCEL) == IDCANCEL ? WPF_CANCELLED : WPF_RETRY;
}

}  // namespace

WORD LoadPadFile(HWND pad, LPCSTR name) {
    AppState& app = App();
    const HCURSOR previous = SetCursor(app.hWaitCursor);
    UINT failure = 0;
    const HFILE file = _lopen(name, OF_READ);
    if (file == HFILE_ERROR) {
        failure = IDS_CANTOPEN;
    } else {
        const LONG size = _llseek(file, 0, 2);
        if (size == -1 || size >= 65536) {
            failure = IDS_TOOLARGE;
        } else {
            _llseek(file, 0, 0);
            const HWND edit = GetWindowWord(pad, PAD_EDIT);
            HLOCAL buffer = static_cast<HLOCAL>(SendMessage(edit, EM_GETHANDLE, 0, 0));
            // Size + 1 bytes: 65,536 for the largest file, more than one block of
            // the local heap can ever hold.
            const HLOCAL grown = size + 1 > 0xFFFF
                                     ? 0
                                     : LocalReAlloc(buffer, static_cast<UINT>(size + 1),
                                                    LMEM_MOVEABLE | LMEM_ZEROINIT);
            char* text = grown != 0 ? LocalLock(grown) : nullptr;
            if (text == nullptr) {
                failure = IDS_CANTREAD;
            } else {
                UINT read = _lread(file, text, static_cast<UINT>(size));
                if (read == static_cast<UINT>(HFILE_ERROR)) read = 0;
                text[read] = '\0';
                LocalUnlock(grown);
                SendMessage(edit, EM_SETHANDLE, grown, 0);
                if (read == static_cast<UINT>(size)) {
                    SetWindowWord(pad, PAD_CHANGED, 0);
                    SetWindowWord(pad, PAD_UNTITLED, 0);
                    _lclose(file);
                    SetCursor(previous);
                    return 1;
                }
                failure = IDS_CANTREAD;
            }
        }
    }
    show_formatted(pad, failure, name, MB_OK | MB_ICONEXCLAMATION);
    if (file != HFILE_ERROR) _lclose(file);
    SetCursor(previous);
    return 0;
}

void SavePad(HWND pad) {
    AppState& app = App();
    if (GetWindowWord(pad, PAD_CHANGED) == 0 || GetWindowWord(pad, PAD_UNTITLED) == 1) return;
    GetWindowText(pad, app.szPathBuf, KY_PATH_SIZE - 1);
    while (WritePadFile(pad, pad, 1, 0) == WPF_RETRY) {
    }
}

WORD WritePadFile(HWND owner, HWND pad, WORD noReplacePrompt, int item) {
    AppState& app = App();
    char full[KY_PATH_SIZE];
    if (!FullPath(full, app.szPathBuf, sizeof full)) return after_error(owner, app.szPathBuf, item);
    AnsiUpper(full);
    if (!IsValidFileName(full)) {
        if (show_formatted(owner, IDS_BADFILENAME, full, MB_OKCANCEL | MB_ICONEXCLAMATION) ==
            IDCANCEL)
            return WPF_CANCELLED;
        if (item != 0) SetFocus(GetDlgItem(owner, item));
        return WPF_RETRY;
    }
    OFSTRUCT of{};
    const bool exists = OpenFile(full, &of, OF_EXIST) != HFILE_ERROR;
    if (!exists && GetFileErrno() != 0 && GetFileErrno() != ENOENT)
        return after_error(owner, full, item);
    if (exists && noReplacePrompt == 0) {
        switch (show_formatted(owner, IDS_REPLACE, app.szPathBuf,
                               MB_YESNOCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2)) {
            case IDYES:
                break;
            case IDNO:
                return WPF_DECLINED;
            default:
                return WPF_CANCELLED;
        }
    }
    const HFILE file = OpenFile(app.szPathBuf, &of, OF_CREATE | OF_WRITE);
    if (file == HFILE_ERROR) return after_error(owner, full, item);
    const HWND edit = GetWindowWord(pad, PAD_EDIT);
    const HLOCAL buffer = static_cast<HLOCAL>(SendMessage(edit, EM_GETHANDLE, 0, 0));
    const UINT length = static_cast<UINT>(GetWindowTextLength(edit));
    const char* text = LocalLock(buffer);
    // A buffer that cannot be locked fails the write too (EINVAL), which
    // keeps the old file.
    const UINT written = _lwrite(file, text, length);
    int write_errno = written == length ? 0 : GetFileErrno();
    LocalUnlock(buffer);
    // The file takes the new text at the close, and only when all of it was
    // written: otherwise the old file stays as it was and the pad stays changed.
    if (_lclose(file) != 0 && write_errno == 0) write_errno = GetFileErrno();
    if (written != length || write_errno != 0) {
        SetFileErrno(write_errno != 0 ? write_errno : ENOSPC);
        return after_error(owner, full, item);
    }
    SetWindowWord(pad, PAD_CHANGED, 0);
    SetWindowWord(pad, PAD_UNTITLED, 0);
    SendMessage(edit, EM_SETMODIFY, FALSE, 0);
    SetWindowText(pad, of.szPathName);
    if (item != 0) SetFocus(GetDlgItem(owner, item));
    return WPF_SAVED;
}
